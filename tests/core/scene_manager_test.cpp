/*
 * Drives a scene manager inside a small engine world and checks what it reports, with the tests
 * stepping frames by hand so that each one knows how far a load has got. The shared fixture turns
 * the manager's events into lines of text, and most tests compare that list whole, which checks
 * order and absence as well as content. Tests that need a world without the start-up scene, or
 * without a manager, build their own. The later tests reach the manager through button clicks and
 * check what happens when listeners are destroyed or a manager is absent.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "core/button_click_listener.h"
#include "core/core_components.h"
#include "core/scene_manager.h"
#include "core_test_support.h"
#include "engine/assets/fields.h"
#include "engine/ui/elements.h"

namespace AppCore::test {
namespace {

std::string Name(SceneName s) {
    return std::string(ToString(s));
}

// There is no default label, so a compiler that warns about switches can point at an enumerator
// added later. The "?" is reached only by a value outside the three.
std::string Name(LoadSceneResult r) {
    switch (r) {
        case LoadSceneResult::Success:
            return "Success";
        case LoadSceneResult::Failed:
            return "Failed";
        case LoadSceneResult::Interrupted:
            return "Interrupted";
    }
    return "?";
}

// A world in the start-up scene with a scene manager whose three events are written down as
// text, in the order they were raised.
class SceneManagerTest : public testing::Test {
protected:
    // TEST_F builds the fixture without arguments, so the defaults are needed; the failure fixture
    // passes its own. With three slices an asynchronous load takes four frames: one for each slice
    // and one for the switch.
    explicit SceneManagerTest(int slices = 3, std::set<std::string> missing = {},
                              std::set<std::string> broken = {}) {
        world.SetSceneSource(TestScenes(slices, std::move(missing), std::move(broken)));
        EXPECT_TRUE(world.LoadScene("InitScene"));
        manager = &world.CreateObject("SceneManager").AddComponent<SceneManager>();
        // The handlers are attached after the component is added, so the list holds only what is
        // raised from here on. It starts empty in each test.
        manager->OnSceneLoadStartedEvent().SubscribeKey(
            this, [this](SceneName s) { events.push_back("started " + Name(s)); });
        // Two decimals turn 1/3 into "0.33", so the tests compare text and need no tolerance for
        // floats.
        manager->OnSceneLoadPercentChangedEvent().SubscribeKey(
            this, [this](float p) { events.push_back(fmt::format("percent {:.2f}", p)); });
        manager->OnSceneLoadEndedEvent().SubscribeKey(this, [this](LoadSceneResult r, SceneName s) {
            events.push_back("ended " + Name(r) + " " + Name(s));
        });
    }

    // Steps frames until an ended event arrives (at most `limit`); returns the frames stepped.
    int StepUntilEnded(int limit = 20) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(kFrame);
            // Only the last event is looked at, and only after a step. An ended event followed by
            // another in the same frame is passed over, and an old one that is still last gives 1
            // at once, so start a change or clear the list first.
            if (!events.empty() && events.back().rfind("ended", 0) == 0) return i;
        }
        // Negative, so that a check for more than 0 fails when no ended event arrives in time.
        return -1;
    }

    // Declared before the world, so it is built first and destroyed last, and is there for the
    // world's whole life.
    LogRecorder log;
    engine::World world;
    // Not owned: the component belongs to an object in the world.
    SceneManager* manager = nullptr;
    std::vector<std::string> events;
};

TEST_F(SceneManagerTest, AsyncChangeReportsProgressEachFrameThenSuccess) {
    manager->ChangeScene(SceneName::Game, true);
    // The first step runs inside the call.
    EXPECT_EQ(events, (std::vector<std::string>{"started Game", "percent 0.00"}));

    // Three slices, then the frame in which the engine switches: that frame raises only ended.
    EXPECT_EQ(StepUntilEnded(), 4);
    EXPECT_EQ(events, (std::vector<std::string>{"started Game", "percent 0.00", "percent 0.33",
                                                "percent 0.67", "percent 1.00", "ended Success Game"}));
    EXPECT_EQ(manager->CurrentScene(), SceneName::Game);
    EXPECT_NE(world.Find("GameMarker"), nullptr);
    // The old scene's marker must be gone, which shows that the new scene replaced it and was not
    // loaded beside it.
    EXPECT_EQ(world.Find("InitSceneMarker"), nullptr);
    // The manager outlives the change it made.
    EXPECT_EQ(SceneManager::Instance(), manager);
    EXPECT_NE(world.Find("SceneManager"), nullptr);

    // Extra frames give a routine that is still running the chance to raise something; the count
    // must stay at the six events listed above.
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    EXPECT_EQ(events.size(), 6u) << "nothing more after the end";
}

TEST_F(SceneManagerTest, SyncChangeEndsInsideTheCall) {
    manager->ChangeScene(SceneName::Game, false);
    // No frame is stepped here, and no percent event is expected from a synchronous change.
    EXPECT_EQ(events, (std::vector<std::string>{"started Game", "ended Success Game"}));
    EXPECT_EQ(manager->CurrentScene(), SceneName::Game);
    EXPECT_NE(world.Find("GameMarker"), nullptr);
    EXPECT_EQ(SceneManager::Instance(), manager);
}

TEST_F(SceneManagerTest, NewChangeInterruptsARunningAsyncLoad) {
    manager->ChangeScene(SceneName::Game, true);
    // One frame leaves the first load a third done, so the next change finds it still running.
    world.Step(kFrame);
    events.clear();

    manager->ChangeScene(SceneName::InitScene, true);
    // The interruption is reported before the new start, and it carries the name of the scene now
    // asked for, InitScene, not that of the stopped load.
    EXPECT_EQ(events,
              (std::vector<std::string>{"ended Interrupted InitScene", "started InitScene", "percent 0.00"}));

    EXPECT_EQ(StepUntilEnded(), 4);
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    // Only the new load reports: the first load's routine raised nothing after being stopped.
    EXPECT_EQ(events, (std::vector<std::string>{"ended Interrupted InitScene", "started InitScene",
                                                "percent 0.00", "percent 0.33", "percent 0.67",
                                                "percent 1.00", "ended Success InitScene"}));
    EXPECT_EQ(manager->CurrentScene(), SceneName::InitScene);
}

TEST_F(SceneManagerTest, ChangeAfterAFinishedAsyncLoadIsNotAnInterruption) {
    manager->ChangeScene(SceneName::Game, true);
    ASSERT_GT(StepUntilEnded(), 0);
    events.clear();

    manager->ChangeScene(SceneName::InitScene, false);
    EXPECT_EQ(events, (std::vector<std::string>{"started InitScene", "ended Success InitScene"}));
}

TEST_F(SceneManagerTest, ChangeRequestedFromTheEndedHandlerIsNotAnInterruption) {
    bool chained = false;
    // The flag's address serves as a key distinct from the fixture's, and the flag itself limits
    // the handler to one further change.
    manager->OnSceneLoadEndedEvent().SubscribeKey(&chained, [&](LoadSceneResult r, SceneName s) {
        if (r == LoadSceneResult::Success && s == SceneName::Game && !chained) {
            chained = true;
            manager->ChangeScene(SceneName::InitScene, true);
        }
    });
    manager->ChangeScene(SceneName::Game, true);
    ASSERT_GT(StepUntilEnded(), 0);
    ASSERT_TRUE(chained);
    ASSERT_GT(StepUntilEnded(), 0);
    // The list is not cleared in this test, so the count covers both loads.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.find("Interrupted") != std::string::npos; }),
              0);
    EXPECT_EQ(events.back(), "ended Success InitScene");
    EXPECT_EQ(manager->CurrentScene(), SceneName::InitScene);
}

TEST(SceneManagerCurrentScene, ReadsTheActiveSceneName) {
    struct Case {
        std::string activeScene;  // empty: no scene loaded yet
        SceneName expected;
        bool warns;
    };
    // A known name maps to its own value in silence. "Sandbox" and the empty case both fall back
    // to Game, with one warning each.
    for (const Case& c :
         {Case{"InitScene", SceneName::InitScene, false}, Case{"Game", SceneName::Game, false},
          Case{"Sandbox", SceneName::Game, true}, Case{"", SceneName::Game, true}}) {
        SCOPED_TRACE(c.activeScene);
        LogRecorder log;
        engine::World world;
        // Builds a scene for whatever name is asked for, so "Sandbox" loads although no SceneName
        // is expected to match it.
        world.SetSceneSource([](const std::string& name, std::string&) {
            return std::make_unique<SlicedScene>(name, 1, false);
        });
        if (!c.activeScene.empty()) {
            ASSERT_TRUE(world.LoadScene(c.activeScene));
        }
        auto& manager = world.CreateObject("SceneManager").AddComponent<SceneManager>();
        EXPECT_EQ(manager.CurrentScene(), c.expected);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), c.warns ? 1 : 0);
    }
}

// Refusals by the engine, at the start of a load or when the scene is built: logged with the
// engine's text and reported as Failed; the manager stays usable.
struct FailureCase {
    const char* name;
    bool async;
    bool missing;  // else the scene exists but can not be built
};

class SceneManagerFailureTest : public SceneManagerTest, public testing::WithParamInterface<FailureCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used
    // here. "Game" goes into exactly one of the two sets and InitScene into neither, so the base
    // constructor's own load still succeeds.
    SceneManagerFailureTest()
        : SceneManagerTest(2, GetParam().missing ? std::set<std::string>{"Game"} : std::set<std::string>{},
                           GetParam().missing ? std::set<std::string>{} : std::set<std::string>{"Game"}) {}
};

TEST_P(SceneManagerFailureTest, EngineErrorIsLoggedAndReportedAsFailed) {
    const FailureCase& c = GetParam();
    manager->ChangeScene(SceneName::Game, c.async);
    // Only an asynchronous load of a broken scene fails in a later frame. In the other three cases
    // the ended event has already come when ChangeScene returns.
    if (c.async && !c.missing) StepUntilEnded();

    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "started Game");
    EXPECT_EQ(events.back(), "ended Failed Game");
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, c.missing ? "no such scene file" : "the scene data is broken"));
    if (c.missing) {
        EXPECT_EQ(events.size(), 2u) << "a refused start reports no progress";
        // A scene that was refused at the start leaves the old one active.
        EXPECT_EQ(manager->CurrentScene(), SceneName::InitScene);
    }

    events.clear();
    manager->ChangeScene(SceneName::InitScene, false);
    EXPECT_EQ(events, (std::vector<std::string>{"started InitScene", "ended Success InitScene"}));
}

// The name of each case becomes the suffix of its test, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Refusals, SceneManagerFailureTest,
                         testing::Values(FailureCase{"SyncMissing", false, true},
                                         FailureCase{"SyncBroken", false, false},
                                         FailureCase{"AsyncMissing", true, true},
                                         FailureCase{"AsyncBroken", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneManagerInstance, LaterCopyRemovesItselfAndTheFirstStays) {
    engine::World world;
    auto& first = world.CreateObject("SceneManager").AddComponent<SceneManager>();
    auto& secondObject = world.CreateObject("SceneManager (2)");
    secondObject.AddComponent<SceneManager>();
    EXPECT_EQ(SceneManager::Instance(), &first);
    // The first manager holds the instance even before this step; the second object is looked for
    // only after it. The whole object goes, not just its component, so secondObject must not be
    // used from here on.
    world.Step(kFrame);
    EXPECT_EQ(world.Find("SceneManager (2)"), nullptr);
    EXPECT_EQ(SceneManager::Instance(), &first);
}

TEST_F(SceneManagerTest, SceneButtonClickStartsAnAsyncChange) {
    auto& buttonObject = world.CreateObject("ToGame");
    auto& button = buttonObject.AddComponent<engine::UIButton>();
    buttonObject.AddComponent<SceneButton>()._sceneName = SceneName::Game;
    world.Step(kFrame);

    ASSERT_TRUE(button.Click());
    // No frame passes between the click and this check, so the change starts inside Click().
    EXPECT_EQ(events, (std::vector<std::string>{"started Game", "percent 0.00"}));
    ASSERT_GT(StepUntilEnded(), 1) << "asynchronous: the load spreads over frames";
    EXPECT_EQ(events.back(), "ended Success Game");
}

TEST_F(SceneManagerTest, DestroyedSceneButtonNoLongerActsOnClicks) {
    auto& buttonObject = world.CreateObject("ToGame");
    auto& button = buttonObject.AddComponent<engine::UIButton>();
    auto& sceneButton = buttonObject.AddComponent<SceneButton>();
    world.Step(kFrame);
    ASSERT_EQ(button.OnClick.HandlerCount(), 1u);
    // Destroys the component alone. The button on the same object stays and can still be clicked,
    // and its handler count falls from 1 to 0.
    world.Destroy(sceneButton);
    world.Step(kFrame);

    EXPECT_EQ(button.OnClick.HandlerCount(), 0u);
    ASSERT_TRUE(button.Click());
    EXPECT_TRUE(events.empty());
}

// A listener whose own OnDestroy leaves out the base's unsubscribe.
struct ForgetfulListener : ButtonClickListener {
    // Static, so it can still be read after the listener has been freed.
    static inline int clicks = 0;
    void Click() override { ++clicks; }
    void OnDestroy() override {}
};

TEST_F(SceneManagerTest, AListenerThatForgetsToUnsubscribeIsSkippedAndReportedOnce) {
    auto& buttonObject = world.CreateObject("Forgetful");
    auto& button = buttonObject.AddComponent<engine::UIButton>();
    auto& listener = buttonObject.AddComponent<ForgetfulListener>();
    world.Step(kFrame);
    ASSERT_EQ(button.OnClick.HandlerCount(), 1u);
    world.Destroy(listener);
    world.Step(kFrame);  // freed at the end of this frame

    // Two clicks but one error: the first finds the dead listener and reports it, the second adds
    // nothing to the log.
    ASSERT_TRUE(button.Click());
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(ForgetfulListener::clicks, 0);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ForgetfulListener"));
}

TEST(SceneButton, ClickWithoutButtonOrManagerIsLogged) {
    LogRecorder log;
    engine::World world;
    auto& lone = world.CreateObject("NoButton").AddComponent<SceneButton>();
    auto& buttonObject = world.CreateObject("NoManager");
    auto& button = buttonObject.AddComponent<engine::UIButton>();
    buttonObject.AddComponent<SceneButton>();
    world.Step(kFrame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'NoButton' has no UIButton"));

    button.Click();
    lone.Click();
    // One error for the object without a button, logged by the time the frame ends, then one for
    // each of the two clicks, as this world has no manager.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no scene manager"));
}

TEST(CoreComponents, RegisteredWithTheirSetUpFields) {
    RegisterCoreComponents();
    RegisterCoreComponents();  // a second call is harmless
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    for (const Case& c :
         {Case{"SceneManager", {}}, Case{"SceneButton", {"_sceneName"}}, Case{"TimeManager", {}},
          Case{"PauseActivatable", {"_inactiveAtPause"}}, Case{"PauseButton", {"_isPaused"}},
          Case{"InputController", {}}, Case{"LogManager", {}}}) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = engine::ComponentTypes::Find(c.type);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->create);
        // Comparing the sizes catches a field registered beyond those listed; the loop below names
        // one that is absent.
        EXPECT_EQ(info->fields.size(), c.fields.size());
        for (const char* field : c.fields) EXPECT_NE(info->FindField(field), nullptr) << field;
    }
}

}  // namespace
}  // namespace AppCore::test

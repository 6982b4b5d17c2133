/*
 * Checks how a pause and the timescale share the engine's one time scale: pausing puts it at zero,
 * while the manager remembers the scale to go back to. The fixture builds a world with one manager
 * and records its two events in order, so a test can compare the whole history and not just the
 * last value. Tests drive the manager directly or through the pause components, which are never
 * handed a manager, then read the outcome from the world's clock, the events or an object's active
 * state. Two tests build their own world, because the fixture's manager would already exist too
 * early for them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/time_manager.h"
#include "core_test_support.h"
#include "engine/ui/elements.h"

namespace AppCore::test {
namespace {

// A world with a time manager whose two events are recorded.
class TimeManagerTest : public testing::Test {
protected:
    TimeManagerTest() {
        manager = &world.CreateObject("TimeManager").AddComponent<TimeManager>();
        manager->OnPauseEvent().SubscribeKey(this, [this](bool p) { pauses.push_back(p); });
        manager->OnTimescaleChangedEvent().SubscribeKey(this, [this](float v) { scales.push_back(v); });
    }

    float EngineScale() { return world.time().TimeScale(); }

    // Declared before the world, so it is constructed first and destroyed after it.
    LogRecorder log;
    engine::World world;
    TimeManager* manager = nullptr;
    std::vector<bool> pauses;
    std::vector<float> scales;
};

TEST_F(TimeManagerTest, TimescaleWhileRunningSetsTheEngineScale) {
    EXPECT_EQ(TimeManager::Instance(), manager);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_FLOAT_EQ(manager->LastTimeScale(), 1);

    manager->SetTimescale(0.3f);
    EXPECT_FLOAT_EQ(EngineScale(), 0.3f);
    EXPECT_FLOAT_EQ(manager->Timescale(), 0.3f);
    EXPECT_FLOAT_EQ(manager->LastTimeScale(), 0.3f);
    manager->SetTimescale(0.3f);
    EXPECT_EQ(scales, (std::vector<float>{0.3f, 0.3f})) << "raised also for an unchanged value";
    EXPECT_TRUE(pauses.empty());
}

TEST_F(TimeManagerTest, PauseKeepsTheSlowMotionForTheResume) {
    manager->SetTimescale(0.3f);
    manager->SetIsPaused(true);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_FLOAT_EQ(EngineScale(), 0);
    // The two getters part during a pause: this one gives the 0 in force, the other the 0.3 to
    // return to.
    EXPECT_FLOAT_EQ(manager->Timescale(), 0);
    EXPECT_FLOAT_EQ(manager->LastTimeScale(), 0.3f);

    // Scaled time stands still while paused; real time runs on.
    const double scaledBefore = world.time().ScaledTime();
    const double realBefore = world.time().RealTime();
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    EXPECT_DOUBLE_EQ(world.time().ScaledTime(), scaledBefore);
    EXPECT_GT(world.time().RealTime(), realBefore);

    manager->SetIsPaused(false);
    EXPECT_FLOAT_EQ(EngineScale(), 0.3f);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(TimeManagerTest, TimescaleWhilePausedIsOnlyRemembered) {
    manager->SetTimescale(0.1f);
    manager->SetIsPaused(true);
    manager->SetTimescale(1);
    EXPECT_FLOAT_EQ(EngineScale(), 0);
    EXPECT_FLOAT_EQ(manager->LastTimeScale(), 1);
    // The 1 set during the pause is announced at once, though the engine stays at 0; the pause
    // itself adds no entry here.
    EXPECT_EQ(scales, (std::vector<float>{0.1f, 1.0f}));

    manager->SetIsPaused(false);
    EXPECT_FLOAT_EQ(EngineScale(), 1);
}

TEST_F(TimeManagerTest, RepeatedResumeRaisesAndAppliesAgain) {
    manager->SetTimescale(0.4f);
    manager->SetIsPaused(false);
    // Someone else (an advert) writes the engine scale directly; the next resume overrides it.
    world.time().SetTimeScale(0);
    // The manager is already unpaused, so skipping an unchanged state here would leave the engine
    // at 0 instead of 0.4.
    manager->SetIsPaused(false);
    EXPECT_FLOAT_EQ(EngineScale(), 0.4f);
    EXPECT_EQ(pauses, (std::vector<bool>{false, false}));
}

// The scale must be set before the manager exists, hence no fixture. A manager that began from a
// fixed 1 would resume at 1, not 0.5.
TEST(TimeManagerCreation, StartsFromTheEngineScaleOfThatMoment) {
    engine::World world;
    world.time().SetTimeScale(0.5f);
    auto& manager = world.CreateObject("TimeManager").AddComponent<TimeManager>();
    EXPECT_FLOAT_EQ(manager.LastTimeScale(), 0.5f);
    manager.SetIsPaused(true);
    manager.SetIsPaused(false);
    EXPECT_FLOAT_EQ(world.time().TimeScale(), 0.5f);
}

TEST_F(TimeManagerTest, LaterCopyRemovesItselfAtOnce) {
    // A scale and a pause unlike the starting state, so that a second manager overwriting either
    // would show in the checks below.
    manager->SetTimescale(0.2f);
    manager->SetIsPaused(true);
    auto& second = world.CreateObject("TimeManager (2)");
    second.AddComponent<TimeManager>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(TimeManager::Instance(), manager);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_FLOAT_EQ(manager->LastTimeScale(), 0.2f);
}

TEST_F(TimeManagerTest, PauseActivatableFollowsThePauseState) {
    struct Case {
        bool inactiveAtPause;
        bool pausedAtStart;
    };
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "inactiveAtPause " << c.inactiveAtPause << ", paused " << c.pausedAtStart);
        manager->SetIsPaused(c.pausedAtStart);
        auto& o = world.CreateObject("PausePanel");
        // Set before the step, because the component applies its state when it starts.
        o.AddComponent<PauseActivatable>()._inactiveAtPause = c.inactiveAtPause;
        world.Step(kFrame);
        // With inactiveAtPause true the object shows only while unpaused; with false, only while
        // paused. So {true, false} gives active and {true, true} hidden.
        EXPECT_EQ(o.ActiveSelf(), c.inactiveAtPause != c.pausedAtStart) << "applied when it starts";

        // A hidden object still follows, both ways.
        manager->SetIsPaused(!c.pausedAtStart);
        // No step in between: the object must have switched by the time SetIsPaused returns.
        EXPECT_EQ(o.ActiveSelf(), c.inactiveAtPause == c.pausedAtStart);
        manager->SetIsPaused(c.pausedAtStart);
        EXPECT_EQ(o.ActiveSelf(), c.inactiveAtPause != c.pausedAtStart);

        world.DestroyImmediate(o);
        world.Step(kFrame);
    }
    EXPECT_EQ(manager->OnPauseEvent().HandlerCount(), 1u)
        << "destroyed ones unsubscribed; the recorder remains";
}

TEST_F(TimeManagerTest, PauseButtonClickSetsItsOwnPauseState) {
    manager->SetTimescale(0.3f);
    auto& pause = world.CreateObject("Pause");
    auto& pauseButton = pause.AddComponent<engine::UIButton>();
    pause.AddComponent<PauseButton>()._isPaused = true;
    auto& resume = world.CreateObject("Resume");
    auto& resumeButton = resume.AddComponent<engine::UIButton>();
    resume.AddComponent<PauseButton>();
    // Gives both components a frame to start before the clicks.
    world.Step(kFrame);

    ASSERT_TRUE(pauseButton.Click());
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_FLOAT_EQ(world.time().TimeScale(), 0);
    ASSERT_TRUE(resumeButton.Click());
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_FLOAT_EQ(world.time().TimeScale(), 0.3f) << "the slow motion comes back";
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// Uses a bare world, as the fixture would supply the manager that has to be absent here.
TEST(PauseComponents, WithoutATimeManagerTheyLogAndCarryOn) {
    LogRecorder log;
    engine::World world;
    auto& o = world.CreateObject("Panel");
    auto& button = o.AddComponent<engine::UIButton>();
    o.AddComponent<PauseButton>();
    o.AddComponent<PauseActivatable>();
    world.Step(kFrame);
    button.Click();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no time manager to follow"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no time manager to resume"));
    // With no pause state to follow, the object keeps the active state it had.
    EXPECT_TRUE(o.ActiveSelf());
}

}  // namespace
}  // namespace AppCore::test

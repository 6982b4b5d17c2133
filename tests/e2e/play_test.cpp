// End-to-end runs of the whole game, headless, through the same GameApp the executable runs: a
// fresh data folder, offline, the fixed test frame and a trace file. The tests act only as a
// player does, through engine::Input: clicks at the centres of named interface elements, and
// strokes across the screen positions of bodies seen through the main camera. They check what
// happened through the trace, the game's objects and the stored preferences.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/bot.h"
#include "app/game_app.h"
#include "app/game_trace.h"
#include "core/audio_controller.h"
#include "core/pool.h"
#include "core/time_manager.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/camera.h"
#include "engine/screen/screen.h"
#include "engine/ui/elements.h"
#include "engine/ui/ui_system.h"
#include "gameplay/bullet.h"
#include "gameplay/camera_controller.h"
#include "gameplay/check_point.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/hostage.h"
#include "gameplay/player_controller.h"
#include "gameplay/selection_mark.h"
#include "gameplay/setting_looks.h"
#include "gameplay/slow_motion_mode.h"
#include "gameplay/tutorial.h"
#include "tests/support/files.h"
#include "tests/support/frames.h"
#include "tests/support/game_run.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/velkaro_run.h"
#include "tests/support/wav.h"
#include "ui/screen_flash.h"
#include "ui/ui_manager.h"

namespace {

using Game::GameState;
using test_support::kFrame;
using Json = nlohmann::json;

// A stroke starts and ends this far beside the outer bodies and moves this far per frame, world
// units (about what a finger does on a phone).
constexpr float kStrokeLeadUnits = 1.0f;
constexpr float kStrokeStepUnits = 0.35f;
// Real seconds to wait in a zone before drawing: the enemies throw 0.5 s after the player
// enters, and a throw breaks a line being drawn.
constexpr double kAfterThrowSeconds = 0.6;

glm::vec2 OnScreen(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0);
}

/// World centre of a body: the collider the stroke's ray casts hit, or the object's position.
glm::vec3 BodyCentre(const engine::Object& object, const engine::Collider* body) {
    return body ? object.transform().TransformPoint(body->Center()) : object.transform().Position();
}

glm::vec3 BodyCentre(const Game::Enemy& enemy) {
    return BodyCentre(enemy.object(), enemy._enemyCollider.Get());
}

glm::vec3 BodyCentre(const Game::Hostage& hostage) {
    return BodyCentre(hostage.object(), hostage.object().GetComponent<engine::Collider>());
}

engine::Object& Root(engine::Object& object) {
    engine::Object* root = &object;
    while (root->Parent()) root = root->Parent();
    return *root;
}

class PlayTest : public testing::Test {
protected:
    void TearDown() override {
        const std::vector<std::string> errors = log_.Texts(engine::LogLevel::Error);
        EXPECT_TRUE(errors.empty()) << errors.size() << " errors logged, the first: " << errors.front();
    }

    /// How a run starts beyond the defaults.
    struct Setup {
        std::optional<int> autoplay;
        std::string audioOut;  ///< --audio-out
        /// Integers in the store before the start, as an earlier run would have left them.
        std::vector<std::pair<std::string, int>> stored;
    };

    /// Writes stored progress into the data folder before the game starts (as an earlier run
    /// would have left it).
    void Preset(const std::function<void(engine::Prefs&)>& write) {
        engine::Prefs prefs(scratch_.Path() / "data");
        write(prefs);
        prefs.Save();
    }

    /// Lets a bot play from now on until it has won one more level.
    void BotWinsOneMore() {
        auto& watch = *World().GetModule<app::GameTrace>();
        World().AddModule<app::Bot>(World(), watch, watch.LevelsWon() + 1);
    }

    /// Starts the game on the fresh data folder and runs it until the game scene's controller
    /// is there (the first level is then built and waits for the tap).
    void Launch(std::optional<int> autoplay = std::nullopt) { Launch(Setup{.autoplay = autoplay}); }
    void Launch(const Setup& setup) {
        app::Options options;
        options.headless = true;
        options.offline = true;
        options.frameSeconds = kFrame;
        options.dataDir = DataDir().string();
        options.tracePath = tracePath_.string();
        options.autoplay = setup.autoplay;
        options.audioOut = setup.audioOut;
        game_ = std::make_unique<app::GameApp>(options);
        engine::Prefs& prefs = game_->world().GetModule<engine::PrefsModule>()->prefs();
        for (const auto& [key, value] : setup.stored) prefs.SetInt(key, value);
        std::string error;
        ASSERT_TRUE(game_->Start(error)) << error;
        ASSERT_TRUE(RunUntil([] { return Game::GameController::Instance() != nullptr; }, 10))
            << "the game scene did not load";
        // The moment each run ends, before the result's entry actions move anything.
        Controller().OnGameStateChanged.SubscribeKey(this, [this](GameState state) {
            if (state == GameState::Complete) completed_ = {Now(), Player().transform().Position()};
        });
    }

    std::filesystem::path DataDir() const { return scratch_.Path() / "data"; }
    engine::World& World() { return game_->world(); }
    Game::GameController& Controller() { return *Game::GameController::Instance(); }
    engine::Object& Player() { return *Controller().Player(); }
    engine::Prefs& Store() { return engine::PrefsModule::Store(); }
    double Now() { return World().time().RealTime(); }
    float TimeScale() { return World().time().TimeScale(); }
    bool Shown(const engine::Ref<engine::Object>& panel) { return panel && panel->ActiveInHierarchy(); }

    /// Steps frames until `done` holds, at most `seconds` of real time; whether it holds.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return test_support::RunUntil(*game_, done, seconds);
    }
    void RunFor(double seconds) { test_support::RunFor(*game_, seconds); }

    /// Waits (at most 5 s of real time) until a press at the centre of the interface element
    /// `name` goes to that element's own button, then clicks there: down in one frame, up in
    /// the next. False when the button was never offered.
    bool Click(std::string_view name) { return test_support::ClickWhenOffered(*game_, name); }

    /// Draws one stroke through `bodies` (world points) from left to right, entering and leaving
    /// it beside the outer ones: the points are projected through the main camera once, and the
    /// pointer goes down, moves a step per frame and goes up, as a finger does.
    void StrokeThrough(std::vector<glm::vec3> bodies) {
        std::sort(bodies.begin(), bodies.end(),
                  [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
        std::vector<glm::vec2> path{OnScreen(bodies.front() - glm::vec3(kStrokeLeadUnits, 0, 0))};
        for (const glm::vec3& body : bodies) path.push_back(OnScreen(body));
        path.push_back(OnScreen(bodies.back() + glm::vec3(kStrokeLeadUnits, 0, 0)));
        const std::vector<glm::vec2> steps =
            app::StrokeSteps(path, kStrokeStepUnits * app::PixelsPerUnitAt(bodies.front()));
        test_support::DrawStroke(*game_, steps);
    }

    std::vector<glm::vec3> EnemyBodies(const Game::SlowMotionMode& zone) {
        std::vector<glm::vec3> bodies;
        for (const engine::Ref<Game::Enemy>& enemy : zone._enemiesList) bodies.push_back(BodyCentre(*enemy));
        return bodies;
    }

    /// The zone whose slow motion is on, or nullptr.
    Game::SlowMotionMode* SlowZone() {
        for (Game::SlowMotionMode* zone : World().FindComponents<Game::SlowMotionMode>()) {
            if (zone->SlowMotionModeOn()) return zone;
        }
        return nullptr;
    }

    /// Taps, runs into the first zone (the tutorial of level 0) and cuts its enemy.
    void PassTheTutorial() {
        ASSERT_TRUE(Click("TapToContinue"));
        ASSERT_TRUE(RunUntil([this] { return SlowZone() != nullptr; }, 10)) << "no zone reached";
        Game::SlowMotionMode& zone = *SlowZone();
        ASSERT_NE(zone.object().GetComponent<Game::Tutorial>(), nullptr) << "the first zone is no tutorial";
        StrokeThrough(EnemyBodies(zone));
        ASSERT_TRUE(RunUntil([&] { return !zone.SlowMotionModeOn(); }, 1))
            << "the tutorial was not completed";
    }

    /// Trace lines of `kind`, and among them those whose `key` is `value`.
    std::vector<Json> TraceLines(std::string_view kind, std::string_view key = {}, const Json& value = {}) {
        // The trace goes through a buffered stream; every line written so far is wanted.
        std::fflush(nullptr);
        std::vector<Json> lines;
        for (Json& line : test_support::ReadJsonLines(tracePath_)) {
            if (line["kind"] != kind) continue;
            if (!key.empty() && line.value(std::string(key), Json()) != value) continue;
            lines.push_back(std::move(line));
        }
        return lines;
    }
    std::vector<Json> Metrics(std::string_view name) { return TraceLines("metrics", "name", name); }
    std::vector<Json> Progressions(std::string_view status) {
        return TraceLines("analytics", "status", status);
    }
    std::vector<std::string> States() {
        std::vector<std::string> states;
        for (const Json& line : TraceLines("state")) states.push_back(line["state"]);
        return states;
    }

    /// Alpha of the flash over the screen now (0 when there is none).
    float HitFlashAlpha() {
        const auto* flash = Controller().UI()->object().GetComponentInChildren<Game::ScreenFlash>(true);
        const auto* image = flash ? flash->object().GetComponent<engine::UIImage>() : nullptr;
        return image ? image->Color().a : 0;
    }
    glm::vec3 CameraShake() {
        const auto* camera = Controller().MainCamera()->GetComponent<Game::CameraController>();
        return camera ? camera->ShakeOffset() : glm::vec3(0);
    }

    struct Moment {
        double time = 0;  ///< real seconds
        glm::vec3 player{0};
    };

    const test_support::ScratchDir scratch_;
    const std::filesystem::path tracePath_ = scratch_.Path() / "trace.jsonl";
    test_support::LogCapture log_;
    /// When the last run ended and where the player was.
    std::optional<Moment> completed_;
    std::unique_ptr<app::GameApp> game_;
};

TEST_F(PlayTest, WithoutAStrokeTheFirstShurikenKillsAndRestartGoesBackToTheCheckpoint) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    const glm::vec3 start = Player().transform().Position();
    // Level 0 opens with the tutorial, which stops time until its enemy is cut and throws
    // nothing; the zone after it is the first one that attacks.
    ASSERT_NO_FATAL_FAILURE(PassTheTutorial());

    ASSERT_TRUE(RunUntil([this] { return SlowZone() != nullptr; }, 30))
        << "the player reached no second zone";
    Game::SlowMotionMode& zone = *SlowZone();
    const double entered = Now();
    EXPECT_FLOAT_EQ(TimeScale(), 0.1f);

    const AppCore::Pool& bullets = *Controller().BulletPool();
    ASSERT_TRUE(RunUntil([&] { return !bullets.ActiveItems().empty(); }, 2)) << "nobody threw";
    const double thrown = Now();
    EXPECT_NEAR(thrown - entered, 0.5, 1.5 * kFrame)
        << "the enemies throw 0.5 s of real time after the entry";
    EXPECT_EQ(bullets.ActiveItems().size(), zone._enemiesList.size()) << "each enemy throws one shuriken";
    const float flight = bullets.ActiveItems().front()->GetComponent<Game::Bullet>()->_timeToGetToTarget;
    const double flightReal = flight / TimeScale();

    bool stayedSlow = true;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (completed_) return true;
            stayedSlow = stayedSlow && TimeScale() == 0.1f;
            return false;
        },
        flightReal + 2))
        << "no shuriken landed";
    EXPECT_TRUE(stayedSlow) << "the time scale left 0.1 before the hit";
    // The hit is felt: a flash over the screen and a camera shake at once, the ragdoll tipping
    // over, and the lose panel saying why.
    EXPECT_GT(HitFlashAlpha(), 0.3f);
    EXPECT_GT(glm::length(CameraShake()), 0.0f);
    EXPECT_EQ(test_support::LoseReasonLine(), "hit by a shuriken");
    for (const engine::Ref<Game::Enemy>& enemy : zone._enemiesList) {
        EXPECT_EQ(Game::SelectionMark::Of(enemy->object()).Shown(), Game::SelectionMark::State::Hidden)
            << "no mark waits for a line after the run ended";
    }
    RunFor(1);
    EXPECT_EQ(HitFlashAlpha(), 0.0f) << "the flash has faded";
    EXPECT_EQ(glm::length(CameraShake()), 0.0f) << "the shake is over";
    const Game::PlayerController& ninja = *Player().GetComponent<Game::PlayerController>();
    const glm::vec3 ragdollUp = ninja._playerRagdollRb[0]->transform().Up();
    const glm::vec2 ragdollOnScreen = OnScreen(ninja._playerRagdollBone->transform().Position());
    EXPECT_GT(ragdollOnScreen.x, 0) << "the ragdoll fell out of sight";
    EXPECT_LT(ragdollOnScreen.x, World().GetModule<engine::Screen>()->Size().x)
        << "the ragdoll fell out of sight";
    EXPECT_LT(ragdollUp.y, 0.5f) << "the ragdoll still stands, tilted only "
                                 << glm::degrees(std::acos(ragdollUp.y)) << "°";
    EXPECT_NEAR(completed_->time - thrown, flightReal, 3 * kFrame)
        << "the shuriken flies " << flight << " s of scaled time";
    EXPECT_EQ(Controller().GameState(), GameState::Complete);
    EXPECT_TRUE(Shown(Controller().UI()->_losePanel));
    EXPECT_FALSE(Shown(Controller().UI()->_winPanel));

    const std::vector<Json> zoneLines = TraceLines("zone");
    ASSERT_EQ(zoneLines.size(), 2u);
    EXPECT_NEAR(zoneLines[1]["t"].get<double>(), entered, 1e-6);
    EXPECT_EQ(zoneLines[1]["enemies"].size(), zone._enemiesList.size());
    EXPECT_EQ(Progressions("Fail").size(), 1u);
    const std::vector<Json> finishes = Metrics("level_finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["params"]["result"], "lose");
    EXPECT_EQ(finishes[0]["params"]["level"], 1);
    const float finishX = World().FindWithTag("Finish")->transform().Position().x;
    const double covered = 100.0 * (completed_->player.x - start.x) / (finishX - start.x);
    EXPECT_NEAR(finishes[0]["params"]["progress"].get<double>(), covered, 1.0);
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, 100);

    // The restart keeps the level's objects: the same root and the same zones.
    const engine::Ref<engine::Object> level(&Root(zone.object()));
    const std::vector<Game::SlowMotionMode*> zones = World().FindComponents<Game::SlowMotionMode>();
    const std::vector<CheckPoint*> checkPoints = World().FindComponents<CheckPoint>();
    ASSERT_EQ(checkPoints.size(), 1u);
    const glm::vec3 checkPoint = checkPoints[0]->_checkPoint->transform().Position();
    ASSERT_GT(checkPoint.x, start.x) << "the checkpoint lies behind the level start";
    ASSERT_LT(checkPoint.x, zone.transform().Position().x) << "the checkpoint lies beyond the zone";

    ASSERT_TRUE(Click("RestartButton"));
    EXPECT_EQ(Controller().GameState(), GameState::WaitingInput);
    EXPECT_EQ(test_support::LoseReasonLine(), "") << "the reason goes with the panel";
    EXPECT_TRUE(level) << "the level was rebuilt";
    EXPECT_EQ(World().FindComponents<Game::SlowMotionMode>(), zones);
    const glm::vec3 restart = Player().transform().Position();
    EXPECT_NEAR(glm::length(restart - checkPoint), 0, 1e-4) << "restarted at x " << restart.x;
    EXPECT_NEAR(glm::length(Controller().CheckPointPos() - checkPoint), 0, 1e-4);
    EXPECT_FALSE(Shown(Controller().UI()->_losePanel));
    EXPECT_FLOAT_EQ(TimeScale(), 1);

    // The next attempt runs from the checkpoint into the re-armed zone, as the same level run.
    ASSERT_TRUE(Click("TapToContinue"));
    ASSERT_TRUE(RunUntil([&] { return zone.SlowMotionModeOn(); }, 10)) << "the zone was not armed again";
    EXPECT_EQ(TraceLines("zone").size(), 3u);
    EXPECT_EQ(Metrics("level_start").size(), 1u);
    EXPECT_EQ(Progressions("Start").size(), 1u);
    EXPECT_EQ(States(), (std::vector<std::string>{"Gameplay", "Play", "Complete", "WaitingInput", "Play"}));
}

TEST_F(PlayTest, AScriptedLineThroughEveryEnemySelectsThemAllWhereverItsPointsFall) {
    // A straight stroke at 15 pixels a frame across the group at the bodies' middle height,
    // phased so that one of its points lies on the surface of the first enemy's body (within
    // 0.002 units) and the next one inside it: a ray cast reports neither segment. Played as a pointer
    // script, in the tutorial group (where time stands still, so once the camera has settled
    // the points land where planned) and in the first group that throws.
    constexpr float kStepPixels = 15;
    const auto strokeThroughGroup = [this](const Game::SlowMotionMode& zone) {
        std::vector<glm::vec2> bodies;
        float edge = std::numeric_limits<float>::max();
        for (const engine::Ref<Game::Enemy>& enemy : zone._enemiesList) {
            const glm::vec3 centre = BodyCentre(*enemy);
            const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(enemy->_enemyCollider.Get());
            const float radius = capsule ? capsule->Radius() * enemy->transform().LossyScale().x : 0;
            bodies.push_back(OnScreen(centre));
            edge = std::min(edge, OnScreen(centre - glm::vec3(radius + 0.002f, 0, 0)).x);
        }
        const float y = bodies.front().y;
        float right = 0;
        for (const glm::vec2& body : bodies) right = std::max(right, body.x);
        engine::InputScript script;
        float x = edge - 16 * kStepPixels;
        script.events.push_back({0, engine::ScriptEvent::Kind::Down, {x, y}, {}});
        double t = 0;
        while (x < right + 8 * kStepPixels) {
            x += kStepPixels;
            t += kFrame;
            script.events.push_back({t, engine::ScriptEvent::Kind::Move, {x, y}, {}});
        }
        script.events.push_back({t + kFrame, engine::ScriptEvent::Kind::Up, {}, {}});
        return script;
    };

    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(Click("TapToContinue"));
    for (int group = 0; group < 2; ++group) {
        SCOPED_TRACE(group == 0 ? "the tutorial group" : "the first group that throws");
        ASSERT_TRUE(RunUntil([this] { return SlowZone() != nullptr; }, 30)) << "no zone reached";
        Game::SlowMotionMode& zone = *SlowZone();
        RunFor(zone.object().GetComponent<Game::Tutorial>() ? 1.0 : kAfterThrowSeconds);
        auto* input = World().GetModule<engine::Input>();
        input->PlayScript(strokeThroughGroup(zone));
        ASSERT_TRUE(RunUntil([&] { return !input->ScriptPlaying(); }, 5));
        RunFor(2 * kFrame);
        for (const engine::Ref<Game::Enemy>& enemy : zone._enemiesList) {
            EXPECT_TRUE(enemy->IsSelected()) << enemy->ObjectName() << " was crossed but not selected";
        }
        ASSERT_TRUE(RunUntil([&] { return !zone.SlowMotionModeOn(); }, 1)) << "no dash";
        EXPECT_TRUE(RunUntil([&] { return glm::length(CameraShake()) > 0; }, 3)) << "a cut shakes the camera";
    }
    RunFor(3);
    EXPECT_TRUE(Progressions("Fail").empty()) << "a shuriken killed the ninja";
}

TEST_F(PlayTest, ALineAcrossTheHostageKillsHerAndLosesTheLevel) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    const std::vector<engine::Ref<engine::Object>>& levels = Controller()._levelList;
    const auto hasHostage = [](const engine::Ref<engine::Object>& level) {
        return level && level->GetComponentInChildren<Game::Hostage>(true) != nullptr;
    };
    const int hostageLevel =
        static_cast<int>(std::find_if(levels.begin(), levels.end(), hasHostage) - levels.begin());
    ASSERT_LT(hostageLevel, static_cast<int>(levels.size())) << "no level has a hostage";

    // The bot wins the levels before it through the pointer, then hands over on the win panel.
    if (hostageLevel > 0) {
        const auto& bot =
            World().AddModule<app::Bot>(World(), *World().GetModule<app::GameTrace>(), hostageLevel);
        ASSERT_TRUE(RunUntil([&] { return bot.Done(); }, 180.0 * hostageLevel))
            << "the bot did not get there";
        ASSERT_TRUE(Click("NextButton"));
        completed_.reset();
    }
    ASSERT_EQ(Store().GetInt("levelIndex"), hostageLevel);
    ASSERT_TRUE(Click("TapToContinue"));

    // Zones before the hostage's are cut through their enemies.
    Game::SlowMotionMode* zone = nullptr;
    for (int zones = 0; zones < 10 && !(zone && zone->_hostage); ++zones) {
        ASSERT_TRUE(RunUntil([this] { return SlowZone() != nullptr; }, 30)) << "no hostage zone reached";
        zone = SlowZone();
        RunFor(kAfterThrowSeconds);
        if (zone->_hostage) break;
        StrokeThrough(EnemyBodies(*zone));
        ASSERT_TRUE(RunUntil([&] { return !zone->SlowMotionModeOn(); }, 2)) << "a group was left whole";
    }
    ASSERT_TRUE(zone && zone->_hostage);
    Game::Hostage& hostage = *zone->_hostage;
    std::vector<glm::vec3> bodies = EnemyBodies(*zone);
    bodies.push_back(BodyCentre(hostage));
    StrokeThrough(bodies);
    EXPECT_TRUE(hostage.IsSelected());
    for (const engine::Ref<Game::Enemy>& enemy : zone->_enemiesList) EXPECT_TRUE(enemy->IsSelected());

    // The dash takes the path through the hostage, and the player cuts her down.
    ASSERT_TRUE(RunUntil([&] { return completed_.has_value(); }, 10)) << "the run did not end";
    const engine::Animator& animator = *hostage._hostageAnimator;
    EXPECT_TRUE(RunUntil([&] { return animator.IsInState("Dead") || animator.NextStateName() == "Dead"; }, 1))
        << "the hostage plays " << animator.CurrentStateName();
    ASSERT_EQ(hostage._enmojis.size(), 3u);
    EXPECT_EQ(hostage._emoji->Sprite(), hostage._enmojis[2].name) << "the dead emoji";
    EXPECT_TRUE(Shown(Controller().UI()->_losePanel));
    EXPECT_FALSE(Shown(Controller().UI()->_winPanel));
    EXPECT_EQ(test_support::LoseReasonLine(), "you cut the hostage");

    const std::string level = std::to_string(hostageLevel + 1);
    EXPECT_FALSE(TraceLines("zone").back()["hostage"].is_null());
    EXPECT_EQ(TraceLines("analytics", "name", level).back()["status"], "Fail");
    const std::vector<Json> finishes = Metrics("level_finish");
    ASSERT_FALSE(finishes.empty());
    EXPECT_EQ(finishes.back()["params"]["level"], hostageLevel + 1);
    EXPECT_EQ(finishes.back()["params"]["result"], "lose");
}

TEST_F(PlayTest, TheTutorialStopsTimeUntilItsEnemyIsCut) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(Click("TapToContinue"));
    ASSERT_TRUE(RunUntil([this] { return SlowZone() != nullptr; }, 10)) << "no zone reached";
    Game::SlowMotionMode& zone = *SlowZone();
    Game::Tutorial* tutorial = zone.object().GetComponent<Game::Tutorial>();
    ASSERT_NE(tutorial, nullptr) << "the first zone of level 0 is no tutorial";
    ASSERT_EQ(zone._enemiesList.size(), 1u);
    Game::Enemy& enemy = *zone._enemiesList[0];

    const engine::UIText& text = *Controller().UI()->_tutorialText;
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    EXPECT_TRUE(text.object().ActiveInHierarchy());
    EXPECT_EQ(text.Text(), "draw a line");
    EXPECT_TRUE(tutorial->_finger->ActiveInHierarchy());

    // Nothing moves while the finger sweeps: no throw, no death, the player stands still.
    const glm::vec3 standing = Player().transform().Position();
    RunFor(2);
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    EXPECT_EQ(Player().transform().Position(), standing);
    EXPECT_TRUE(Controller().BulletPool()->ActiveItems().empty());
    EXPECT_EQ(Controller().GameState(), GameState::Play);
    EXPECT_TRUE(text.object().ActiveInHierarchy());

    StrokeThrough(EnemyBodies(zone));
    EXPECT_TRUE(enemy.IsSelected());
    ASSERT_TRUE(RunUntil([this] { return TimeScale() == 1; }, 1)) << "time did not run again";
    EXPECT_TRUE(tutorial->_stopTutorial);
    const float enemyX = enemy.transform().Position().x;
    ASSERT_TRUE(RunUntil([&] { return Controller().EnemyCountOnLevel() == 1; }, 5)) << "the dash cut nobody";
    ASSERT_TRUE(RunUntil([&] { return Player().transform().Position().x > enemyX; }, 5));
    EXPECT_TRUE(RunUntil([&] { return !text.object().ActiveInHierarchy(); }, tutorial->_duration + 1))
        << "the hint stays after the sweep";
    EXPECT_FALSE(tutorial->_finger->ActiveInHierarchy());
    EXPECT_EQ(Controller().GameState(), GameState::Play);
}

TEST_F(PlayTest, APauseInSlowMotionFreezesTheGameAndResumesAtTheSlowScale) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(PassTheTutorial());
    ASSERT_TRUE(RunUntil([this] { return SlowZone() != nullptr; }, 20)) << "no zone after the tutorial";
    RunFor(0.1);
    const float slow = TimeScale();
    ASSERT_GT(slow, 0);
    ASSERT_LT(slow, 1);

    game_->TogglePause();
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    const glm::vec3 standing = Player().transform().Position();
    // The throws wait real time, so the shurikens come out during the pause, but nothing
    // moves: they hang in the air and the player stands, alive, for longer than any flight.
    const auto shurikens = [this] {
        std::vector<glm::vec3> positions;
        for (const auto& bullet : Controller().BulletPool()->ActiveItems())
            positions.push_back(bullet->transform().Position());
        return positions;
    };
    RunFor(1);
    const std::vector<glm::vec3> hanging = shurikens();
    RunFor(3);
    EXPECT_EQ(shurikens(), hanging);
    EXPECT_EQ(Player().transform().Position(), standing);
    EXPECT_EQ(Controller().GameState(), GameState::Play);

    // A line drawn while paused draws and selects nothing.
    Game::SlowMotionMode& zone = *SlowZone();
    StrokeThrough(EnemyBodies(zone));
    for (const engine::Ref<Game::Enemy>& enemy : zone._enemiesList) EXPECT_FALSE(enemy->IsSelected());
    EXPECT_TRUE(zone.TempLines().empty()) << "a line was drawn in the pause";

    game_->TogglePause();
    EXPECT_FLOAT_EQ(TimeScale(), slow);
    ASSERT_NE(SlowZone(), nullptr);
    StrokeThrough(EnemyBodies(*SlowZone()));
    EXPECT_TRUE(RunUntil([this] { return TimeScale() == 1; }, 2))
        << "the chain did not start after the pause";
}

TEST_F(PlayTest, TheNextLevelStartsWhereTheLastWasWon) {
    ASSERT_NO_FATAL_FAILURE(Launch(1));
    ASSERT_TRUE(RunUntil([this] { return game_->Done(); }, 180)) << "the bot did not win level 0";
    ASSERT_TRUE(completed_.has_value());
    const glm::vec3 won = completed_->player;
    EXPECT_TRUE(Shown(Controller().UI()->_winPanel));
    EXPECT_FLOAT_EQ(Store().GetFloat("posPlayerX"), won.x);
    EXPECT_FLOAT_EQ(Store().GetFloat("posPlayerY"), won.y);
    EXPECT_EQ(Store().GetInt("levelIndex"), 1);
    const engine::Ref<engine::Object> oldLevel(&Root(*World().FindWithTag("Finish")));

    ASSERT_TRUE(Click("NextButton"));
    EXPECT_FALSE(oldLevel) << "level 0 is still there";
    EXPECT_EQ(Controller().GameState(), GameState::Gameplay);
    const glm::vec3 standing = Player().transform().Position();
    EXPECT_FLOAT_EQ(standing.x, won.x);
    EXPECT_FLOAT_EQ(standing.y, won.y);
    EXPECT_FLOAT_EQ(standing.z, 0);

    // Level 1 goes on from there: after the tap the player runs into its first zone.
    ASSERT_TRUE(Click("TapToContinue"));
    ASSERT_TRUE(RunUntil([this] { return SlowZone() != nullptr; }, 20))
        << "the player did not reach level 1's zone";
    EXPECT_GT(Player().transform().Position().x, won.x);
    const std::vector<Json> starts = Metrics("level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1]["params"]["level"], 2);
}

// Each reward is stored the moment it is paid: a game closed right after it (here, its data
// folder copied then and the game started again on the copy) finds it.
TEST_F(PlayTest, RewardsReachTheDiskAndOutliveARestart) {
    ASSERT_NO_FATAL_FAILURE(Launch(1));
    ASSERT_TRUE(RunUntil([this] { return game_->Done(); }, 180)) << "the bot did not win level 0";
    // Money starts at 0 on the fresh data folder, so what is there now is level 0's reward.
    const int levelCoins = Store().GetInt("money");
    ASSERT_GT(levelCoins, 0);
    const auto restarted = [this](const char* moment) {
        Store().Flush();  // what has been saved is on disk, not what is merely set
        return test_support::StoredAfterRestart(DataDir(), scratch_.Path() / moment);
    };

    const Json won = restarted("won");
    ASSERT_TRUE(won.is_object()) << "the restarted game did not run";
    EXPECT_EQ(won["money"], levelCoins) << "the level's reward";
    EXPECT_EQ(won["levelIndex"], 1);

    ASSERT_TRUE(Click("X2Button"));
    ASSERT_TRUE(RunUntil([&] { return Store().GetInt("money") == 2 * levelCoins; }, 10))
        << "the double-coins advert paid nothing";
    EXPECT_EQ(restarted("doubled")["money"], 2 * levelCoins) << "the doubled reward";

    // Level 1 lost to the first shuriken, then skipped through the rewarded advert.
    ASSERT_TRUE(Click("NextButton"));
    ASSERT_TRUE(Click("TapToContinue"));
    // Its tutorial zone waits for its line; the first zone that attacks then kills.
    ASSERT_TRUE(RunUntil([this] { return SlowZone() != nullptr; }, 30)) << "no zone on level 1";
    if (Game::SlowMotionMode& zone = *SlowZone(); zone.object().GetComponent<Game::Tutorial>()) {
        StrokeThrough(EnemyBodies(zone));
        ASSERT_TRUE(RunUntil([&] { return !zone.SlowMotionModeOn(); }, 1))
            << "level 1's tutorial was not passed";
    }
    ASSERT_TRUE(RunUntil([this] { return Shown(Controller().UI()->_losePanel); }, 240))
        << "level 1 was not lost";
    ASSERT_TRUE(Click("SkipButton"));
    ASSERT_TRUE(RunUntil([this] { return Store().GetInt("levelIndex") == 2; }, 10))
        << "the skip did not move on";
    const Json skipped = restarted("skipped");
    EXPECT_EQ(skipped["levelIndex"], 2) << "the skipped level";
    EXPECT_EQ(skipped["money"], Store().GetInt("money"));
}

// --- what a run sounds like, through --audio-out ------------------------------------------

constexpr int kRecordingRate = 48000;

// `clip` (mono) as the mixer plays it at the recording's rate: linear interpolation, and with
// `loop` the position wraps and the last sample leads into the first. `frames` long.
std::vector<float> AsPlayed(const test_support::Wav& clip, size_t frames, bool loop) {
    const double step = static_cast<double>(clip.rate) / kRecordingRate;
    const size_t length = clip.Frames();
    std::vector<float> out(frames, 0.0f);
    double position = 0;
    for (size_t n = 0; n < frames; ++n) {
        if (position >= static_cast<double>(length)) {
            if (!loop) break;
            position = std::fmod(position, static_cast<double>(length));
        }
        const auto i = static_cast<size_t>(position);
        const size_t next = i + 1 < length ? i + 1 : (loop ? 0 : i);
        const auto t = static_cast<float>(position - static_cast<double>(i));
        out[n] = clip.Mono(i) + (clip.Mono(next) - clip.Mono(i)) * t;
        position += step;
    }
    return out;
}

test_support::Wav SoundAsset(const std::string& name) {
    return test_support::ReadWav(std::filesystem::path(VELKARO_ASSET_DIR) / "Sounds" / (name + ".wav"));
}

size_t SampleAt(double seconds) {
    return static_cast<size_t>(std::lround(std::max(seconds, 0.0) * kRecordingRate));
}

class SoundTest : public PlayTest {
protected:
    std::string WavPath() const { return (scratch_.Path() / "run.wav").string(); }
    /// Ends the run and reads what it recorded.
    test_support::Wav Recorded() {
        game_->Finish();
        test_support::Wav wav = test_support::ReadWav(WavPath());
        EXPECT_EQ(wav.rate, kRecordingRate);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_NEAR(static_cast<double>(wav.Frames()), Now() * kRecordingRate, 1)
            << "the file keeps time with the run";
        return wav;
    }
};

TEST_F(SoundTest, ACutIsHeardWithinAFrameOfIt) {
    ASSERT_NO_FATAL_FAILURE(Launch(Setup{.autoplay = 1, .audioOut = WavPath()}));
    // The cut: the enemy's whole body gives way to its two halves.
    const auto cutSeen = [this] {
        for (Game::Enemy* enemy : World().FindComponents<Game::Enemy>()) {
            if (enemy->_mainModel && !enemy->_mainModel->ActiveSelf()) return true;
        }
        return false;
    };
    ASSERT_TRUE(RunUntil(cutSeen, 120)) << "the bot cut nobody";
    const double cutAt = Now();
    RunFor(1);
    const test_support::Wav wav = Recorded();

    // Where one of the death sounds lines up best with the recording, by normalised correlation
    // of the sound's first 0.2 s, searched 0.1 s either side of the cut.
    const size_t templateFrames = SampleAt(0.2);
    double bestScore = 0, bestAt = -1;
    for (const char* name : {"EnemyDeath1", "EnemyDeath2", "EnemyDeath3"}) {
        const test_support::Wav clip = SoundAsset(name);
        ASSERT_GT(clip.rate, 0) << name;
        const std::vector<float> sound = AsPlayed(clip, templateFrames, false);
        double soundEnergy = 0;
        for (float v : sound) soundEnergy += v * v;
        for (size_t at = SampleAt(cutAt - 0.1);
             at < SampleAt(cutAt + 0.1) && at + templateFrames < wav.Frames(); ++at) {
            double dot = 0, energy = 0;
            for (size_t i = 0; i < templateFrames; ++i) {
                const double r = wav.Mono(at + i);
                dot += r * sound[i];
                energy += r * r;
            }
            const double score = energy > 0 ? dot / std::sqrt(energy * soundEnergy) : 0;
            if (score > bestScore) {
                bestScore = score;
                bestAt = static_cast<double>(at) / kRecordingRate;
            }
        }
    }
    EXPECT_GT(bestScore, 0.6) << "no death sound near the cut";
    EXPECT_LE(std::abs(bestAt - cutAt), kFrame + 1e-3)
        << "heard at " << bestAt << " s, cut at " << cutAt << " s";
}

TEST_F(SoundTest, TheLevelMusicLoopsWithoutAGapOrAClick) {
    // Music is off on a first start; this player switched it on in an earlier run.
    ASSERT_NO_FATAL_FAILURE(Launch(Setup{.audioOut = WavPath(), .stored = {{"music", 1}}}));
    const auto musicPlaying = [] {
        const AppCore::IAudioController* audio = AppCore::AudioController::Instance();
        return audio && audio->IsMusicPlaying();
    };
    ASSERT_TRUE(RunUntil(musicPlaying, 5)) << "no music while the level waits for the tap";
    const double startedBy = Now();
    const test_support::Wav music = SoundAsset("LevelMusic");
    ASSERT_GT(music.rate, 0);
    const double loopSeconds = static_cast<double>(music.Frames()) / music.rate;
    RunFor(loopSeconds + 2);  // nobody taps: the music plays alone
    const test_support::Wav wav = Recorded();

    const size_t span = SampleAt(loopSeconds + 1.5);
    const std::vector<float> expected = AsPlayed(music, span, true);
    // The largest difference between the recording from `start` on and the looping track, over
    // samples [from, to) of the track.
    const auto worst = [&](size_t start, size_t from, size_t to) {
        float most = 0;
        for (size_t i = from; i < to && start + i < wav.Frames(); ++i)
            most = std::max(most, std::abs(wav.Mono(start + i) - expected[i]));
        return most;
    };
    // The track's first sample: the recording one second in (after the sounds of the level's
    // start) matched against the track, for every start in the frames around the one it began in.
    size_t start = 0;
    float bestFit = 1e9f;
    const size_t oneSecond = SampleAt(1);
    for (size_t s = SampleAt(startedBy - 3 * kFrame); s <= SampleAt(startedBy + kFrame); ++s) {
        const float fit = worst(s, oneSecond, oneSecond + SampleAt(0.05));
        if (fit < bestFit) {
            bestFit = fit;
            start = s;
        }
    }
    ASSERT_LT(bestFit, 1e-3f) << "the recording is not the level music";

    const size_t loopPoint = SampleAt(loopSeconds);
    EXPECT_LT(worst(start, loopPoint - SampleAt(0.25), loopPoint + SampleAt(0.25)), 1e-3f)
        << "the music does not run on seamlessly from its end to its start";
    EXPECT_LT(worst(start, oneSecond, span), 1e-3f) << "the music is not heard as it is, all the way round";
}

TEST_F(SoundTest, WithTheSoundSwitchedOffAPlayedLevelIsSilent) {
    // Music is off as on a first start; the sound switch was turned off in an earlier run.
    ASSERT_NO_FATAL_FAILURE(Launch(Setup{.autoplay = 1, .audioOut = WavPath(), .stored = {{"audio", 0}}}));
    ASSERT_TRUE(RunUntil([this] { return game_->Done(); }, 180)) << "the bot did not win level 0";
    const test_support::Wav wav = Recorded();
    ASSERT_GT(wav.Frames(), 0u);
    const auto loud = std::find_if(wav.samples.begin(), wav.samples.end(), [](float v) { return v != 0; });
    EXPECT_EQ(loud, wav.samples.end())
        << "sound at " << static_cast<double>(loud - wav.samples.begin()) / 2 / kRecordingRate << " s";
}

TEST_F(PlayTest, EachSettingButtonLeadsToTheFirstLevelOfItsSettingAndABotWinsIt) {
    // The settings button shows once the end-of-game panel has been seen.
    Preset([](engine::Prefs& prefs) { prefs.SetInt("settingButton", 1); });
    ASSERT_NO_FATAL_FAILURE(Launch());
    struct Case {
        const char* button;
        int level;
        Game::LevelSetting setting;
    };
    for (const Case& c : {Case{"NightButton", 10, Game::LevelSetting::Night},
                          Case{"WinterButton", 20, Game::LevelSetting::Winter},
                          Case{"DayButton", 0, Game::LevelSetting::Day}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Click("SettingButton"));
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Store().GetInt("levelIndex"), c.level);
        EXPECT_EQ(Controller().levelSetting, c.setting);
        // The backdrop of the setting, and only that one, is shown.
        const auto looks = World().FindComponents<Game::SettingLooks>();
        ASSERT_EQ(looks.size(), 1u);
        ASSERT_EQ(looks[0]->_looks.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(looks[0]->_looks[i]->ActiveInHierarchy(), i == static_cast<int>(c.setting))
                << looks[0]->_looks[i]->Name();
        }
        const glm::vec3 start = Player().transform().Position();
        EXPECT_FLOAT_EQ(start.x, -35.5f);
        EXPECT_FLOAT_EQ(start.y, 1.6f);

        const int won = World().GetModule<app::GameTrace>()->LevelsWon();
        BotWinsOneMore();
        ASSERT_TRUE(RunUntil([&] { return World().GetModule<app::GameTrace>()->LevelsWon() > won; }, 180))
            << "the bot did not win the level; the player is at y " << Player().transform().Position().y;
        EXPECT_EQ(Store().GetInt("levelIndex"), c.level + 1);
        EXPECT_EQ(World().GetModule<app::GameTrace>()->Deaths(), 0);
        // On to the next level, where the settings button is not covered by the win panel.
        ASSERT_TRUE(Click("NextButton"));
    }
}

// In levels 6 and 13 (stored indices 5 and 12) a crate knocks an enemy out before its zone: the
// zone's trace line lists only the enemies still standing, each of which the bot's dash then cuts.
TEST_F(PlayTest, AZoneLineListsOnlyTheEnemiesACrateLeftStanding) {
    ASSERT_NO_FATAL_FAILURE(Launch(Setup{.stored = {{"levelIndex", 5}}}));
    const app::GameTrace& watch = *World().GetModule<app::GameTrace>();
    for (int level : {5, 12}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        if (level != 5) {
            // Built from the start of the level: the finish of the one before it.
            Store().SetInt("levelIndex", level);
            Store().DeleteKey("posPlayerX");
            Store().DeleteKey("posPlayerY");
            Controller().StartLevel();
        }
        const size_t linesBefore = TraceLines("zone").size();
        size_t inGroups = 0;
        for (const Game::SlowMotionMode* zone : World().FindComponents<Game::SlowMotionMode>())
            inGroups += zone->_enemiesList.size();
        const int won = watch.LevelsWon();
        BotWinsOneMore();
        ASSERT_TRUE(RunUntil([&] { return watch.LevelsWon() > won; }, 180))
            << "the bot did not win the level";
        ASSERT_EQ(watch.Deaths(), 0) << "each zone is met once";

        const std::vector<Json> lines = TraceLines("zone");
        size_t listed = 0;
        for (size_t i = linesBefore; i < lines.size(); ++i) listed += lines[i]["enemies"].size();
        EXPECT_EQ(listed, static_cast<size_t>(Controller().EnemyCountOnLevel()))
            << "every listed enemy is cut";
        EXPECT_LT(listed, inGroups) << "a crate knocked an enemy of a group out";
    }
}

// A phone has no Escape key: the run has a pause button, and the pause panel and the start screen
// reach the sound switches, all by taps. Escape (the phone's back key) closes an open screen before
// it pauses.
TEST_F(PlayTest, ThePauseAndTheSoundSwitchesAreReachedByTapsAndTheBackKeyClosesScreensFirst) {
    ASSERT_NO_FATAL_FAILURE(Launch(Setup{.stored = {{"money", 500}}}));
    AppCore::ITimeManager& time = *AppCore::TimeManager::Instance();
    Game::UIManager& ui = *Controller().UI();
    const int music = Store().GetInt("music", 0);
    const int sound = Store().GetInt("audio", 1);

    ASSERT_TRUE(Click("AudioButton")) << "no sound button on the start screen";
    ASSERT_TRUE(Shown(ui._audioSettingPanel));
    ASSERT_TRUE(Click("MusicToggle"));
    EXPECT_NE(Store().GetInt("music", 0), music);
    game_->TogglePause();
    EXPECT_FALSE(Shown(ui._audioSettingPanel));
    EXPECT_FALSE(time.IsPaused());

    // The arrows over the store and dojo buttons open them and start no run.
    for (const char* arrow : {"ShopArrow", "DojoArrow"}) {
        SCOPED_TRACE(arrow);
        auto* interface = World().GetModule<engine::UiSystem>();
        const std::optional<glm::vec2> at = interface->FindElementCenter(arrow);
        ASSERT_TRUE(at.has_value()) << "the arrow is not shown";
        World().GetModule<engine::Input>()->Click(*at);
        RunFor(0.1);
        EXPECT_TRUE(Shown(ui._shopPanel) || Shown(ui._basePanel));
        EXPECT_EQ(Controller().GameState(), GameState::Gameplay) << "the tap went through to the run";
        game_->TogglePause();
        EXPECT_FALSE(Shown(ui._shopPanel) || Shown(ui._basePanel)) << "Escape did not go back";
        EXPECT_FALSE(time.IsPaused());
    }

    ASSERT_TRUE(Click("TapToContinue"));
    ASSERT_EQ(Controller().GameState(), GameState::Play);
    ASSERT_TRUE(Click("PauseButton"));
    EXPECT_TRUE(time.IsPaused());
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    ASSERT_TRUE(Click("AudioButton")) << "no sound button on the pause panel";
    ASSERT_TRUE(Click("SoundToggle"));
    EXPECT_NE(Store().GetInt("audio", 1), sound);
    ASSERT_TRUE(Click("CloseButton"));
    EXPECT_FALSE(Shown(ui._audioSettingPanel));
    EXPECT_TRUE(time.IsPaused());
    ASSERT_TRUE(Click("ResumeButton"));
    EXPECT_FALSE(time.IsPaused());
    EXPECT_FLOAT_EQ(TimeScale(), 1);
}

// The last level's win is stored: closed on that win panel, the game shows the end-of-game panel
// (and so unlocks the settings) on its next start. Going on from the panel shows no interstitial
// over it.
TEST_F(PlayTest, TheLastLevelsWinOutlivesARestartAndNoAdvertCoversTheEndOfGamePanel) {
    ASSERT_NO_FATAL_FAILURE(Launch(Setup{.autoplay = 1, .stored = {{"levelIndex", 29}}}));
    ASSERT_TRUE(RunUntil([this] { return game_->Done(); }, 180)) << "the bot did not win the last level";
    Store().Flush();
    const Json restarted = test_support::StoredAfterRestart(DataDir(), scratch_.Path() / "restarted");
    ASSERT_TRUE(restarted.is_object()) << "the restarted game did not run";
    EXPECT_EQ(restarted["campaignWon"], 1);
    EXPECT_EQ(restarted["settingButton"], 1) << "the next start showed no end-of-game panel";

    ASSERT_TRUE(Click("NextButton"));
    EXPECT_TRUE(Shown(Controller().UI()->_endGamePanel));
    EXPECT_TRUE(TraceLines("ad", "call", "showInterstitial").empty()) << "an advert covers the panel";
    ASSERT_TRUE(Click("EndGameButton"));
    EXPECT_EQ(Store().GetInt("campaignWon"), 0);
}

TEST_F(PlayTest, ASkippedLevelPutsThePlayerOnTheGroundAndTheNextLevelStartsStanding) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(PassTheTutorial());
    // No stroke in the next zone: the first shuriken kills, and the lose panel offers the skip.
    ASSERT_TRUE(RunUntil([this] { return completed_.has_value(); }, 30)) << "the player did not die";
    ASSERT_TRUE(Click("SkipButton"));
    ASSERT_TRUE(RunUntil([this] { return Store().GetInt("levelIndex") == 1; }, 10))
        << "the skip did not win the level";
    const float finishX = World().FindWithTag("Finish")->transform().Position().x;
    const glm::vec3 landed = Player().transform().Position();
    EXPECT_FLOAT_EQ(landed.x, finishX + 1);
    const float ground = World().FindWithTag("Finish")->transform().Position().y - 1.5f;
    EXPECT_NEAR(landed.y, ground, 1e-4) << "the skip puts the player on the ground";
    EXPECT_FLOAT_EQ(Store().GetFloat("posPlayerY"), landed.y);

    ASSERT_TRUE(Click("NextButton"));
    EXPECT_NEAR(Player().transform().Position().y, ground, 1e-4);
    ASSERT_TRUE(Click("TapToContinue"));
    RunFor(0.5);
    const glm::vec3 running = Player().transform().Position();
    EXPECT_GT(running.x, landed.x + 1) << "the player runs on from where it landed";
    EXPECT_NEAR(running.y, ground, 0.05) << "the player runs on the ground, neither in it nor falling";
    EXPECT_TRUE(Controller().Player()->GetComponent<Game::PlayerController>()->IsGrounded());
}

}  // namespace

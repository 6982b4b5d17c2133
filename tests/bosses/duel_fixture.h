#pragma once
// A boss level played headless through the same GameApp the executable runs, on a fresh data
// folder. Set-up builds the wanted boss level as the game leaves it after the level before it
// was won (stored index and checkpoint); from then on the tests act only through the pointer:
// the tap prompt, swipes drawn across the screen, the restart button.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/bot.h"
#include "app/game_app.h"
#include "app/game_trace.h"
#include "bosses/direction.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "gameplay/game_controller.h"
#include "tests/support/files.h"
#include "tests/support/frames.h"
#include "tests/support/game_run.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "ui/ui_manager.h"

namespace duel_test {

using test_support::kFrame;
using Json = nlohmann::json;

/// A unit vector on the level plane for each asked direction (a diagonal at 45 degrees).
inline glm::vec3 Along(Game::Direction d) {
    const float s = 0.70710678f;
    switch (d) {
        case Game::Direction::LeftDownDir:
            return {-s, -s, 0};
        case Game::Direction::RightDownDir:
            return {s, -s, 0};
        case Game::Direction::LeftUpDir:
            return {-s, s, 0};
        case Game::Direction::RightUpDir:
            return {s, s, 0};
        case Game::Direction::Right:
            return {1, 0, 0};
        case Game::Direction::Left:
            return {-1, 0, 0};
        case Game::Direction::Up:
            return {0, 1, 0};
        case Game::Direction::Down:
            return {0, -1, 0};
        case Game::Direction::Other:
            break;
    }
    return {0, 0, 0};
}

/// A direction that is surely wrong for `asked`: the opposite way.
inline Game::Direction Opposite(Game::Direction d) {
    using D = Game::Direction;
    switch (d) {
        case D::LeftDownDir:
            return D::RightUpDir;
        case D::RightDownDir:
            return D::LeftUpDir;
        case D::LeftUpDir:
            return D::RightDownDir;
        case D::RightUpDir:
            return D::LeftDownDir;
        case D::Right:
            return D::Left;
        case D::Left:
            return D::Right;
        case D::Up:
            return D::Down;
        case D::Down:
            return D::Up;
        case D::Other:
            break;
    }
    return D::Right;
}

class DuelTest : public testing::Test {
protected:
    void TearDown() override {
        const std::vector<std::string> errors = log_.Texts(engine::LogLevel::Error);
        EXPECT_TRUE(errors.empty()) << errors.size() << " errors logged, the first: " << errors.front();
    }

    /// Starts the game on the fresh data folder and runs it until the game scene is there (its
    /// first level built); with `autoplay`, the bot plays that many levels.
    void Launch(std::optional<int> autoplay = std::nullopt) {
        app::Options options;
        options.headless = true;
        options.offline = true;
        options.frameSeconds = kFrame;
        options.dataDir = (scratch_.Path() / "data").string();
        options.tracePath = tracePath_.string();
        options.autoplay = autoplay;
        game_ = std::make_unique<app::GameApp>(options);
        std::string error;
        ASSERT_TRUE(game_->Start(error)) << error;
        ASSERT_TRUE(RunUntil([] { return Game::GameController::Instance() != nullptr; }, 10))
            << "the game scene did not load";
    }

    /// Starts the game and builds level `index` as it is built after the level before it was
    /// won: the stored index, and the checkpoint where the previous level's finish stands.
    void LaunchAt(int index, std::optional<int> autoplay = std::nullopt) {
        ASSERT_NO_FATAL_FAILURE(Launch(autoplay));
        const glm::vec2 finish = PreviousFinish(index);
        Store().SetInt("levelIndex", index);
        Store().SetFloat("posPlayerX", finish.x - 1);
        Store().SetFloat("posPlayerY", finish.y + 0.1f);
        Controller().StartLevel();
        RunFor(2 * kFrame);
    }

    /// The finish of the template before `index` in the game scene's level list.
    glm::vec2 PreviousFinish(int index) {
        const engine::Object* level = Controller()._levelList.at(static_cast<size_t>(index - 1)).Get();
        EXPECT_NE(level, nullptr);
        for (const engine::Object* o : level->Children()) {
            if (o->CompareTag("Finish")) return glm::vec2(o->transform().Position());
        }
        ADD_FAILURE() << "the level before " << index << " has no finish";
        return glm::vec2(0);
    }

    engine::World& World() { return game_->world(); }
    Game::GameController& Controller() { return *Game::GameController::Instance(); }
    engine::Object& Player() { return *Controller().Player(); }
    engine::Prefs& Store() { return engine::PrefsModule::Store(); }
    double Now() { return World().time().RealTime(); }
    double ScaledNow() { return World().time().ScaledTime(); }
    float TimeScale() { return World().time().TimeScale(); }
    bool Shown(const engine::Ref<engine::Object>& panel) { return panel && panel->ActiveInHierarchy(); }
    bool Lost() {
        return Controller().GameState() == Game::GameState::Complete && Shown(Controller().UI()->_losePanel);
    }
    bool Won() {
        return Controller().GameState() == Game::GameState::Complete && Shown(Controller().UI()->_winPanel);
    }

    /// Steps frames until `done` holds, at most `seconds` of real time; whether it holds.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return test_support::RunUntil(*game_, done, seconds);
    }
    void RunFor(double seconds) { test_support::RunFor(*game_, seconds); }

    /// Clicks the interface button `name` once it is offered (at most 5 s of real time).
    bool Click(std::string_view name) { return test_support::ClickWhenOffered(*game_, name); }

    /// A swipe of `length` world units in `direction` starting at the world point `from`,
    /// projected through the main camera once: down, a move per frame, up.
    void Swipe(const glm::vec3& from, Game::Direction direction, float length = 4.5f) {
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const glm::vec2 a(camera->WorldToScreenPoint(from));
        const glm::vec2 b(camera->WorldToScreenPoint(from + Along(direction) * length));
        const std::vector<glm::vec2> steps = app::StrokeSteps({a, b}, 0.35f * app::PixelsPerUnitAt(from));
        test_support::DrawStroke(*game_, steps);
    }

    /// Trace lines of `kind`.
    std::vector<Json> TraceLines(std::string_view kind) {
        std::fflush(nullptr);
        std::vector<Json> lines;
        for (Json& line : test_support::ReadJsonLines(tracePath_)) {
            if (line["kind"] == kind) lines.push_back(std::move(line));
        }
        return lines;
    }

    const test_support::ScratchDir scratch_;
    const std::filesystem::path tracePath_ = scratch_.Path() / "trace.jsonl";
    test_support::LogCapture log_;
    std::unique_ptr<app::GameApp> game_;
};

}  // namespace duel_test

// The player stays fully in frame: the bot plays every level of the game on portrait screens
// of 9:16 (the window's size) and 9:19.5 (a tall phone), and on every frame of every run the
// ninja's whole body, seen through the main camera, lies inside the screen with a margin to
// spare. At each cut of a chain (seen as the first frame of its hit-stop, when time stands
// still on the dash) the body stands well inside, so the blow and the halves around it are seen
// whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/bot.h"
#include "app/game_app.h"
#include "app/game_trace.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/camera.h"
#include "gameplay/game_controller.h"
#include "gameplay/player_controller.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

using test_support::kFrame;

// Pixels of the screen's edge the body keeps clear of, and the part of the width it keeps
// clear of at a cut.
constexpr float kMarginPixels = 8;
constexpr float kCutMargin = 0.15f;

struct Shape {
    int width, height;
};

// The screen rectangle (pixels) covered by the player's body collider: its box in the level
// plane, widened by the radius, every corner projected through the main camera.
struct Span {
    glm::vec2 low{1e9f}, high{-1e9f};
};

Span BodyOnScreen(const engine::Object& player) {
    const auto* body = player.GetComponent<engine::CapsuleCollider>();
    const engine::Camera* camera = engine::Camera::Main();
    Span span;
    if (!body || !camera) return span;
    const glm::vec3 centre = player.transform().TransformPoint(body->Center());
    const float r = body->Radius(), half = body->Height() / 2;
    for (const glm::vec3 corner :
         {glm::vec3(-r, -half, 0), glm::vec3(r, -half, 0), glm::vec3(-r, half, 0), glm::vec3(r, half, 0)}) {
        const glm::vec2 p(camera->WorldToScreenPoint(centre + corner));
        span.low = glm::min(span.low, p);
        span.high = glm::max(span.high, p);
    }
    return span;
}

class Framing : public testing::TestWithParam<Shape> {};

TEST_P(Framing, ThePlayerStaysFullyInFrameOnEveryLevel) {
    const int kWidth = GetParam().width, kHeight = GetParam().height;
    test_support::LogCapture log;
    const test_support::ScratchDir scratch;
    app::Options options;
    options.headless = true;
    options.offline = true;
    options.frameSeconds = kFrame;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    options.dataDir = (scratch.Path() / "data").string();
    app::GameApp game(options);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    engine::World& world = game.world();
    for (int frame = 0; !Game::GameController::Instance(); ++frame) {
        ASSERT_LT(frame, test_support::FramesIn(10)) << "the game scene did not load";
        game.Step(kFrame);
    }
    Game::GameController& controller = *Game::GameController::Instance();
    const int levels = static_cast<int>(controller._levelList.size());
    ASSERT_GT(levels, 0);
    const auto& bot = world.AddModule<app::Bot>(world, *world.GetModule<app::GameTrace>(), levels);

    int worstLevel = -1, worstCutLevel = -1, cuts = 0;
    float worstClearance = 1e9f, worstCutClearance = 1e9f;
    glm::vec3 worstAt(0);
    bool wasStill = false;
    const auto* ninja = controller.Player()->GetComponent<Game::PlayerController>();
    ASSERT_NE(ninja, nullptr);
    for (int frame = 0; !bot.Done(); ++frame) {
        ASSERT_LT(frame, test_support::FramesIn(240.0f * levels)) << "the bot did not win every level";
        game.Step(kFrame);
        const bool still = world.time().DeltaTime() == 0;
        const bool cut = still && !wasStill && ninja->OnAttackPath();
        wasStill = still;
        if (controller.GameState() != Game::GameState::Play) continue;
        const Span span = BodyOnScreen(*controller.Player());
        const float clearance =
            std::min({span.low.x, span.low.y, kWidth - span.high.x, kHeight - span.high.y});
        if (clearance < worstClearance) {
            worstClearance = clearance;
            worstLevel = engine::PrefsModule::Store().GetInt("levelIndex");
            worstAt = controller.Player()->transform().Position();
        }
        if (!cut) continue;
        ++cuts;
        const float sideClearance = std::min(span.low.x, kWidth - span.high.x) / kWidth;
        if (sideClearance < worstCutClearance) {
            worstCutClearance = sideClearance;
            worstCutLevel = engine::PrefsModule::Store().GetInt("levelIndex");
        }
    }
    EXPECT_GE(worstClearance, kMarginPixels)
        << "level " << worstLevel << ": the body comes within " << worstClearance << " px of the edge at x "
        << worstAt.x << ", y " << worstAt.y;
    EXPECT_GT(cuts, 100) << "the chains' cuts were seen";
    EXPECT_GE(worstCutClearance, kCutMargin) << "level " << worstCutLevel << ": a cut lands "
                                             << worstCutClearance * 100 << " % of the width from the edge";
}

INSTANTIATE_TEST_SUITE_P(PortraitShapes, Framing, testing::Values(Shape{540, 960}, Shape{540, 1170}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

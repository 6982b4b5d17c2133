// The player stays fully in frame: the bot plays every level of the game on a 540 × 960
// portrait screen (the window's size), and on every frame of every run the ninja's whole body,
// seen through the main camera, lies inside the screen with a margin to spare.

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
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

using test_support::kFrame;

constexpr int kWidth = 540, kHeight = 960;
// Pixels of the screen's edge the body keeps clear of.
constexpr float kMarginPixels = 8;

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

TEST(Framing, ThePlayerStaysFullyInFrameOnEveryLevelAt540By960) {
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

    int worstLevel = -1;
    float worstClearance = 1e9f;
    glm::vec3 worstAt(0);
    for (int frame = 0; !bot.Done(); ++frame) {
        ASSERT_LT(frame, test_support::FramesIn(240.0f * levels)) << "the bot did not win every level";
        game.Step(kFrame);
        if (controller.GameState() != Game::GameState::Play) continue;
        const Span span = BodyOnScreen(*controller.Player());
        const float clearance =
            std::min({span.low.x, span.low.y, kWidth - span.high.x, kHeight - span.high.y});
        if (clearance < worstClearance) {
            worstClearance = clearance;
            worstLevel = engine::PrefsModule::Store().GetInt("levelIndex");
            worstAt = controller.Player()->transform().Position();
        }
    }
    EXPECT_GE(worstClearance, kMarginPixels)
        << "level " << worstLevel << ": the body comes within " << worstClearance << " px of the edge at x "
        << worstAt.x << ", y " << worstAt.y;
}

}  // namespace

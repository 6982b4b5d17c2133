// The follow camera and the sword trail's colours.

#include <tuple>

#include "engine/render/camera.h"
#include "engine/render/trail.h"
#include "gameplay/camera_controller.h"
#include "player_test_support.h"

namespace Game::test {
namespace {

class CameraTest : public PlayerTest {
protected:
    /// The camera template placed at `position`; its controller wakes at once.
    CameraController& PlaceCamera(glm::vec3 position) {
        engine::Object& camera = Place("Prefabs/MainCamera", position);
        game->_mainCamera = &camera;
        return *camera.GetComponent<CameraController>();
    }
    glm::vec3 CameraPosition() const { return game->MainCamera()->transform().Position(); }
};

TEST_F(CameraTest, TheCameraEasesTowardsItsOffsetFromThePlayer) {
    player->transform().SetPosition({0, 0, 0});
    CameraController& camera = PlaceCamera({1, 2, -20});
    // The scene placement relative to the player, plus (offsetX, offsetY).
    EXPECT_EQ(camera._offset, glm::vec3(1 + 4, 2 + 7, -20));
    EXPECT_EQ(CameraPosition(), camera._offset);

    Step();  // the level build puts the player at the start; the camera starts there too
    const glm::vec3 start = CameraPosition();
    const glm::vec3 target = kStart + camera._offset;
    ASSERT_EQ(Position(), kStart);
    // Each frame covers a tenth of the way left: the lag shrinks by 0.9 per frame, not per second.
    float lag = glm::length(target - start);
    for (int frame = 1; frame <= 20; ++frame) {
        Step();
        lag *= 0.9f;
        ASSERT_NEAR(glm::length(target - CameraPosition()), lag, 1e-3f * (1 + lag)) << "frame " << frame;
    }

    camera.ChangeOffset(5, 0);
    Step(120);
    EXPECT_LT(glm::length(CameraPosition() - (target + glm::vec3(5, 0, 0))), 1e-3f);
}

TEST_F(CameraTest, TheCameraFollowsTheRunningPlayer) {
    FlatGround();
    CameraController& camera = PlaceCamera(kStart + glm::vec3(0, 0, -20));
    BeginRun();
    StepSeconds(2);
    const glm::vec3 behind = Position() + camera._offset - CameraPosition();
    // Running at a steady speed, the camera trails by the distance of nine frames' travel.
    EXPECT_NEAR(behind.x, controller->_speed * kFrame * 9, 0.1f);
    EXPECT_NEAR(behind.y, 0, 0.05f);
}

TEST_F(CameraTest, AShakeJoltsTheCameraBrieflyAndLeavesItsPathAsItWas) {
    player->transform().SetPosition({0, 0, 0});
    CameraController& camera = PlaceCamera({0, 2, -20});
    Step(200);
    const glm::vec3 resting = CameraPosition();

    camera.Shake(0.3f, 0.4f);
    float largest = 0;
    for (int frame = 0; frame < test_support::FramesIn(0.4f); ++frame) {
        Step();
        const glm::vec3 off = CameraPosition() - resting;
        EXPECT_EQ(off.z, 0) << "the shake stays in the screen plane";
        EXPECT_LE(glm::length(off), 0.3f * std::sqrt(2.0f) + 1e-4f);
        largest = std::max(largest, glm::length(off));
    }
    EXPECT_GT(largest, 0.1f) << "the shake is felt";
    Step(2);
    EXPECT_LT(glm::length(CameraPosition() - resting), 1e-4f) << "the camera is back on its path";
}

// (value, first key, second key) of the trail gradient; alpha stays as the renderer had it.
class TrailColorTest : public PlayerTest,
                       public ::testing::WithParamInterface<std::tuple<int, glm::vec3, glm::vec3>> {};

TEST_P(TrailColorTest, EachColourPaintsBothTrailsAndKeepsTheirAlpha) {
    const auto& [value, first, second] = GetParam();
    SwordsTrail& trail = *controller->SwordsTrail();
    trail.SetTrailColor(static_cast<TraliColor>(value));
    EXPECT_EQ(static_cast<int>(trail.TrailColor()), value);
    for (const auto& renderer : trail._trails) {
        const float startAlpha = renderer->StartColor().a;
        EXPECT_EQ(glm::vec3(renderer->StartColor()), first);
        EXPECT_EQ(glm::vec3(renderer->EndColor()), second);
        EXPECT_EQ(renderer->EndColor().a, 0) << "the tail fades out as set up";
        EXPECT_GT(startAlpha, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Colours, TrailColorTest,
    ::testing::Values(std::tuple{0, glm::vec3(0, 0.6912f, 1), glm::vec3(0.3647f, 1, 0.9815f)},
                      std::tuple{2, glm::vec3(1, 0, 0), glm::vec3(1, 0.322f, 0)},
                      std::tuple{7, glm::vec3(0, 0, 0), glm::vec3(0.4716f, 0.4716f, 0.4716f)}));

TEST_F(PlayerTest, TheStoredTrailColourIsWornAndAnUnknownValueChangesNothing) {
    prefs.SetInt("TrailIndex", 4);  // Pink
    Step();
    SwordsTrail& trail = *controller->SwordsTrail();
    EXPECT_EQ(trail.TrailColor(), TraliColor::Pink);
    const engine::TrailRenderer& renderer = *trail._trails[0];
    EXPECT_EQ(glm::vec3(renderer.StartColor()), glm::vec3(1, 0, 0.767f));

    trail.SetTrailColor(static_cast<TraliColor>(8));
    EXPECT_EQ(static_cast<int>(trail.TrailColor()), 8) << "stored";
    EXPECT_EQ(glm::vec3(renderer.StartColor()), glm::vec3(1, 0, 0.767f)) << "colours untouched";
}

TEST_F(PlayerTest, EnableTrailsSwitchesTheTrailObjects) {
    SwordsTrail& trail = *controller->SwordsTrail();
    for (bool on : {true, false, true}) {
        trail.EnableTrails(on);
        for (const auto& renderer : trail._trails) EXPECT_EQ(renderer->object().ActiveSelf(), on);
    }
}

}  // namespace
}  // namespace Game::test

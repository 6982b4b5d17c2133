// The player's run, its markers, its death and its reset, through the game controller's level
// flow on a headless world.

#include <gmock/gmock.h>

#include <cmath>

#include "core/time_manager.h"
#include "engine/render/particles.h"
#include "engine/render/trail.h"
#include "gameplay/camera_controller.h"
#include "gameplay/check_point.h"
#include "player_test_support.h"

namespace Game::test {
namespace {

using ::testing::ElementsAre;

// Each test lays out ground and markers, lets BeginRun build the level and start the run, then
// steps simulated time and compares position, velocity, game state or haptics with what the layout
// implies. The layout comes before BeginRun because its first frame places the player at the start
// point. The slope test runs once per angle, while the others use PlayerTest directly. Many waits
// come in pairs, one ending before an event and one after it, so they depend on the distances and
// on the player's speed.
class PlayerRunTest : public PlayerTest, public ::testing::WithParamInterface<float> {
protected:
    /// Ground through the start point rising at `degrees` (negative: falling) to the right.
    void SlopedGround(float degrees) {
        const float a = glm::radians(degrees);
        const glm::vec3 normal{-std::sin(a), std::cos(a), 0};
        const glm::vec3 onTop{kStart.x, kGroundTop, 0};
        // The centre lies half the box's height below the surface along the normal, so the top
        // passes through the point under the start at any angle. At 20 degrees the normal is about
        // (-0.34, 0.94), which puts the centre about 0.17 to the right of that point and 0.47
        // below it.
        Box("Slope", "Ground", onTop - normal * 0.5f, {80, 1, 6}, false, degrees);
    }
};

TEST_P(PlayerRunTest, RunsAlongTheSlopeUnderItsFeetAtItsSpeed) {
    const float degrees = GetParam();
    SlopedGround(degrees);
    BeginRun();
    StepSeconds(0.5f);  // lands and gets going
    ASSERT_TRUE(controller->IsGrounded());
    const glm::vec3 from = Position();
    StepSeconds(1);
    const glm::vec3 moved = Position() - from;

    // Rise over run must match the slope: about 0.36 at 20 degrees and -0.27 at -15.
    EXPECT_NEAR(moved.y / moved.x, std::tan(glm::radians(degrees)), 0.02)
        << "moved " << moved.x << ", " << moved.y;
    // The move took one second, so its length is the speed. It is measured along the slope, not
    // along x, so hills neither slow the player nor speed it up.
    EXPECT_NEAR(glm::length(moved), controller->_speed, 0.2f);
    EXPECT_NEAR(moved.z, 0, 1e-3);
    EXPECT_FLOAT_EQ(controller->VerticalVelocity(), 0) << "no gravity gathers on the ground";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Slopes, PlayerRunTest, ::testing::Values(0.0f, 20.0f, -15.0f));

TEST_F(PlayerTest, FallsUnderGravityUntilItLands) {
    // The top of this box is at kGroundTop - 3 = -1.5, so the player starts 3.1 units above it.
    Box("Ground", "Ground", {-20, kGroundTop - 3.5f, 0}, {80, 1, 6}, false);
    BeginRun();
    StepSeconds(0.3f);
    EXPECT_FALSE(controller->IsGrounded());
    // Below -2 after 0.3 s takes a mean pull of more than 6.7 units per second squared. The
    // controller's own figure and the body's velocity are both checked, since the first has to
    // reach the second.
    EXPECT_LT(controller->VerticalVelocity(), -2.0f);
    EXPECT_LT(Body().Velocity().y, -2.0f);
    StepSeconds(1);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Position().y, kGroundTop - 3, 0.05f);
}

TEST_F(PlayerTest, EachDirectionTriggerReversesTheRunAndTurnsTheModel) {
    FlatGround();
    // The player starts at x = -35.5, so it runs about 3.5 units right to this trigger, then about
    // 13 units left, past its start, to the second one.
    Place("Prefabs/DirectionTrigger", {-32, kGroundTop, 0});
    Place("Prefabs/DirectionTrigger", {-45, kGroundTop, 0});
    BeginRun();
    EXPECT_NEAR(ModelForward().x, 1, 1e-3);

    StepSeconds(0.6f);
    ASSERT_FALSE(controller->IsRightDirection()) << "at x = " << Position().x;
    // The sign gives the direction; the factor 0.9 leaves room for small losses of speed.
    EXPECT_LT(Body().Velocity().x, -controller->_speed * 0.9f);
    const float turnedAtX = Position().x;
    StepSeconds(0.5f);
    EXPECT_NEAR(ModelForward().x, -1, 0.02f) << "the model turns in 0.5 s";
    EXPECT_LT(Position().x, turnedAtX);

    // The second trigger brings back the direction the player had before.
    StepSeconds(1.2f);
    EXPECT_TRUE(controller->IsRightDirection()) << "at x = " << Position().x;
    StepSeconds(0.6f);
    EXPECT_GT(Body().Velocity().x, controller->_speed * 0.9f);
    EXPECT_NEAR(ModelForward().x, 1, 0.02f);
}

TEST_F(PlayerTest, TheFinishWinsTheRun) {
    FlatGround();
    Place("Prefabs/Finish", {-31, kGroundTop, 0});
    BeginRun();
    StepSeconds(0.4f);
    // The finish is 4.5 units from the start, so at 0.4 s the player must still be on its way.
    // This shows that the win comes from reaching it.
    EXPECT_EQ(game->GameState(), GameState::Play);

    StepSeconds(0.6f);
    EXPECT_EQ(game->GameState(), GameState::Complete);
    EXPECT_TRUE(log.Has("Win"));
    EXPECT_THAT(Haptics(), ElementsAre("Medium"));
    EXPECT_TRUE(controller->IsKinematic()) << "the finished run freezes the player";
}

TEST_F(PlayerTest, ACheckPointBecomesTheRestartPointAndLightsItsFires) {
    FlatGround();
    engine::Object& marker = Place("Prefabs/CheckPoint", {-31, kGroundTop, 0});
    auto* checkPoint = marker.GetComponent<::CheckPoint>();
    BeginRun();
    Step();
    // The player has not reached the marker yet, so these two checks fix the state before it:
    // fires out, restart point at the level start.
    EXPECT_FALSE(checkPoint->fire1->IsPlaying());
    EXPECT_EQ(game->CheckPointPos(), kStart);

    StepSeconds(1);
    // The restart point is the position of the marker's _checkPoint object, not that of the marker
    // itself.
    EXPECT_EQ(game->CheckPointPos(), checkPoint->_checkPoint->transform().Position());
    EXPECT_TRUE(checkPoint->fire1->IsPlaying());
    EXPECT_TRUE(checkPoint->fire2->IsPlaying());
    EXPECT_THAT(Haptics(), ElementsAre("Light"));
    EXPECT_FLOAT_EQ(prefs.GetFloat("posPlayerX"), kStart.x) << "the stored checkpoint stays the level start";
    EXPECT_EQ(game->GameState(), GameState::Play);

    // A restart after a loss keeps the fires; the next level build puts them out.
    game->GameOver(false);
    game->ResetLevel();
    Step();
    EXPECT_EQ(Position(), checkPoint->_checkPoint->transform().Position());
    EXPECT_TRUE(checkPoint->fire1->IsPlaying());
    // Raised by hand in place of a level build. No frame follows, so the marker has to put its
    // fires out inside the call.
    game->OnGameStart.Raise();
    EXPECT_FALSE(checkPoint->fire1->IsPlaying());
    EXPECT_FALSE(checkPoint->fire2->IsPlaying());
}

TEST_F(PlayerTest, ABulletDeathLosesAtOnceAndThrowsTheRagdollLeft) {
    FlatGround();
    BeginRun();
    StepSeconds(0.5f);
    engine::Object* ragdollRoot = player->FindChild("RagdollRoot");
    const glm::vec3 ragdollStart = ragdollRoot->transform().Position();

    // No frame runs between this call and the next checks, so the loss, the swap of model for
    // ragdoll and the impact must all happen inside it.
    controller->PlayerDeathFromShurilken();
    EXPECT_EQ(game->GameState(), GameState::Complete);
    EXPECT_TRUE(controller->_playerCollider->IsTrigger());
    EXPECT_FALSE(player->FindChild("Model")->ActiveSelf());
    EXPECT_TRUE(player->FindChild("Ragdoll")->ActiveInHierarchy());
    EXPECT_THAT(Haptics(), ElementsAre("Heavy"));

    StepSeconds(0.3f);
    // The player was running right, so 0.8 units to the left within 0.3 s can only come from the
    // throw.
    EXPECT_LT(ragdollRoot->transform().Position().x, ragdollStart.x - 0.8f);
}

// Stands in for the winter boss's shuriken, which runs the delayed death on itself.
class DeathCaller : public engine::Component {};

TEST_F(PlayerTest, TheDelayedDeathLosesAfterHalfASecondAndMovesTheCamera) {
    FlatGround();
    engine::Object& camera = Place("Prefabs/MainCamera", kStart + glm::vec3(0, 0, -20));
    // The fixture sets no camera, so this test hands the controller one.
    game->_mainCamera = &camera;
    auto& follow = *camera.GetComponent<CameraController>();
    BeginRun();
    // A copy, because the death changes the camera's own offset.
    const glm::vec3 offset = follow._offset;
    AppCore::TimeManager::Instance()->SetTimescale(0.4f);
    auto& caller = world.CreateObject("Shuriken").AddComponent<DeathCaller>();
    caller.StartRoutine(controller->PlayerDeath(false));

    // Dividing by the timescale turns game seconds into stepped ones. The two waits end at 0.45
    // and 0.55 game seconds, on either side of the half second, which shows that the delay follows
    // slowed time.
    StepSeconds(0.45f / 0.4f);
    EXPECT_EQ(game->GameState(), GameState::Play);
    StepSeconds(0.1f / 0.4f);
    EXPECT_EQ(game->GameState(), GameState::Complete);
    EXPECT_EQ(follow._offset, offset + glm::vec3(5, 0, 0));
}

TEST_F(PlayerTest, ResetPlayerRestoresACleanState) {
    FlatGround();
    BeginRun();
    StepSeconds(0.5f);
    engine::Object* ragdollRoot = player->FindChild("RagdollRoot");
    // Local, because the run moves the whole player and a world position could not be compared
    // after the reset.
    const glm::vec3 bonePosition = ragdollRoot->transform().LocalPosition();
    // Trails on, ragdoll thrown: this gives the reset something to undo for the checks below.
    controller->SwordsTrail()->EnableTrails(true);
    controller->PlayerDeathFromShurilken();
    StepSeconds(0.5f);
    // Without this, the equality after the reset could hold for a bone that never moved.
    ASSERT_GT(glm::length(ragdollRoot->transform().LocalPosition() - bonePosition), 0.5f);

    controller->ResetPlayer();
    EXPECT_FALSE(player->FindChild("Ragdoll")->ActiveSelf());
    EXPECT_EQ(ragdollRoot->transform().LocalPosition(), bonePosition);
    // glm's constructor takes w first, so this is no rotation.
    EXPECT_EQ(ragdollRoot->transform().LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(controller->_playerRagdollRb[0]->Velocity(), glm::vec3(0));
    EXPECT_TRUE(player->FindChild("Model")->ActiveSelf());
    EXPECT_FALSE(player->FindChild("TrailTip")->ActiveSelf());
    EXPECT_FALSE(player->FindChild("TrailMid")->ActiveSelf());
    EXPECT_FALSE(controller->_playerCollider->IsTrigger());
    EXPECT_TRUE(controller->IsKinematic());
    EXPECT_TRUE(controller->IsRightDirection());
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_FLOAT_EQ(controller->VerticalVelocity(), 0);
    EXPECT_TRUE(player->ActiveInHierarchy());

    // The restart runs like the first attempt.
    game->ResetLevel();
    Step();
    EXPECT_EQ(Position(), kStart);
    game->RunStart();
    StepSeconds(1);
    EXPECT_NEAR(Body().Velocity().x, controller->_speed, 0.1f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(PlayerTest, ARestartAfterFacingLeftTurnsTheModelBackRight) {
    FlatGround();
    BeginRun();
    controller->SetIsRightDirection(false);
    StepSeconds(0.6f);
    ASSERT_NEAR(ModelForward().x, -1, 0.02f);

    controller->ResetPlayer();
    // The direction is right again, but the model still faces left and turns over the next frames,
    // without RunStart. The wait of 0.55 s just covers the half-second turn.
    EXPECT_NEAR(ModelForward().x, -1, 1e-3) << "the reset shows the way the player faced";
    StepSeconds(0.55f);
    EXPECT_NEAR(ModelForward().x, 1, 0.02f);
}

}  // namespace
}  // namespace Game::test

/*
 * Runs the transform tween helpers on one box and compares position, rotation and scale with
 * values worked out by hand. The base fixture owns the tween engine, and Step advances it
 * directly. The world here only supplies objects and is never stepped, so elapsed time is exactly
 * the sum of the Step arguments.
 */
#include "engine/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include "engine/object/world.h"
#include "tween_fixture.h"

namespace engine {
namespace {

class TransformTweens : public testing::TweenFixture {
protected:
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // dropped. A result of 1 means the two orientations match.
    static float Alignment(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)); }

    World world;
    Object& box = world.CreateObject("box");
    Transform& transform = box.transform();
};

TEST_F(TransformTweens, MoveUsesWorldPositionAndLocalMoveTheParentsSpace) {
    Object& parent = world.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    box.SetParent(&parent, false);
    TweenMove(tweens, transform, {12, 2, 0}, 1);
    Step(1);
    EXPECT_EQ(transform.Position(), glm::vec3(12, 2, 0));
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(2, 2, 0));
    // The parent stands at x = 10, so a local target of 1 must come out as world x = 11.
    TweenLocalMove(tweens, transform, {1, 0, 0}, 1);
    TweenScale(tweens, transform, {2, 2, 2}, 1);
    Step(1);
    EXPECT_EQ(transform.Position(), glm::vec3(11, 0, 0));
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2));
}

TEST_F(TransformTweens, MoveXAndMoveYRunTogether) {
    transform.SetPosition({0, 0, 5});
    TweenMoveX(tweens, transform, 3, 1);
    TweenMoveY(tweens, transform, 4, 2);
    Step(1);
    EXPECT_FLOAT_EQ(transform.Position().x, 3);
    Step(1);
    EXPECT_EQ(transform.Position(), glm::vec3(3, 4, 5));
}

TEST_F(TransformTweens, RotateInterpolatesTheAnglesSoAFullTurnSpins) {
    TweenRotate(tweens, transform, {0, 360, 0}, 1).SetEase(Ease::Linear);
    Step(0.25f);
    // A quarter of 360 degrees is 90. Blending quaternions instead would see equal start and end
    // rotations and never turn.
    EXPECT_NEAR(Alignment(transform.Rotation(), Transform::EulerToQuat({0, 90, 0})), 1, 1e-5f);
    Step(0.25f);
    EXPECT_NEAR(Alignment(transform.Rotation(), Transform::EulerToQuat({0, 180, 0})), 1, 1e-5f);
    Step(0.5f);
    EXPECT_NEAR(Alignment(transform.Rotation(), glm::quat(1, 0, 0, 0)), 1, 1e-5f);

    TweenLocalRotate(tweens, transform, {0, 0, 90}, 1).SetRelative();
    Step(1);
    EXPECT_NEAR(Alignment(transform.LocalRotation(), Transform::EulerToQuat({0, 0, 90})), 1, 1e-5f);
}

TEST_F(TransformTweens, PathStartsAtTheTransform) {
    transform.SetPosition({1, 0, 0});
    TweenPath(tweens, transform, {{2, 0, 0}, {2, 2, 0}}, 1);
    Step(0.5f);
    EXPECT_GT(transform.Position().x, 1);
    Step(0.5f);
    EXPECT_EQ(transform.Position(), glm::vec3(2, 2, 0));
}

TEST_F(TransformTweens, TargetIsTheTransformAndTheObjectsDeathKillsQuietly) {
    int kills = 0;
    Tween move = TweenMove(tweens, transform, {4, 0, 0}, 1).OnKill([&] { ++kills; });
    TweenScale(tweens, transform, {3, 3, 3}, 1);
    EXPECT_EQ(move.Target(), &transform);
    // Both tweens count, but only the move has an OnKill callback, so kills ends at 1.
    EXPECT_EQ(tweens.KillTarget(&transform), 2);
    EXPECT_EQ(kills, 1);

    Tween again = TweenMove(tweens, transform, {4, 0, 0}, 1).OnKill([&] { ++kills; });
    Step(0.5f);
    const glm::vec3 before = transform.Position();
    world.DestroyImmediate(box);
    // The kill is noticed in this update and OnKill stays silent, which leaves kills at 1.
    Step(0.5f);
    EXPECT_EQ(again.State(), TweenState::Killed);
    EXPECT_EQ(transform.Position(), before);
    EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "slash_fixture.h"

namespace Game::test {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(SlashTest, ProjectionMeetsTheLevelPlaneThroughTheMainCamera) {
    for (const glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(-4.5f, 7, 0), glm::vec3(3.25f, -2, 0)}) {
        glm::vec3 projected(99);
        EXPECT_TRUE(SwipeLine::GetWorldPos(Pixel(point), projected));
        ExpectNear(projected, point);
    }

    // Looking away from the plane, the ray never meets it.
    camera->transform().SetEulerAngles({0, 180, 0});
    glm::vec3 projected(99);
    EXPECT_FALSE(SwipeLine::GetWorldPos({360, 640}, projected));
    EXPECT_EQ(projected, glm::vec3(0));
}

class FreeDrawingTest : public SlashTest {
protected:
    FreeDrawingTest() {
        swipe = &world.CreateObject("SwipeLine").AddComponent<SwipeLine>();
        game->_swipeLine = swipe;
        world.Step(kFrame);
        swipe->SetCanSwipe(true);
    }

    SwipeLine* swipe = nullptr;
};

TEST_F(FreeDrawingTest, FinishedStrokesStayUntilTheRestart) {
    EXPECT_FALSE(alwaysRenderer->Enabled());
    EXPECT_EQ(alwaysRenderer->PositionCount(), 1);

    // Moves of 0.1 units or less add no point.
    Drag({{-3, 0, 0}, {-3.05f, 0, 0}, {-1, 0, 0}, {-1, 0.08f, 0}, {1, 1, 0}});
    ASSERT_EQ(alwaysRenderer->PositionCount(), 3);
    EXPECT_TRUE(alwaysRenderer->Enabled());
    ExpectNear(alwaysRenderer->Position(0), {-3, 0, 0});
    ExpectNear(alwaysRenderer->Position(2), {1, 1, 0});
    Release();
    EXPECT_FALSE(alwaysRenderer->Enabled());
    EXPECT_EQ(alwaysRenderer->PositionCount(), 1);

    // A tap without movement leaves nothing behind.
    Press({2, 2, 0});
    Release();
    Drag({{2, -2, 0}, {4, -2, 0}});
    Release();

    ASSERT_EQ(swipe->TempLines().size(), 2u);
    const engine::LineRenderer* first = swipe->TempLines()[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Enabled());
    EXPECT_EQ(first->PositionCount(), 3);
    ExpectNear(first->Position(1), {-1, 0, 0});

    Frames(30);
    EXPECT_TRUE(swipe->TempLines()[0]);
    EXPECT_TRUE(swipe->TempLines()[1]);

    game->OnGameRestart.Raise();
    world.Step(kFrame);
    EXPECT_TRUE(swipe->TempLines().empty());
    EXPECT_EQ(world.FindComponents<engine::LineRenderer>().size(), 2u) << "only the two renderers are left";
}

TEST_F(FreeDrawingTest, DrawingFollowsCanSwipe) {
    swipe->SetCanSwipe(false);
    Drag({{-3, 0, 0}, {-1, 0, 0}});
    EXPECT_EQ(alwaysRenderer->PositionCount(), 1);
    EXPECT_FALSE(alwaysRenderer->Enabled());

    // Allowed in the middle of a hold: the stroke starts where the finger is at that moment.
    swipe->SetCanSwipe(true);
    MoveTo({0, 0, 0});
    MoveTo({2, 0, 0});
    ASSERT_EQ(alwaysRenderer->PositionCount(), 2);
    ExpectNear(alwaysRenderer->Position(0), {0, 0, 0});

    // Forbidden in the middle of a hold: the stroke is dropped without a copy.
    swipe->SetCanSwipe(false);
    MoveTo({3, 0, 0});
    EXPECT_EQ(alwaysRenderer->PositionCount(), 1);
    EXPECT_FALSE(alwaysRenderer->Enabled());
    Release();
    EXPECT_TRUE(swipe->TempLines().empty());
}

TEST_F(FreeDrawingTest, PointerMarkersFollowTheStroke) {
    Drag({{-2, 0, 0}, {0, 0, 0}});
    ExpectNear(startMarker->transform().Position(), {-2, 0, 0});
    ExpectNear(endMarker->transform().Position(), {0, 0, 0});
    // Both markers are turned along the stroke; the head's x axis points the way it goes.
    ExpectNear(startMarker->transform().Rotation() * glm::vec3(-1, 0, 0), {1, 0, 0});
    ExpectNear(endMarker->transform().Rotation() * glm::vec3(1, 0, 0), {1, 0, 0});

    // The stroke turns upwards: the head jumps to the new point and swings round over frames.
    MoveTo({0, 2, 0});
    ExpectNear(endMarker->transform().Position(), {0, 2, 0});
    world.Step(kFrame);
    const glm::vec3 turning = endMarker->transform().Rotation() * glm::vec3(1, 0, 0);
    EXPECT_GT(turning.y, 0.0f);
    EXPECT_LT(turning.y, 0.5f);
    Frames(60);
    ExpectNear(endMarker->transform().Rotation() * glm::vec3(1, 0, 0), {0, 1, 0}, 1e-2f);
    ExpectNear(startMarker->transform().Position(), {-2, 0, 0});
}

// A free line selects nothing: its copy fades as soon as the finger lifts, and the markers
// with it, so nothing drawn at normal speed lingers as if it had done something.
TEST_F(FreeDrawingTest, AFreeLineAndItsMarkersFadeOnceTheFingerLifts) {
    EXPECT_EQ(pointers->Visibility(), 0) << "no markers before the first stroke";
    EXPECT_EQ(endMarker->Color().a, 0);
    Drag({{-3, 0, 0}, {-1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(pointers->Visibility(), 1);
    EXPECT_GT(endMarker->Color().a, 0);
    Release();
    ASSERT_EQ(swipe->TempLines().size(), 1u);
    const engine::LineRenderer& copy = *swipe->TempLines()[0];
    RealSeconds(std::max(kLineFadeSeconds, PointersController::kFadeSeconds) + 2 * kFrame);
    EXPECT_EQ(copy.StartColor().a, 0);
    EXPECT_EQ(copy.EndColor().a, 0);
    EXPECT_EQ(pointers->Visibility(), 0);
    EXPECT_EQ(startMarker->Color().a, 0);
    EXPECT_EQ(endMarker->Color().a, 0);

    // The next stroke shows the markers at once, in their own colours.
    Drag({{2, -2, 0}, {4, -2, 0}});
    EXPECT_EQ(pointers->Visibility(), 1);
    EXPECT_EQ(endMarker->Color().a, 1);
}

// A duel's line repeats its newest point (each hold replaces it and appends it again), so the
// pairs the markers get often lie in one place. The head points along the stroke all the same,
// from its first movement on, whichever way the swipe goes.
TEST_F(SlashTest, TheHeadPointsAlongAStrokeWhoseNewestPointRepeats) {
    const float s = 0.70710678f;
    for (const glm::vec3 way :
         {glm::vec3(s, s, 0), glm::vec3(-s, -s, 0), glm::vec3(-s, s, 0), glm::vec3(s, -s, 0),
          glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)}) {
        SCOPED_TRACE(testing::Message() << "swipe along (" << way.x << ", " << way.y << ")");
        const glm::vec3 start(1, 2, 0);
        pointers->SetFirstLine(start, start);
        for (int step = 1; step <= 6; ++step) {
            const glm::vec3 at = start + way * (0.4f * static_cast<float>(step));
            pointers->UpdateEnd(at, at);
            world.Step(kFrame);
            EXPECT_GT(glm::dot(endMarker->transform().Rotation() * glm::vec3(1, 0, 0), way), 0.999f)
                << "after " << step << " steps";
        }
        ExpectNear(endMarker->transform().Position(), start + way * 2.4f);
    }
}

}  // namespace
}  // namespace Game::test

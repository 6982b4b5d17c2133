// Stroke planning of the autoplay bot: through every enemy, in sweep order, clear of what must
// not be crossed.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/bot.h"

namespace {

const glm::vec2 kScreen{720, 1280};
constexpr float kLead = 50;

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    // Projects p onto the segment and clamps to 0..1, so beyond an end the distance is measured to
    // that end. For p (5, 3) and a segment from (0, 0) to (10, 0), t is 0.5 and the distance 3. A
    // segment of no length takes t = 0, which avoids dividing by zero.
    const glm::vec2 ab = b - a;
    const float t =
        glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float DistanceToPath(glm::vec2 p, const std::vector<glm::vec2>& path) {
    float d = std::numeric_limits<float>::infinity();
    // Written as i + 1 < size() because size() - 1 would wrap round on an empty path. Without a
    // segment the result stays infinite.
    for (size_t i = 0; i + 1 < path.size(); ++i) d = std::min(d, DistanceToSegment(p, path[i], path[i + 1]));
    return d;
}

// Where along the path (arc length) it comes nearest to `p`.
float ArcPositionNearest(glm::vec2 p, const std::vector<glm::vec2>& path) {
    float best = std::numeric_limits<float>::infinity(), bestArc = 0, arc = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const float d = DistanceToSegment(p, path[i], path[i + 1]);
        // The strict comparison keeps the earlier segment on a tie, such as a corner shared by
        // two.
        if (d < best) {
            best = d;
            // Exact when p lies on the segment; otherwise it is the straight distance from the
            // segment's start to p.
            bestArc = arc + glm::length(p - path[i]);
        }
        arc += glm::length(path[i + 1] - path[i]);
    }
    return bestArc;
}

struct StrokeCase {
    std::string name;
    std::vector<app::StrokeTarget> targets;
    std::vector<app::StrokeObstacle> obstacles;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StrokeCase. Failures then show the case's name.
void PrintTo(const StrokeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlannedStroke : public testing::TestWithParam<StrokeCase> {};

TEST_P(PlannedStroke, CrossesEveryTargetAndKeepsClearOfEveryObstacle) {
    const StrokeCase& c = GetParam();
    const std::vector<glm::vec2> path = app::PlanStroke(c.targets, c.obstacles, kLead, kScreen);
    // Even one target needs three points: lead-in, crossing and lead-out.
    ASSERT_GE(path.size(), 3u);
    for (const app::StrokeTarget& t : c.targets) {
        // Passing within the slack counts as a hit, so the stroke may miss the centre to get round
        // an obstacle. The 0.01 absorbs rounding.
        EXPECT_LE(DistanceToPath(t.center, path), t.slack + 0.01f) << "misses the target at " << t.center.x;
    }
    for (const app::StrokeObstacle& o : c.obstacles) {
        EXPECT_GE(DistanceToPath(o.center, path), o.radius - 0.01f)
            << "crosses the obstacle at " << o.center.x;
    }
    // The stroke begins and ends outside every target, so each one is entered from outside.
    for (const app::StrokeTarget& t : c.targets) {
        EXPECT_GT(glm::length(path.front() - t.center), t.slack);
        EXPECT_GT(glm::length(path.back() - t.center), t.slack);
    }
    for (glm::vec2 p : path) {
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= kScreen.x && p.y <= kScreen.y);
    }
}

// Two cases turn on the lead of 50. A straight lead-in to the target at x = 300 would start at
// 250, inside the obstacle of radius 45 round 240; one to x = 10 would start at -40, off the
// screen.
INSTANTIATE_TEST_SUITE_P(
    Groups, PlannedStroke,
    testing::Values(
        StrokeCase{"OneEnemy", {{{400, 700}, 20}}, {}},
        StrokeCase{"RowWithHostageOnTheLine", {{{300, 700}, 20}, {{500, 700}, 20}}, {{{400, 700}, 50}}},
        StrokeCase{"HostageBehindAnEnemy", {{{300, 700}, 25}, {{450, 700}, 25}}, {{{450, 660}, 30}}},
        StrokeCase{
            "PlayerWhereTheStrokeWouldStart", {{{300, 700}, 20}, {{450, 700}, 20}}, {{{240, 700}, 45}}},
        StrokeCase{"StairsWithHostageAboveAndAnotherGroupAhead",
                   {{{300, 650}, 20}, {{400, 700}, 20}, {{500, 750}, 20}},
                   {{{450, 760}, 40}, {{640, 760}, 35}}},
        StrokeCase{"NearTheScreenEdge", {{{10, 700}, 20}, {{120, 700}, 20}}, {{{65, 700}, 30}}}),
    [](const testing::TestParamInfo<StrokeCase>& info) { return info.param.name; });

TEST(PlannedStroke, SweepsAlongTheGroupWhateverOrderTheEnemiesAreListedIn) {
    const std::vector<app::StrokeTarget> targets{
        {{500, 800}, 20}, {{300, 600}, 20}, {{600, 900}, 20}, {{400, 700}, 20}};
    const std::vector<glm::vec2> path = app::PlanStroke(targets, {}, kLead, kScreen);
    std::vector<float> arc;
    // The targets all lie on y = x + 300, so this visits their centres from left to right, and the
    // arc positions must rise in step.
    for (float x : {300.0f, 400.0f, 500.0f, 600.0f}) arc.push_back(ArcPositionNearest({x, x + 300}, path));
    EXPECT_TRUE(std::is_sorted(arc.begin(), arc.end()));
    // A straight sweep: lead-in, four enemies, lead-out, no detours.
    EXPECT_EQ(path.size(), 6u);
}

TEST(PlannedStroke, NothingToCrossPlansNothing) {
    // An obstacle alone gives no reason for a stroke.
    EXPECT_TRUE(app::PlanStroke({}, {{{100, 100}, 10}}, kLead, kScreen).empty());
}

TEST(StrokeSteps, KeepEveryCornerAndMoveAtMostOneStepPerFrame) {
    const std::vector<glm::vec2> path{{0, 0}, {100, 0}, {100, 35}};
    const std::vector<glm::vec2> steps = app::StrokeSteps(path, 20);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), path.front());
    EXPECT_EQ(steps.back(), path.back());
    // The corner must be a step itself, compared exactly; stepping past it would cut it off.
    EXPECT_NE(std::find(steps.begin(), steps.end(), glm::vec2(100, 0)), steps.end());
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(glm::length(steps[i] - steps[i - 1]), 20.001f);
    // The start point, then 100 / 20 = 5 steps, then 35 / 20 = 1.75 rounded up to 2.
    EXPECT_EQ(steps.size(), 1u + 5u + 2u);
}

}  // namespace

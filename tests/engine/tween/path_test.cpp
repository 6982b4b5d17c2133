/*
 * Checks movement along a curved path, both through the tween system and on CatmullRomPath
 * directly. The tween test samples the position in small equal steps and judges speed and shape
 * from the distances between samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/internal/path.h"
#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace engine {
namespace {

using Paths = testing::TweenFixture;

TEST_F(Paths, StartsWhereTheTargetIsAndPassesThroughEveryPointAtEvenSpeed) {
    glm::vec3 position(1, 1, 0);
    // Unevenly spaced points: a curve walked by its parameter would speed up on long segments.
    const std::vector<glm::vec3> points = {{2, 1, 0}, {6, 1, 0}, {6, 5, 2}, {5, 6, 2}};
    tweens.Path([&] { return position; }, [&](const glm::vec3& p) { position = p; }, points, 2, 20)
        .SetEase(Ease::Linear);
    constexpr int kSteps = 400;
    // The start position is included, so 400 steps give 401 samples and 400 distances.
    std::vector<glm::vec3> samples{position};
    for (int i = 0; i < kSteps; ++i) {
        Step(2.0f / kSteps);
        samples.push_back(position);
    }
    EXPECT_EQ(samples.back(), points.back());

    std::vector<float> steps;
    for (size_t i = 1; i < samples.size(); ++i) steps.push_back(glm::distance(samples[i - 1], samples[i]));
    const auto [slowest, fastest] = std::minmax_element(steps.begin(), steps.end());
    // The distances are straight lines between samples and come out slightly short in bends, so 2
    // percent of difference is allowed.
    EXPECT_GT(*slowest, 0.98f * *fastest) << "speed along the path should be even";

    // Each point is passed: some sample lies within one step of it.
    for (const glm::vec3& p : points) {
        float nearest = 1e9f;
        for (const glm::vec3& s : samples) nearest = std::min(nearest, glm::distance(s, p));
        EXPECT_LE(nearest, *fastest) << p.x << "," << p.y << "," << p.z;
    }
    // The first step leaves from the start position.
    EXPECT_LE(glm::distance(samples[1], glm::vec3(1, 1, 0)), *fastest * 1.01f);
}

TEST_F(Paths, RelativePointsAreOffsetsFromTheStart) {
    glm::vec3 position(5, 0, 0);
    // Both points are offsets from the start, not from each other: (5,0,0) plus (1,1,0) ends at
    // (6,1,0), where chained offsets would give (7,1,0).
    tweens
        .Path([&] { return position; }, [&](const glm::vec3& p) { position = p; }, {{1, 0, 0}, {1, 1, 0}}, 1)
        .SetRelative();
    Step(1);
    EXPECT_EQ(position, glm::vec3(6, 1, 0));
}

TEST(CatmullRomPath, DegenerateInputsStayFinite) {
    const CatmullRomPath empty({}, 10);
    EXPECT_EQ(empty.At(0.5f), glm::vec3(0));
    // Coinciding points make a path of length 0, where dividing by the length would give NaN. It
    // must yield the point itself, even with 0 as the second argument.
    const CatmullRomPath repeated({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0);
    EXPECT_EQ(repeated.Length(), 0);
    EXPECT_EQ(repeated.At(0.5f), glm::vec3(1, 2, 3));
    // Only the first segment has no length here; the path must still be finite and reach its end
    // exactly.
    const CatmullRomPath stall({{0, 0, 0}, {0, 0, 0}, {4, 0, 0}}, 8);
    EXPECT_TRUE(std::isfinite(stall.Length()));
    EXPECT_TRUE(std::isfinite(stall.At(0.3f).x));
    EXPECT_EQ(stall.At(1), glm::vec3(4, 0, 0));
}

}  // namespace
}  // namespace engine

/*
 * Checks ApplyEase for the curves in a table, by their ends, their middle and their path between.
 * Sampling a curve in 1000 steps shows whether it leaves the range 0 to 1 and whether it has
 * jumps, which the three fixed points alone would miss.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float half;       // value at t = 0.5
    bool overshoots;  // leaves [0, 1] on the way
};

// The middle values follow from the formulas: InQuart gives 0.5^4 = 0.0625, and OutQuart mirrors
// it as 1 - 0.0625 = 0.9375. The InOut curves pass through 0.5 by symmetry. A curve missing from
// this table is not tested.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f, false},
    {Ease::InSine, "InSine", 0.29289f, false},
    {Ease::OutSine, "OutSine", 0.70711f, false},
    {Ease::InOutSine, "InOutSine", 0.5f, false},
    {Ease::InQuad, "InQuad", 0.25f, false},
    {Ease::OutQuad, "OutQuad", 0.75f, false},
    {Ease::InOutQuad, "InOutQuad", 0.5f, false},
    {Ease::InCubic, "InCubic", 0.125f, false},
    {Ease::OutCubic, "OutCubic", 0.875f, false},
    {Ease::InOutCubic, "InOutCubic", 0.5f, false},
    {Ease::InQuart, "InQuart", 0.0625f, false},
    {Ease::OutQuart, "OutQuart", 0.9375f, false},
    {Ease::InOutQuart, "InOutQuart", 0.5f, false},
    {Ease::InExpo, "InExpo", 0.03125f, false},
    {Ease::OutExpo, "OutExpo", 0.96875f, false},
    {Ease::InOutExpo, "InOutExpo", 0.5f, false},
    {Ease::InBack, "InBack", -0.0876975f, true},
    {Ease::OutBack, "OutBack", 1.0876975f, true},
    {Ease::InOutBack, "InOutBack", 0.5f, true},
    {Ease::InElastic, "InElastic", -0.015625f, true},
    {Ease::OutElastic, "OutElastic", 1.015625f, true},
    {Ease::InOutElastic, "InOutElastic", 0.5f, true},
    {Ease::InBounce, "InBounce", 0.234375f, false},
    {Ease::OutBounce, "OutBounce", 0.765625f, false},
    {Ease::InOutBounce, "InOutBounce", 0.5f, false},
};

TEST(Ease, EveryCurveStartsAndEndsExactlyAndHasItsShape) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, because a finished tween should land on its target
        // without rounding error; the middle gets a tolerance.
        EXPECT_EQ(ApplyEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-4f);
        // Out of range progress clamps to the ends.
        EXPECT_EQ(ApplyEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(ApplyEase(c.ease, 2.0f), 1.0f);
        bool left = false;
        // Sampling begins at i = 1, so the value at 0, checked above to be exactly 0, is the first
        // neighbour.
        float previous = 0;
        float biggestJump = 0;
        for (int i = 1; i <= 1000; ++i) {
            const float v = ApplyEase(c.ease, i / 1000.0f);
            // The small margin keeps rounding near 0 and 1 from counting as an overshoot.
            left = left || v < -1e-6f || v > 1 + 1e-6f;
            biggestJump = std::max(biggestJump, std::abs(v - previous));
            previous = v;
        }
        EXPECT_EQ(left, c.overshoots);
        // Continuous: no jump between neighbouring samples (catches a wrong piece of a curve).
        EXPECT_LT(biggestJump, 0.05f);
    }
}

}  // namespace
}  // namespace engine

#pragma once
// Shared fixture for the tween tests: an engine, a float to move, and the captured log.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/tween/tween.h"
#include "tests/support/log_capture.h"

namespace engine::testing {

class TweenFixture : public ::testing::Test {
protected:
    /// A tween of `value` to `end` with linear easing, so positions are easy to predict.
    Tween Linear(float end, float duration) { return Linear(value, end, duration); }
    Tween Linear(float& target, float end, float duration) {
        return tweens.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    /// Advances both clocks by `seconds`, `times` times.
    void Step(float seconds, int times = 1) {
        for (int i = 0; i < times; ++i) tweens.Update(seconds, seconds);
    }
    int Count(LogLevel level) const { return capture.CountLevel(level); }

    TweenEngine tweens;
    float value = 0;
    test_support::LogCapture capture;
    /// Every line logged during the test, with its level.
    std::vector<std::pair<LogLevel, std::string>>& log = capture.lines;
};

}  // namespace engine::testing

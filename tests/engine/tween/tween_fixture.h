#pragma once
// Shared fixture for the tween tests: an engine, a float to move, and the captured log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/tween/tween.h"

namespace engine::testing {

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() { SetLogToStderr(false); }
    ~TweenFixture() override { SetLogToStderr(true); }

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
    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& [l, text] : log) n += l == level;
        return n;
    }

    TweenEngine tweens;
    float value = 0;
    std::vector<std::pair<LogLevel, std::string>> log;
    ScopedLogSink sink{[this](LogLevel level, std::string_view text) { log.emplace_back(level, text); }};
};

}  // namespace engine::testing

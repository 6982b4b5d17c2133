/*
 * Checks that log calls reach attached sinks before they return, by collecting what each sink
 * hears and comparing whole lists. Both tests turn stderr output off first and on again at the
 * end, because that setting outlives the test.
 */
#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Log, SinksReceiveEveryLevelUntilDetached) {
    engine::SetLogToStderr(false);
    std::vector<std::string> lines;
    {
        engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
            lines.push_back(std::string(engine::LogLevelName(level)) + " " + std::string(text));
        });
        engine::LogInfo("a {}", 1);
        engine::LogWarning("b");
        engine::LogError("c {}", "x");
    }
    engine::LogInfo("after");
    EXPECT_EQ(lines, (std::vector<std::string>{"info a 1", "warning b", "error c x"}));
    engine::SetLogToStderr(true);
}

TEST(Log, ASinkThatLogsDoesNotHearItselfButOthersDo) {
    engine::SetLogToStderr(false);
    std::vector<std::string> first, second;
    engine::ScopedLogSink a([&](engine::LogLevel, std::string_view t) {
        first.emplace_back(t);
        if (t == "outer") engine::LogInfo("inner");
    });
    // This sink is attached second, so the first one hears "outer" earlier and logs "inner" from
    // inside its callback. The nested message is delivered here before "outer" is, hence inner,
    // outer.
    engine::ScopedLogSink b([&](engine::LogLevel, std::string_view t) { second.emplace_back(t); });
    engine::LogInfo("outer");
    EXPECT_EQ(first, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(second, (std::vector<std::string>{"inner", "outer"}));
    engine::SetLogToStderr(true);
}

}  // namespace

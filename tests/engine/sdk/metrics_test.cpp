/*
 * Checks that metrics events are reported as soon as they are made but stay in a buffer until
 * Flush appends them to the outbox file. A flush that succeeds empties the buffer, and one that
 * fails leaves the events for the next try.
 */
#include "engine/sdk/metrics.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/sdk/sdk_test_support.h"

namespace engine::sdk {
namespace {

using nlohmann::json;

TEST(MetricsTest, EventsAreReportedAtOnceAndWrittenOnlyOnFlush) {
    test::ScratchDir dir;
    const auto outbox = dir.Path() / "outbox" / "metrics.jsonl";
    Recording<DesktopMetrics> metrics(dir.Path() / "outbox");

    metrics.Event("level_finish", {{"level", 3}, {"result", "win"}});
    // An event without parameters still carries an empty object, not null.
    metrics.Event("app_open");
    const json finish = {
        {"kind", "metrics"}, {"name", "level_finish"}, {"params", {{"level", 3}, {"result", "win"}}}};
    const json open = {{"kind", "metrics"}, {"name", "app_open"}, {"params", json::object()}};
    EXPECT_EQ(metrics.Calls(), (std::vector<json>{finish, open}));
    EXPECT_FALSE(std::filesystem::exists(outbox));
    EXPECT_EQ(metrics.BufferedCount(), 2u);

    metrics.Flush();
    EXPECT_EQ(test::ReadJsonLines(outbox), (std::vector<json>{finish, open}));
    EXPECT_EQ(metrics.Calls().back(), (json{{"kind", "metrics"}, {"flush", true}}));
    EXPECT_EQ(metrics.BufferedCount(), 0u);

    metrics.Event("ad_watched", {{"placement", "revive"}});
    metrics.Flush();
    // The buffer is already empty here, so this flush must add no line: two from the first flush
    // and one from the second make three.
    metrics.Flush();
    const auto lines = test::ReadJsonLines(outbox);
    ASSERT_EQ(lines.size(), 3u) << "each event is written once";
    EXPECT_EQ(lines[2]["name"], "ad_watched");
}

TEST(MetricsTest, UnwritableOutboxKeepsEventsForNextFlush) {
    test::ScratchDir dir;
    // A plain file takes the folder's name, so the outbox folder cannot be created and the write
    // fails.
    const auto blocker = dir.Path() / "outbox";
    test::WriteFile(blocker, "a file where the folder should be");
    test::LogRecorder warnings(LogLevel::Warning);
    DesktopMetrics metrics(blocker);

    metrics.Event("level_start", {{"level", 1}});
    metrics.Flush();
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(metrics.BufferedCount(), 1u);

    // With the blocker gone, the next flush creates the folder and writes the kept event exactly
    // once.
    std::filesystem::remove(blocker);
    metrics.Flush();
    EXPECT_EQ(metrics.BufferedCount(), 0u);
    EXPECT_EQ(test::ReadJsonLines(blocker / "metrics.jsonl").size(), 1u);
}

}  // namespace
}  // namespace engine::sdk

/*
 * Runs the desktop analytics service through its remote configuration and its progression events,
 * and the recording variant through a configuration set by the test. A configuration comes from a
 * file, a local HTTP server or the copy kept from an earlier run, and the tests watch it through
 * three channels: values read, update events and reported calls. The fixture gathers events and
 * reports in shared members, so the order of reads and resets within a test matters. Downloads
 * finish in the background, which is why tests call Update in bounded loops with short sleeps.
 */
#include "engine/sdk/analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/net/http_test_server.h"
#include "tests/engine/sdk/sdk_test_support.h"

namespace engine::sdk {
namespace {

using nlohmann::json;

// One value of each scalar kind, so that the conversion to text is checked for a string, an
// integer, a fraction and a boolean.
constexpr const char* kConfig = R"({"difficulty":"hard","maxLevel":90,"speed":1.5,"tutorial":false})";

class RemoteConfigTest : public testing::Test {
protected:
    // Starts `analytics` and updates it until the configuration arrived and was announced, or
    // its failure was reported (bounded).
    void Settle(DesktopAnalytics& analytics) {
        // Only the reports start afresh. updates_ carries over, so a test that settles a second
        // service after an update must zero it first, or the wait can end before the new update.
        reports_.clear();
        analytics.SetReport([this](const json& o) { reports_.push_back(o); });
        analytics.OnRemoteConfigUpdated.SubscribeKey(this, [this] { ++updates_; });
        analytics.Initialize();
        // Gives up after 500 rounds of 10 ms, at least 5 seconds, without failing; the caller's
        // own checks then show what did not happen.
        for (int frame = 0; frame < 500; ++frame) {
            analytics.Update(0.01f);
            // Being ready is not enough: a kept configuration is ready at Initialize, before its
            // update has been counted.
            if (analytics.IsRemoteConfigReady() && updates_ > 0) return;
            if (!reports_.empty() && reports_.back()["call"] == "remoteConfigFailed") return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Expects exactly one update since updates_ was last zero. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void ExpectConfigValues(const DesktopAnalytics& analytics) {
        ASSERT_TRUE(analytics.IsRemoteConfigReady());
        EXPECT_EQ(updates_, 1);
        EXPECT_EQ(analytics.GetRemoteValue("difficulty"), "hard");
        EXPECT_EQ(analytics.GetRemoteValue("maxLevel"), "90");
        EXPECT_EQ(analytics.GetRemoteValue("speed"), "1.5");
        EXPECT_EQ(analytics.GetRemoteValue("tutorial"), "false");
        EXPECT_EQ(analytics.GetRemoteValue("missing"), std::nullopt);
    }

    test::ScratchDir dir_;
    int updates_ = 0;
    std::vector<json> reports_;
};

TEST_F(RemoteConfigTest, FromFileTakesValuesAsText) {
    test::WriteFile(dir_.Path() / "config.json", kConfig);
    DesktopAnalytics analytics({.remoteConfig = (dir_.Path() / "config.json").string()});
    EXPECT_EQ(analytics.GetRemoteValue("difficulty"), std::nullopt) << "nothing before Initialize";
    Settle(analytics);
    ExpectConfigValues(analytics);
}

TEST_F(RemoteConfigTest, FromHttpAddressIsPolledInUpdate) {
    engine::test::TestHttpServer server;
    server.SetRoute("/config", 200, kConfig);
    DesktopAnalytics analytics({.remoteConfig = server.Url("/config")});
    // Called ahead of Settle so that the state before any Update can be checked. Settle calls it
    // again, and still just one update may be counted.
    analytics.Initialize();
    EXPECT_FALSE(analytics.IsRemoteConfigReady()) << "the download must not block Initialize";
    Settle(analytics);
    ExpectConfigValues(analytics);
}

struct BadConfigCase {
    const char* label;
    const char* fileText;  // null: no file at all
};

// Takes Settle and the counters from the fixture and the file text from the parameter.
class BadRemoteConfigTest : public RemoteConfigTest, public testing::WithParamInterface<BadConfigCase> {};

TEST_P(BadRemoteConfigTest, WarnsAndStaysNotReady) {
    const BadConfigCase& c = GetParam();
    const auto path = dir_.Path() / "config.json";
    // Null leaves the file missing, while an empty string creates an empty file, which is a
    // separate case.
    if (c.fileText) test::WriteFile(path, c.fileText);
    // Must exist before the service starts, or an early warning would go uncounted.
    test::LogRecorder warnings(LogLevel::Warning);
    DesktopAnalytics analytics({.remoteConfig = path.string()});
    Settle(analytics);

    EXPECT_FALSE(analytics.IsRemoteConfigReady());
    EXPECT_EQ(updates_, 0);
    // This read is itself reported and becomes the third entry checked below, after the initialize
    // call and the failure; leaving it out would break the count.
    EXPECT_EQ(analytics.GetRemoteValue("maxLevel"), std::nullopt);
    EXPECT_EQ(warnings.lines.size(), 1u);
    ASSERT_EQ(reports_.size(), 3u);
    EXPECT_EQ(reports_[1]["call"], "remoteConfigFailed");
    EXPECT_EQ(
        reports_[2],
        (json{{"kind", "analytics"}, {"call", "getRemoteValue"}, {"key", "maxLevel"}, {"value", nullptr}}));
}

// Reading the values turns each into text by serializing it, which recurses once per level.
const std::string kDeeplyNested = "{\"a\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}";

// Under 1 MB, but far more keys than a configuration holds: refused before it is parsed (it
// froze the main thread for over 20 s when objects parsed in quadratic time).
std::string ManyEmptyObjects() {
    // The keys k0 to k49999 are all different, and the first has no comma before it. The text
    // comes to about 589,000 bytes.
    std::string text = "{";
    for (int i = 0; i < 50'000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":{}";
    return text + "}";
}
const std::string kManyKeys = ManyEmptyObjects();

// The cases keep bare pointers into the two strings above, which are namespace-scope constants and
// so outlive the tests. Labels become part of the test names, so they must be unique and made of
// characters valid there.
INSTANTIATE_TEST_SUITE_P(Files, BadRemoteConfigTest,
                         testing::Values(BadConfigCase{"missing", nullptr},
                                         BadConfigCase{"truncated", "{\"a\": 1"},
                                         BadConfigCase{"notObject", "[1, 2]"}, BadConfigCase{"empty", ""},
                                         BadConfigCase{"deeplyNested", kDeeplyNested.c_str()},
                                         BadConfigCase{"manyKeys", kManyKeys.c_str()}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RemoteConfigTest, HttpErrorOrNoServerWarnsAndStaysNotReady) {
    engine::test::TestHttpServer server;
    // The body is a valid configuration, so only the status can be the reason for refusing it.
    server.SetRoute("/config", 500, kConfig);
    // 299 is refused by the reachability probe, and so here.
    server.SetRoute("/299", 299, kConfig);
    const std::string noServer =
        "http://127.0.0.1:" + std::to_string(engine::test::UnusedLoopbackPort()) + "/c";
    for (const std::string& address : {server.Url("/config"), server.Url("/299"), noServer}) {
        SCOPED_TRACE(address);
        test::LogRecorder warnings(LogLevel::Warning);
        // The one-second connect timeout keeps a dead address well within the time Settle waits.
        DesktopAnalytics analytics({.remoteConfig = address, .http = {.connectTimeoutSeconds = 1}});
        Settle(analytics);
        EXPECT_FALSE(analytics.IsRemoteConfigReady());
        EXPECT_EQ(warnings.lines.size(), 1u);
        // Failure is still the last report because nothing here reads a value, which would add
        // another.
        EXPECT_EQ(reports_.back()["call"], "remoteConfigFailed");
    }
    EXPECT_EQ(updates_, 0);
}

// Two runs on one data folder: the first downloads the configuration and keeps it, the second
// is ready with it at Initialize, before its own download has come in, and takes the new one
// when it arrives.
TEST_F(RemoteConfigTest, TheLastDownloadIsReadyAtTheNextStartAndReplacedByANewOne) {
    engine::test::TestHttpServer server;
    server.SetRoute("/config", 200, kConfig);
    // Both runs share these settings, and the cache file is the only thing that carries the
    // configuration from one to the next.
    const DesktopAnalyticsSettings settings{.remoteConfig = server.Url("/config"),
                                            .cacheFile = dir_.Path() / "remote_config.json"};
    {
        DesktopAnalytics first(settings);
        Settle(first);
        ExpectConfigValues(first);
    }

    // Leaves out maxLevel, so that a merge with the old values would show.
    server.SetRoute("/config", 200, R"({"difficulty":"easy"})");
    DesktopAnalytics second(settings);
    // Set up by hand instead of through Settle, because the state right after Initialize has to be
    // checked before any Update.
    updates_ = 0;
    second.SetReport([this](const json& o) { reports_.push_back(o); });
    second.OnRemoteConfigUpdated.SubscribeKey(this, [this] { ++updates_; });
    second.Initialize();
    ASSERT_TRUE(second.IsRemoteConfigReady()) << "the kept configuration is ready at once";
    EXPECT_EQ(second.GetRemoteValue("difficulty"), "hard");
    EXPECT_EQ(second.GetRemoteValue("maxLevel"), "90");

    for (int frame = 0; frame < 500 && second.GetRemoteValue("difficulty") != "easy"; ++frame) {
        second.Update(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more round lets the update event for the new value go out before it is counted.
    second.Update(0.01f);
    EXPECT_EQ(second.GetRemoteValue("difficulty"), "easy");
    EXPECT_EQ(second.GetRemoteValue("maxLevel"), std::nullopt) << "the download replaces, it does not merge";
    EXPECT_EQ(updates_, 2) << "one update for the kept configuration, one for the download";
    DesktopAnalytics third(settings);
    // With no Update before the read, the value comes from the kept file and not from a new
    // download.
    third.Initialize();
    EXPECT_EQ(third.GetRemoteValue("difficulty"), "easy") << "the newest download is the one kept";
}

TEST_F(RemoteConfigTest, AFailedDownloadKeepsTheKeptConfigurationAndADamagedOneIsIgnored) {
    const auto cache = dir_.Path() / "remote_config.json";
    const std::string noServer =
        "http://127.0.0.1:" + std::to_string(engine::test::UnusedLoopbackPort()) + "/c";
    const DesktopAnalyticsSettings settings{.remoteConfig = noServer, .cacheFile = cache};

    test::WriteFile(cache, R"({"showbanner":"0"})");
    DesktopAnalytics kept(settings);
    // Also leaves at least the initialize report behind, so back() in the loop below has an entry
    // to look at.
    Settle(kept);
    // Settle stops at the kept configuration's update; go on until the download has failed.
    for (int frame = 0; frame < 500 && reports_.back()["call"] != "remoteConfigFailed"; ++frame) {
        kept.Update(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(reports_.back()["call"], "remoteConfigFailed");
    // The failed download neither drops the kept values nor counts as an update.
    EXPECT_TRUE(kept.IsRemoteConfigReady());
    EXPECT_EQ(kept.GetRemoteValue("showbanner"), "0");
    EXPECT_EQ(updates_, 1);

    // The closing brace is missing, so this is not valid JSON.
    test::WriteFile(cache, R"({"showbanner":"0")");
    // Created after the failed download, so that the first line caught comes from reading the
    // damaged file.
    test::LogRecorder warnings(LogLevel::Warning);
    DesktopAnalytics damaged(settings);
    damaged.Initialize();
    EXPECT_FALSE(damaged.IsRemoteConfigReady());
    ASSERT_FALSE(warnings.lines.empty());
    EXPECT_NE(warnings.lines.front().find("damaged"), std::string::npos);
}

TEST(AnalyticsTest, ProgressionEventsGoToOutboxAndReport) {
    test::ScratchDir dir;
    Recording<DesktopAnalytics> analytics({.outboxDir = dir.Path() / "outbox"});
    analytics.Initialize();
    // No score is written as null, while a score of 0 stays 0, so the two can be told apart.
    analytics.ProgressionEvent(Progression::Start, "3");
    analytics.ProgressionEvent(Progression::Complete, "3", 30);
    analytics.ProgressionEvent(Progression::Fail, "4", 0);

    const std::vector<json> expected = {
        {{"kind", "analytics"}, {"status", "Start"}, {"name", "3"}, {"score", nullptr}},
        {{"kind", "analytics"}, {"status", "Complete"}, {"name", "3"}, {"score", 30}},
        {{"kind", "analytics"}, {"status", "Fail"}, {"name", "4"}, {"score", 0}},
    };
    EXPECT_EQ(test::ReadJsonLines(dir.Path() / "outbox" / "analytics.jsonl"), expected);
    // Skips the initialize call, which is reported but not written to the outbox.
    const std::vector<json> reported(analytics.Calls().begin() + 1, analytics.Calls().end());
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(analytics.Calls()[0], (json{{"kind", "analytics"}, {"call", "initialize"}}));
}

TEST(AnalyticsTest, RecordingTakesRemoteConfigFromTheTest) {
    RecordingAnalytics analytics;
    int updates = 0;
    // The counter's address serves as the subscription key.
    analytics.OnRemoteConfigUpdated.SubscribeKey(&updates, [&updates] { ++updates; });
    analytics.Initialize();
    analytics.SetRemoteConfig({{"maxLevel", "12"}});
    EXPECT_TRUE(analytics.IsRemoteConfigReady());
    EXPECT_EQ(analytics.GetRemoteValue("maxLevel"), "12");
    // The second Update shows that the same configuration is not announced twice.
    analytics.Update(0);
    analytics.Update(0);
    EXPECT_EQ(updates, 1);
    // The read is still the last recorded call, so the two Updates after it recorded nothing.
    EXPECT_EQ(
        analytics.Calls().back(),
        (json{{"kind", "analytics"}, {"call", "getRemoteValue"}, {"key", "maxLevel"}, {"value", "12"}}));
}

}  // namespace
}  // namespace engine::sdk

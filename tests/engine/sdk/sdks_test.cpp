#include "engine/sdk/sdks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/engine/sdk/sdk_test_support.h"

namespace engine::sdk {
namespace {

using nlohmann::json;

TEST(SdksTest, EveryStandInReportsToTheBundleSink) {
    Sdks sdks = MakeRecordingSdks();
    std::vector<json> reports;
    sdks.SetReport([&](const json& o) { reports.push_back(o); });

    bool socialDone = false;
    sdks.social->Initialize([&] { socialDone = true; },
                            [](bool) { FAIL() << "desktop never hides the game"; });
    // Initialize only starts the process; the callback and the "initialized" report come with the
    // next Update, which is why that report is second in the expected list.
    EXPECT_FALSE(socialDone);
    sdks.Update(0.016f);
    EXPECT_TRUE(socialDone);
    EXPECT_TRUE(sdks.social->IsInitialized());
    sdks.social->ActivateApp();
    sdks.haptics->Impact(HapticImpact::Heavy);
    sdks.metrics->Flush();
    sdks.ads->Initialize();
    sdks.analytics->Initialize();

    const std::vector<json> expected = {
        {{"kind", "social"}, {"call", "initialize"}},    {{"kind", "social"}, {"call", "initialized"}},
        {{"kind", "social"}, {"call", "activate"}},      {{"kind", "haptic"}, {"impact", "Heavy"}},
        {{"kind", "metrics"}, {"flush", true}},          {{"kind", "ad"}, {"call", "initialize"}},
        {{"kind", "analytics"}, {"call", "initialize"}},
    };
    EXPECT_EQ(reports, expected);
    // Each recording keeps its own calls alone, so haptics holds just the fourth report, at index
    // 3.
    EXPECT_EQ(As<RecordingHaptics>(sdks.haptics)->Calls(), std::vector<json>{expected[3]});
    EXPECT_NE(As<DesktopAdsKit>(sdks.ads), nullptr) << "the recording kit is a desktop kit";
}

TEST(SdksTest, DesktopBundleWritesOutboxUnderDataDir) {
    test::ScratchDir dir;
    Sdks sdks = MakeDesktopSdks({.dataDir = dir.Path()});
    EXPECT_EQ(As<RecordingAdsKit>(sdks.ads), nullptr);
    sdks.analytics->ProgressionEvent(Progression::Start, "1");
    sdks.metrics->Event("level_start");
    // Metrics events reach the file on Flush, whereas the progression event above needs no such
    // call.
    sdks.metrics->Flush();
    EXPECT_EQ(test::ReadJsonLines(dir.Path() / "outbox" / "analytics.jsonl").size(), 1u);
    EXPECT_EQ(test::ReadJsonLines(dir.Path() / "outbox" / "metrics.jsonl").size(), 1u);
}

TEST(SdksTest, ThrowingReportSinkAndCallbackDoNotEscape) {
    test::LogRecorder errors(LogLevel::Error);
    Sdks sdks = MakeRecordingSdks();
    sdks.SetReport([](const json&) { throw std::runtime_error("sink down"); });
    // The sink already throws during this call, for the "initialize" report, so the exception must
    // be caught here as well as in Update.
    sdks.social->Initialize([] { throw std::runtime_error("callback down"); }, [](bool) {});
    EXPECT_NO_THROW(sdks.Update(0));
    // Initialization counts as done although its callback threw.
    EXPECT_TRUE(sdks.social->IsInitialized());
    ASSERT_EQ(errors.lines.size(), 3u);  // initialize and initialized reports, then the callback
    EXPECT_NE(errors.lines[2].find("callback down"), std::string::npos);
    EXPECT_EQ(As<RecordingSocial>(sdks.social)->Calls().size(), 2u)
        << "the recording keeps what the sink lost";
}

}  // namespace
}  // namespace engine::sdk

// Frame statistics: mean and percentile, where the slowest frames went, the process start.

#include "app/frontend/frame_stats.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace app {
namespace {

// Made-up frame times go in through Add, and Stats sums them up as numbers and as printable lines;
// only the last test reads the real clock. Times are held in seconds, while the lines print frame
// times in milliseconds and the first frame's delay in seconds.
TEST(FrameTimer, ReportsMeanAndNearestRankPercentile) {
    EXPECT_EQ(FrameTimer().Stats().frames, 0);
    FrameTimer oneSlow, twoSlow;
    for (int i = 0; i < 99; ++i) oneSlow.Add({0.001});
    oneSlow.Add({0.050});
    // In ascending order the 99th of 100 frames decides: it is 0.001 after 99 fast frames, but
    // 0.050 after only 98.
    for (int i = 0; i < 98; ++i) twoSlow.Add({0.001});
    twoSlow.Add({0.050});
    twoSlow.Add({0.050});
    // 99 of 100 frames took 1 ms: one slow frame is beyond the 99th percentile, two are not.
    EXPECT_DOUBLE_EQ(oneSlow.Stats().p99Seconds, 0.001);
    EXPECT_DOUBLE_EQ(twoSlow.Stats().p99Seconds, 0.050);
    EXPECT_NEAR(oneSlow.Stats().meanSeconds, (99 * 0.001 + 0.050) / 100, 1e-12);
    EXPECT_EQ(oneSlow.Stats().Line(), "frames 100, mean 1.49 ms, p99 1.00 ms");
    // The line gains its ending only once a first frame has been reported.
    oneSlow.FirstShown(0.184);
    EXPECT_EQ(oneSlow.Stats().Line(),
              "frames 100, mean 1.49 ms, p99 1.00 ms, first frame 0.18 s after start");
}

TEST(FrameTimer, TellsWhereTheSlowestFramesWent) {
    // 300 frames: the slowest 1 % are three, frames 120, 7 and 250 (slowest first); frame 40 is
    // the fourth slowest and stays out.
    FrameTimer timer;
    for (int i = 0; i < 300; ++i) {
        FrameSample s{0.010, {0.001, 0.002, 0.003, 0.004}, 0};
        if (i == 7) s = {0.030, {0.001, 0.002, 0.003, 0.024}, kSlowMotion};
        if (i == 40) s = {0.020, {0.001, 0.002, 0.003, 0.014}, kGlyphsUploaded};
        if (i == 120) s = {0.040, {0.001, 0.002, 0.033, 0.004}, kBackdropRedrawn | kSlowMotion};
        if (i == 250) s = {0.025, {0.001, 0.002, 0.003, 0.019}, 0};
        timer.Add(s);
    }
    const FrameStats stats = timer.Stats();
    EXPECT_EQ(stats.slowest.frames, 3);
    EXPECT_NEAR(stats.slowest.meanSeconds, 0.095 / 3, 1e-12);
    EXPECT_NEAR(stats.slowest.meanParts[static_cast<size_t>(FramePart::Draw)], 0.039 / 3, 1e-12);
    EXPECT_NEAR(stats.slowest.meanParts[static_cast<size_t>(FramePart::Present)], 0.047 / 3, 1e-12);
    EXPECT_EQ(stats.slowest.withEvent, (std::array<long long, kFrameEvents>{1, 0, 2, 0, 0}));
    EXPECT_EQ(stats.slowest.worst,
              (std::vector<std::pair<long long, double>>{{120, 0.040}, {7, 0.030}, {250, 0.025}}));
    EXPECT_EQ(stats.SlowestLine(),
              "slowest 1 %: 3 frames, mean 31.67 ms: game 1.00, build 2.00, draw 13.00, present 15.67; "
              "backdrop 1, glyphs 0, slow motion 2, screenshot 0, held 0; frames 120 (40.00), 7 (30.00), 250 "
              "(25.00)");
    EXPECT_EQ(stats.MeanPartsLine(), "mean frame: game 1.00, build 2.00, draw 3.10, present 4.15 ms")
        << "over all 300 frames";

    FrameTimer few;
    few.Add({0.005});
    EXPECT_EQ(few.Stats().slowest.frames, 1) << "a short run still names its slowest frame";
    EXPECT_EQ(FrameTimer().Stats().slowest.frames, 0);
}

TEST(FrameTimer, TheStartUpEndsASecondAfterTheFirstPictureOfTheBackdrop) {
    // Frame 5 shows the first picture; the start-up is frames 0 to 65. Frame 3 is its slowest,
    // frame 66 (slower still) is past it, and a later picture (frame 100) does not move its end.
    FrameTimer timer;
    for (int i = 0; i < 200; ++i) {
        FrameSample s{0.004};
        if (i == 3) s.seconds = 0.012;
        if (i == 5 || i == 100) s.events = kBackdropRedrawn;
        if (i == 66) s.seconds = 0.030;
        timer.Add(s);
    }
    const FrameStats stats = timer.Stats();
    EXPECT_EQ(stats.startup.frames, 66);
    EXPECT_EQ(stats.StartupLine(), "start-up: 66 frames, slowest 12.00 ms (frame 3)");

    FrameTimer noPicture;
    for (int i = 0; i < 10; ++i) noPicture.Add({i == 9 ? 0.020 : 0.001});
    EXPECT_EQ(noPicture.Stats().StartupLine(), "start-up: 10 frames, slowest 20.00 ms (frame 9)")
        << "without a backdrop every frame is the start-up's";
}

TEST(FrameTimer, ThisProcessStartedAMomentAgo) {
    const std::optional<double> since = SecondsSinceProcessStart();
    // The start time may be unavailable, so the value is read only after this check.
    ASSERT_TRUE(since.has_value());
    EXPECT_GE(*since, 0);
    EXPECT_LT(*since, 120) << "a test process is minutes old at most";
}

}  // namespace
}  // namespace app

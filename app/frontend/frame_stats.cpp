/*
 * Reduces the recorded frame samples to a summary and formats that summary as lines of text.
 * FrameTimer::Stats sums the samples, then sorts frame numbers by time and uses that one order for
 * both the percentile and the slowest 1 %; the start-up is scanned in recording order instead.
 * Times stay in seconds throughout, and the line methods multiply by 1000 only when printing.
 * SecondsSinceProcessStart stands apart and relies on Linux's /proc.
 */
#include "app/frontend/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>

#include <time.h>
#include <unistd.h>

#include <fmt/format.h>

namespace app {

std::string FrameStats::Line() const {
    std::string line = fmt::format("frames {}, mean {:.2f} ms, p99 {:.2f} ms", frames, meanSeconds * 1000,
                                   p99Seconds * 1000);
    if (firstShownSeconds) line += fmt::format(", first frame {:.2f} s after start", *firstShownSeconds);
    return line;
}

namespace {
// Indexed by FramePart, so the order must match the enum; a name left out would leave a null
// pointer at the end.
constexpr std::array<const char*, kFrameParts> kPartNames{"game", "build", "draw", "present"};
}  // namespace

std::string FrameStats::MeanPartsLine() const {
    std::string line = "mean frame:";
    for (size_t p = 0; p < kFrameParts; ++p)
        line += fmt::format("{} {} {:.2f}", p ? "," : "", kPartNames[p], meanParts[p] * 1000);
    return line + " ms";
}

std::string FrameStats::SlowestLine() const {
    // Entry e names the event of bit 1 << e, so the order follows FrameEvent.
    static constexpr std::array<const char*, kFrameEvents> kEvents{"backdrop", "glyphs", "slow motion",
                                                                   "screenshot", "held"};
    std::string line =
        fmt::format("slowest 1 %: {} frames, mean {:.2f} ms:", slowest.frames, slowest.meanSeconds * 1000);
    for (size_t p = 0; p < kFrameParts; ++p)
        line += fmt::format("{} {} {:.2f}", p ? "," : "", kPartNames[p], slowest.meanParts[p] * 1000);
    line += ";";
    for (size_t e = 0; e < kFrameEvents; ++e)
        line += fmt::format("{} {} {}", e ? "," : "", kEvents[e], slowest.withEvent[e]);
    line += "; frames";
    for (size_t i = 0; i < slowest.worst.size(); ++i)
        line += fmt::format("{} {} ({:.2f})", i ? "," : "", slowest.worst[i].first,
                            slowest.worst[i].second * 1000);
    return line;
}

std::string FrameStats::StartupLine() const {
    return fmt::format("start-up: {} frames, slowest {:.2f} ms (frame {})", startup.frames,
                       startup.worstSeconds * 1000, startup.worstFrame);
}

std::optional<double> SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot; the command name
    // (field 2) is in parentheses and may hold blanks, so the fields are counted after it.
    std::ifstream in("/proc/self/stat");
    // A file that cannot be opened gives an empty string, which the search for the parenthesis
    // below turns into "nothing".
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last parenthesis, as the command name may itself contain one.
    const size_t close = stat.rfind(')');
    timespec now{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (close == std::string::npos || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    // Skips the parenthesis and the blank after it, so the stream starts at field 3.
    std::istringstream fields(stat.substr(close + 2));
    std::string skipped;
    for (int field = 3; field < 22; ++field) fields >> skipped;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return std::nullopt;
    const double uptime = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    // Ticks become seconds first: at 100 ticks a second, a start at tick 12345 is 123.45 s, so an
    // uptime of 123.63 s gives 0.18 s.
    return std::max(0.0, uptime - static_cast<double>(startTicks) / static_cast<double>(ticks));
}

FrameStats FrameTimer::Stats() const {
    FrameStats stats;
    stats.frames = static_cast<long long>(samples_.size());
    stats.firstShownSeconds = firstShown_;
    // Without samples the defaults stand (worst frame −1); the divisions and the percentile's
    // index below need at least one.
    if (samples_.empty()) return stats;
    double total = 0;
    for (const FrameSample& s : samples_) {
        total += s.seconds;
        for (size_t p = 0; p < kFrameParts; ++p) stats.meanParts[p] += s.parts[p];
    }
    stats.meanSeconds = total / static_cast<double>(samples_.size());
    for (double& part : stats.meanParts) part /= static_cast<double>(samples_.size());
    // Frame numbers, slowest first.
    std::vector<size_t> order(samples_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so frames of equal time stay in recording order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return samples_[a].seconds > samples_[b].seconds; });
    // Nearest rank: the smallest value with at least 99 % of the frames at or below it.
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(samples_.size())));
    // With 250 frames the rank is 248, so this takes order[2], the third slowest; with a single
    // frame it takes order[0].
    stats.p99Seconds = samples_[order[samples_.size() - rank]].seconds;

    const auto firstPicture = std::find_if(samples_.begin(), samples_.end(), [](const FrameSample& s) {
        return (s.events & kBackdropRedrawn) != 0;
    });
    // A picture first shown at frame 47 gives 47 + 1 + 60 = 108 frames, or fewer if the run ended
    // sooner.
    const size_t startupEnd =
        firstPicture == samples_.end()
            ? samples_.size()
            : std::min(samples_.size(),
                       static_cast<size_t>(firstPicture - samples_.begin() + 1 + FrameStats::kStartupTail));
    stats.startup.frames = static_cast<long long>(startupEnd);
    for (size_t i = 0; i < startupEnd; ++i) {
        // On a tie the earlier frame stays the worst.
        if (samples_[i].seconds <= stats.startup.worstSeconds) continue;
        stats.startup.worstSeconds = samples_[i].seconds;
        stats.startup.worstFrame = static_cast<long long>(i);
    }

    FrameStats::Slowest& slow = stats.slowest;
    // Rounds down: 250 frames give 2, and fewer than 100 still give 1.
    const size_t count = std::max<size_t>(1, samples_.size() / 100);
    slow.frames = static_cast<long long>(count);
    for (size_t i = 0; i < count; ++i) {
        const FrameSample& s = samples_[order[i]];
        slow.meanSeconds += s.seconds / static_cast<double>(count);
        for (size_t p = 0; p < kFrameParts; ++p) slow.meanParts[p] += s.parts[p] / static_cast<double>(count);
        // Adds bit e as 0 or 1; a frame with several events counts under each of them.
        for (size_t e = 0; e < kFrameEvents; ++e) slow.withEvent[e] += (s.events >> e) & 1u;
        if (i < kWorstListed) slow.worst.emplace_back(static_cast<long long>(order[i]), s.seconds);
    }
    return stats;
}

}  // namespace app

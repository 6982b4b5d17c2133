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

std::optional<double> SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot; the command name
    // (field 2) is in parentheses and may hold blanks, so the fields are counted after it.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    timespec now{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (close == std::string::npos || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::string skipped;
    for (int field = 3; field < 22; ++field) fields >> skipped;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return std::nullopt;
    const double uptime = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    return std::max(0.0, uptime - static_cast<double>(startTicks) / static_cast<double>(ticks));
}

FrameStats FrameTimer::Stats() const {
    FrameStats stats;
    stats.frames = static_cast<long long>(seconds_.size());
    stats.firstShownSeconds = firstShown_;
    if (seconds_.empty()) return stats;
    stats.meanSeconds =
        std::accumulate(seconds_.begin(), seconds_.end(), 0.0) / static_cast<double>(seconds_.size());
    // Nearest rank: the smallest value with at least 99 % of the frames at or below it.
    std::vector<double> sorted = seconds_;
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    const auto nth = sorted.begin() + static_cast<long>(rank - 1);
    std::nth_element(sorted.begin(), nth, sorted.end());
    stats.p99Seconds = *nth;
    return stats;
}

}  // namespace app

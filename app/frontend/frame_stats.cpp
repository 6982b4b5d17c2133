#include "app/frontend/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

namespace app {

std::string FrameStats::Line() const {
    return fmt::format("frames {}, mean {:.2f} ms, p99 {:.2f} ms", frames, meanSeconds * 1000,
                       p99Seconds * 1000);
}

FrameStats FrameTimer::Stats() const {
    FrameStats stats;
    stats.frames = static_cast<long long>(seconds_.size());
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

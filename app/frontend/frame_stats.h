#pragma once
// Frame timing of the windowed run: how long each frame's work took (input, update, drawing
// and the buffer swap; not the wait for the next frame), in real seconds.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct FrameStats {
    long long frames = 0;
    double meanSeconds = 0;
    double p99Seconds = 0;  ///< 99th percentile: 99 % of the frames took at most this long
    /// Real seconds from the start of the process to the first frame shown, when known.
    std::optional<double> firstShownSeconds;

    /// "frames 600, mean 4.21 ms, p99 7.80 ms, first frame 0.18 s after start".
    std::string Line() const;
};

/// Real seconds since this process started (from the system's process table, to 10 ms), or
/// nothing where that cannot be read.
std::optional<double> SecondsSinceProcessStart();

class FrameTimer {
public:
    FrameTimer() { seconds_.reserve(4096); }
    /// Records one frame that took `seconds`.
    void Add(double seconds) { seconds_.push_back(seconds); }
    /// Records that the first frame was shown `secondsSinceStart` after the process started.
    void FirstShown(std::optional<double> secondsSinceStart) { firstShown_ = secondsSinceStart; }
    FrameStats Stats() const;

private:
    std::vector<double> seconds_;
    std::optional<double> firstShown_;
};

}  // namespace app

#pragma once
// Frame timing of the windowed run: how long each frame's work took (input, update, drawing
// and the buffer swap; not the wait for the next frame), in real seconds.

#include <string>
#include <vector>

namespace app {

struct FrameStats {
    long long frames = 0;
    double meanSeconds = 0;
    double p99Seconds = 0;  ///< 99th percentile: 99 % of the frames took at most this long

    /// "frames 600, mean 4.21 ms, p99 7.80 ms".
    std::string Line() const;
};

class FrameTimer {
public:
    FrameTimer() { seconds_.reserve(4096); }
    /// Records one frame that took `seconds`.
    void Add(double seconds) { seconds_.push_back(seconds); }
    FrameStats Stats() const;

private:
    std::vector<double> seconds_;
};

}  // namespace app

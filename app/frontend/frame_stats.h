#pragma once
// Frame timing of the windowed run: how long each frame's work took (input, update, drawing
// and the buffer swap; not the wait for the next frame), in real seconds, where that time went,
// and what the slowest frames had in common.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The parts of a frame's time, in the order a frame spends them.
enum class FramePart {
    Game,     ///< the world's step up to its draw phase: input, physics, updates, routines
    Build,    ///< the frame's batches gathered on the CPU
    Draw,     ///< the GL calls (a software renderer shades vertices here, pixels at the swap)
    Present,  ///< the buffer swap, with the pixels of the frame and the copy to the window
    Count
};
constexpr int kFrameParts = static_cast<int>(FramePart::Count);

/// Work a frame did beyond the usual, each a bit of FrameSample::events.
enum FrameEvent : unsigned {
    kBackdropRedrawn = 1u << 0,  ///< a new picture of the sky and backdrop was shown
    kGlyphsUploaded = 1u << 1,   ///< new glyphs went up into the atlas
    kSlowMotion = 1u << 2,       ///< the look of slow motion was on
    kScreenshot = 1u << 3,       ///< a screenshot was read and written
    kHeld = 1u << 4,             ///< not shown: the window kept its last frame (see GlRenderer::Frame)
};
constexpr int kFrameEvents = 5;

/// One frame as the timer records it.
struct FrameSample {
    double seconds = 0;  ///< the whole frame
    std::array<double, kFrameParts> parts{};
    unsigned events = 0;  ///< FrameEvent bits
};

struct FrameStats {
    long long frames = 0;
    double meanSeconds = 0;
    double p99Seconds = 0;  ///< 99th percentile: 99 % of the frames took at most this long
    std::array<double, kFrameParts> meanParts{};  ///< each part's mean over all frames
    /// Real seconds from the start of the process to the first frame shown, when known.
    std::optional<double> firstShownSeconds;

    /// The slowest 1 % of the frames (at least one when there are any): how many, the mean of
    /// each part, how many had each event, and the slowest few by frame number (from 0).
    struct Slowest {
        long long frames = 0;
        double meanSeconds = 0;
        std::array<double, kFrameParts> meanParts{};
        std::array<long long, kFrameEvents> withEvent{};
        std::vector<std::pair<long long, double>> worst;  ///< (frame, seconds), slowest first
    } slowest;

    /// The start-up: every frame up to the first that showed a picture of the backdrop (the
    /// game scene's first level on the screen) and the kStartupTail after it, or every frame
    /// when none did. How many, and the slowest of them (its number, its time).
    struct Startup {
        long long frames = 0;
        long long worstFrame = -1;
        double worstSeconds = 0;
    } startup;
    /// Frames of the start-up after the first picture of the backdrop: a second at 60 Hz.
    static constexpr long long kStartupTail = 60;

    /// "frames 600, mean 4.21 ms, p99 7.80 ms, first frame 0.18 s after start".
    std::string Line() const;
    /// "mean frame: game 1.10, build 0.80, draw 2.30, present 9.00 ms".
    std::string MeanPartsLine() const;
    /// "slowest 1 %: 6 frames, mean 31.20 ms: game 1.10, build 0.80, draw 2.30, present 27.00;
    /// backdrop 1, glyphs 0, slow motion 4, screenshot 0; frames 212 (40.10), 213 (33.00), ..."
    std::string SlowestLine() const;
    /// "start-up: 108 frames, slowest 12.40 ms (frame 47)".
    std::string StartupLine() const;
};

/// Real seconds since this process started (from the system's process table, to 10 ms), or
/// nothing where that cannot be read.
std::optional<double> SecondsSinceProcessStart();

class FrameTimer {
public:
    /// The slowest frames listed by number in FrameStats::Slowest::worst.
    static constexpr size_t kWorstListed = 8;

    FrameTimer() { samples_.reserve(4096); }
    /// Records one frame.
    void Add(const FrameSample& sample) { samples_.push_back(sample); }
    /// Records that the first frame was shown `secondsSinceStart` after the process started.
    void FirstShown(std::optional<double> secondsSinceStart) { firstShown_ = secondsSinceStart; }
    FrameStats Stats() const;

private:
    std::vector<FrameSample> samples_;
    std::optional<double> firstShown_;
};

}  // namespace app

#pragma once
// Where a frame's drawing time goes, pass by pass (--pass-times). While it is measuring, the
// renderer waits for the GL to finish each pass before it starts the next, so every pass is
// charged with its own pixels; a software renderer otherwise works on a whole frame at once at
// the buffer swap. The waits cost time of their own, so the passes add up to more than a frame
// takes without them: read the figures as shares, and frame times from a run without it.

#include <array>
#include <cstdint>
#include <string>

namespace app {

/// The renderer's passes in the order a frame draws them.
enum class RenderPass {
    Build,        ///< the frame's batches gathered on the CPU from the world
    Backdrop,     ///< the sky and the backdrop drawn into their picture (only when it changes)
    Clear,        ///< depth (and colour without a picture) cleared, the quads and atlas uploaded
    Sky,          ///< the picture of the sky and backdrop: copied, or tinted as flat strips and rows
    Opaque,       ///< the world's opaque meshes, near to far
    Translucent,  ///< the world's translucent meshes
    Flat,         ///< shadows, sprites, lines, trails and particles
    Overlay,      ///< the look of slow motion over the world
    Interface,    ///< panels, texts and icons
    Present,      ///< the buffer swap that shows the frame
    Count
};
constexpr int kRenderPasses = static_cast<int>(RenderPass::Count);

/// The pass's name as printed ("clear", "backdrop", ...).
const char* PassName(RenderPass pass);

class PassTimes {
public:
    /// Waits for the GL to finish what came before and starts the clock of a frame's first pass.
    void BeginFrame();
    /// Waits for the GL to finish `pass` and charges it with the real time since the end of the
    /// pass before it (or since BeginFrame).
    void End(RenderPass pass);
    /// Frames begun so far.
    long long Frames() const { return frames_; }
    /// Mean milliseconds per frame of pass `pass`, over every frame begun (a pass that some
    /// frames skip counts 0 in those).
    double MeanMilliseconds(RenderPass pass) const;
    /// "passes (ms per frame, waiting for each): clear 0.40, backdrop 0.01, ..., total 12.30".
    std::string Line() const;

private:
    std::array<double, kRenderPasses> seconds_{};
    long long frames_ = 0;
    std::uint64_t last_ = 0;  // SDL performance counter at the end of the last pass
};

}  // namespace app

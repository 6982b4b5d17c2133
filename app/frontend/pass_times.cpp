/*
 * Accumulates wall-clock time per render pass and averages it over the frames begun. BeginFrame
 * sets the shared timestamp, and each End charges the time since then to its pass and moves the
 * timestamp on, so BeginFrame must come first.
 */
#include "app/frontend/pass_times.h"

#include <SDL.h>
#include <fmt/format.h>

#include "app/frontend/gl_platform.h"

namespace app {

const char* PassName(RenderPass pass) {
    // Indexed by the enum's value, so the names must keep the order of RenderPass.
    static constexpr std::array<const char*, kRenderPasses> kNames{
        "build",       "backdrop", "clear",   "sky",       "opaque",
        "translucent", "flat",     "overlay", "interface", "present"};
    return kNames[static_cast<size_t>(pass)];
}

void PassTimes::BeginFrame() {
    glFinish();
    last_ = SDL_GetPerformanceCounter();
    ++frames_;
}

void PassTimes::End(RenderPass pass) {
    glFinish();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    seconds_[static_cast<size_t>(pass)] +=
        static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
}

double PassTimes::MeanMilliseconds(RenderPass pass) const {
    // 0.03 seconds over 10 frames gives 3 ms; before the first frame the result is 0.
    return frames_ > 0 ? seconds_[static_cast<size_t>(pass)] * 1000 / static_cast<double>(frames_) : 0;
}

std::string PassTimes::Line() const {
    std::string line = "passes (ms per frame, waiting for each):";
    double total = 0;
    for (int p = 0; p < kRenderPasses; ++p) {
        const double ms = MeanMilliseconds(static_cast<RenderPass>(p));
        // Sums unrounded means, so the total can differ slightly from the printed figures added
        // up.
        total += ms;
        line += fmt::format(" {} {:.2f},", PassName(static_cast<RenderPass>(p)), ms);
    }
    return line + fmt::format(" total {:.2f}", total);
}

}  // namespace app

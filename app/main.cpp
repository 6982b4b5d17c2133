// The velkaro executable: parses the command line, picks a front end and runs the frame loop.

#include <cstdio>
#include <cstdlib>

#include "app/demo.h"
#include "app/options.h"
#include "engine/log/log.h"
#include "engine/object/world.h"

namespace {

int RunHeadless(const app::Options& options) {
    engine::World world;
    app::BuildDemo(world);
    const auto dt = static_cast<float>(options.frameSeconds);
    long long frames = options.frames.value_or(0);
    if (!options.frames) {
        const double seconds = options.seconds.value_or(10.0);
        frames = static_cast<long long>(seconds / options.frameSeconds + 0.5);
    }
    for (long long i = 0; i < frames; ++i) world.Step(dt);
    std::printf("%s\n", app::DemoSummary(world).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParsedOptions parsed = app::ParseOptions(argc, argv);
    if (parsed.exitCode) {
        std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return *parsed.exitCode;
    }
    const app::Options& options = parsed.options;
    if (!options.headless) {
        // The windowed front end is not built yet; say so and run the headless demo.
        const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        engine::LogInfo(display ? "no window front end in this build yet: running the headless demo"
                                : "no display: running the headless demo");
    }
    return RunHeadless(options);
}

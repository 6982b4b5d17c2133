// The velkaro executable: parses the command line, picks a front end and runs the frame loop.

#include <cstdio>
#include <optional>
#include <string>

#include "app/demo.h"
#include "app/frontend/windowed_run.h"
#include "app/game_app.h"
#include "app/options.h"
#include "engine/log/log.h"

namespace {

// Levels the bot plays when there is no display and no instruction.
constexpr int kDemoLevels = 2;

// Frames a headless run lasts: --frames, or --seconds (default 10 s) of fixed frame time.
long long HeadlessFrames(const app::Options& options) {
    if (options.frames) return *options.frames;
    return static_cast<long long>(options.seconds.value_or(10.0) / options.frameSeconds + 0.5);
}

int RunHeadless(const app::Options& options) {
    app::GameApp game(options);
    std::string error;
    if (options.demo) {
        app::BuildDemo(game.world());
    } else if (!game.Start(error)) {
        std::fprintf(stderr, "velkaro: %s\n", error.c_str());
        return app::kExitBadFile;
    }
    const auto dt = static_cast<float>(options.frameSeconds);
    for (long long i = 0, frames = HeadlessFrames(options); i < frames && !game.Done(); ++i) game.Step(dt);
    if (options.demo) {
        std::printf("%s\n", app::DemoSummary(game.world()).c_str());
        return 0;
    }
    std::printf("%s\n", game.Finish().c_str());
    if (game.ExitCode() == 1) std::fprintf(stderr, "velkaro: autoplay stopped before winning its levels\n");
    return game.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParsedOptions parsed = app::ParseOptions(argc, argv);
    if (parsed.exitCode) {
        std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return *parsed.exitCode;
    }
    app::Options options = parsed.options;
    if (!options.headless) {
        std::string error;
        if (const std::optional<int> code = app::RunWindowed(options, error)) return *code;
        if (!options.screenshots.empty()) {
            std::fprintf(stderr, "velkaro: cannot write screenshots without a window: %s\n", error.c_str());
            return 1;
        }
        options.headless = true;
        // Without a window and without instructions, the demo run lets the bot play the first
        // two levels, so the summary tells what a player would have seen.
        const bool instructed = options.autoplay || !options.inputScript.empty() || options.frames ||
                                options.seconds || options.demo;
        if (!instructed) {
            options.autoplay = kDemoLevels;
            options.seconds = app::kAutoplaySafetySeconds;
        }
        engine::LogInfo("{}: running headless{}", error,
                        instructed ? "" : ", the bot plays the next two levels");
    }
    return RunHeadless(options);
}

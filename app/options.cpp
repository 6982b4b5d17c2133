#include "app/options.h"

#include <CLI/CLI.hpp>

namespace app {

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    CLI::App cli{"Velkaro: draw a line through the enemies, and the ninja cuts them down.\n"
                 "Without --headless the game opens a window when a display is available, "
                 "otherwise it runs a headless demo.",
                 "velkaro"};
    cli.add_flag("--headless", o.headless, "Run without a window, on a fixed frame time");
    long long frames = 0;
    double seconds = 0;
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
    framesOpt->excludes(secondsOpt);
    cli.add_option("--dt", o.frameSeconds, "Fixed frame time in seconds for headless runs (default 1/60)")
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--seed", o.seed, "Seed of the random generators (default 1)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        parsed.exitCode = 0;
        parsed.message = cli.help();
        return parsed;
    } catch (const CLI::ParseError& e) {
        parsed.exitCode = 2;
        parsed.message = std::string("velkaro: ") + e.what() + "\nRun with --help for the options.";
        return parsed;
    }
    if (framesOpt->count()) o.frames = frames;
    if (secondsOpt->count()) o.seconds = seconds;
    return parsed;
}

}  // namespace app

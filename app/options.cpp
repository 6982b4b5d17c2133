#include "app/options.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

namespace app {
namespace {

// A size option must read WxH.
std::string CheckSize(const std::string& s) {
    return std::regex_match(s, std::regex(R"(\d{2,5}x\d{2,5})")) ? std::string() : "expected WxH, e.g. 720x1280";
}

// Splits a checked "WxH".
void ReadSize(const std::string& s, int& width, int& height) {
    const auto x = s.find('x');
    width = std::stoi(s.substr(0, x));
    height = std::stoi(s.substr(x + 1));
}

// A file option must name a readable file.
std::string CheckReadableFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return "cannot read file '" + path + "'";
    return {};
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    CLI::App cli{"Velkaro: draw a line through the enemies, and the ninja cuts them down.\n"
                 "Without --headless the game opens a window when a display is available, "
                 "otherwise it runs headless.",
                 "velkaro"};
    cli.add_flag("--headless", o.headless, "Run without a window, on a fixed frame time");
    long long frames = 0;
    double seconds = 0;
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* secondsOpt =
        cli.add_option("--seconds", seconds, "Stop after S seconds of real (simulated) time")->check(CLI::PositiveNumber);
    framesOpt->excludes(secondsOpt);
    cli.add_option("--dt", o.frameSeconds, "Fixed frame time in seconds for headless runs (default 1/60)")
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--seed", o.seed, "Seed of the random generators (default 1)");
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress and the analytics outboxes");
    cli.add_flag("--offline", o.offline, "Run as if there were no network: the reachability probe fails at once");
    cli.add_option("--remote-config", o.remoteConfig,
                   "Remote settings: a JSON file (or http address) mapping each key to its value");
    std::string ads = "ready";
    cli.add_option("--ads", ads, "Adverts: ready, unavailable or skip (rewarded adverts end skipped)")
        ->check(CLI::IsMember({"ready", "unavailable", "skip"}));
    cli.add_option("--input", o.inputScript, "Pointer script (JSON lines of down, move, up and click events)")
        ->check([](const std::string& p) { return CheckReadableFile(p); });
    cli.add_option("--trace", o.tracePath, "Write a JSON-lines trace of what happened");
    std::string screen;
    cli.add_option("--screen", screen, "Headless screen size in pixels, WxH (default 720x1280)")->check(CheckSize);
    std::string window;
    cli.add_option("--window", window, "Window size, WxH (default 540x960, a portrait phone)")->check(CheckSize);
    std::vector<float> safeArea;
    cli.add_option("--safe-area", safeArea,
                   "Pixels the safe area leaves out at the bottom and the top, as a phone's home bar and "
                   "notch do: BOTTOM TOP (default 0 0)")
        ->expected(2)
        ->check(CLI::Range(0.0f, 10000.0f));
    cli.add_flag("--demo", o.demo, "Run the engine demo scene in place of the game");
    int autoplay = 1;
    auto* autoplayOpt = cli.add_option("--autoplay", autoplay,
                                       "Let the bot play through the pointer until it has won N levels (default "
                                       "1); the run fails if it has not within --seconds (default 30 minutes)")
                            ->expected(0, 1)
                            ->default_str("1")
                            ->check(CLI::Range(1, 1000000));
    std::vector<std::string> shots;
    std::vector<double> shotTimes;
    cli.add_option("--screenshot", shots,
                   "Write a PNG of the window at the time of the matching --at (repeatable); without "
                   "--frames or --seconds the run ends after the last one");
    cli.add_option("--at", shotTimes, "Seconds since the start (real time) of the matching --screenshot")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--stats", o.stats,
                 "Print the frame count, the mean and 99th-percentile frame times and when the first frame was "
                 "shown (window)");
    cli.add_flag("--pass-times", o.passTimes,
                 "Print the mean time of each drawing pass at the end; it waits for each pass to finish, so "
                 "frames run slower (window)");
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
    if (shots.size() != shotTimes.size()) {
        parsed.exitCode = 2;
        parsed.message = "velkaro: give each --screenshot FILE one --at SECONDS";
        return parsed;
    }
    if (!shots.empty() && o.headless) {
        parsed.exitCode = 2;
        parsed.message = "velkaro: --screenshot needs the window: drop --headless";
        return parsed;
    }
    for (size_t i = 0; i < shots.size(); ++i) o.screenshots.push_back({shots[i], shotTimes[i]});
    if (framesOpt->count()) o.frames = frames;
    if (secondsOpt->count()) o.seconds = seconds;
    if (autoplayOpt->count()) {
        o.autoplay = autoplay;
        if (!o.frames && !o.seconds) o.seconds = kAutoplaySafetySeconds;
    }
    o.ads = ads == "skip" ? AdsOption::Skip : ads == "unavailable" ? AdsOption::Unavailable : AdsOption::Ready;
    if (!screen.empty()) ReadSize(screen, o.screenWidth, o.screenHeight);
    if (!window.empty()) ReadSize(window, o.windowWidth, o.windowHeight);
    if (safeArea.size() == 2) {
        o.safeAreaBottom = safeArea[0];
        o.safeAreaTop = safeArea[1];
    }
    // A remote configuration that is a file must be readable; an address is fetched later.
    if (!o.remoteConfig.empty() && o.remoteConfig.rfind("http://", 0) != 0 && o.remoteConfig.rfind("https://", 0) != 0) {
        if (std::string err = CheckReadableFile(o.remoteConfig); !err.empty()) {
            parsed.exitCode = 2;
            parsed.message = "velkaro: --remote-config: " + err;
        }
    }
    return parsed;
}

}  // namespace app

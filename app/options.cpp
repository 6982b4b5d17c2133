/*
 * Turns the command line into an Options value, or into an exit code with a text to show. Options
 * are registered on a CLI11 parser, many with checks that run during the parse. Simple ones are
 * written straight into the result, while those that need converting, pairing or a given-or-not
 * test land in locals first. After the parse come the rules that span several options, then the
 * copy from the locals. A failure returns with exitCode set and the options possibly half filled,
 * so a caller must look at exitCode first.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "engine/io/number_text.h"

namespace app {
namespace {

constexpr int kMinSide = 10;

// A size option must read WxH, each side at least kMinSide pixels ("00x00" is no screen).
std::string CheckSize(const std::string& s) {
    std::smatch sides;
    // The pattern has to match first: it guarantees two groups of at most five digits, so
    // std::stoi can neither throw nor overflow. "00x00" matches it and is refused by the side
    // tests.
    if (!std::regex_match(s, sides, std::regex(R"((\d{2,5})x(\d{2,5}))")) || std::stoi(sides[1]) < kMinSide ||
        std::stoi(sides[2]) < kMinSide) {
        return "expected WxH with sides of at least 10 pixels, e.g. 720x1280";
    }
    return {};
}

// Splits a checked "WxH".
void ReadSize(const std::string& s, int& width, int& height) {
    // For "720x1280" the x is at index 3, giving "720" and "1280". Text that has not passed
    // CheckSize could make std::stoi throw.
    const auto x = s.find('x');
    width = std::stoi(s.substr(0, x));
    height = std::stoi(s.substr(x + 1));
}

bool IsHttpAddress(const std::string& text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

// A file option must name a readable regular file: a folder would read as empty, a FIFO could
// block the start for ever.

std::string CheckReadableFile(const std::string& path) {
    std::error_code error;
    // This test comes before the open, because opening is what could block. A path that does not
    // exist passes it and gets the "cannot read" message below; the error_code overloads keep file
    // system errors from throwing.
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        return "'" + path + "' is not a regular file";
    }
    std::ifstream in(path);
    if (!in) return "cannot read file '" + path + "'";
    return {};
}

// CLI11's range checks let NaN through (every comparison with NaN is false) and read 1e400 as
// infinity, so every real-valued option is first checked to be a finite number.
const CLI::Validator kFinite(
    [](const std::string& text) {
        // Text that does not parse gives an empty optional, which is tested before the value is
        // read.
        const std::optional<double> value = engine::ParseReal<double>(text);
        if (!value || !std::isfinite(*value)) {
            return "expected a finite number, not '" + text + "'";
        }
        return std::string();
    },
    "FINITE");

// A whole number must fit its 64-bit type; CLI11 would otherwise saturate a huge one.
const CLI::Validator kFitsInt64(
    [](const std::string& text) {
        long long value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Both tests are needed: ec catches empty text and overflow, such as 9223372036854775808,
        // while the end pointer catches trailing characters, since "12abc" would otherwise pass as
        // 12.
        if (ec != std::errc() || end != text.data() + text.size())
            return "expected a whole number, not '" + text + "'";
        return std::string();
    },
    "INT64");

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    // CLI11 keeps references to the variables bound below and fills them in parse(), so they must
    // all live until then.
    Options& o = parsed.options;
    CLI::App cli{
        "Velkaro: draw a line through the enemies, and the ninja cuts them down.\n"
        "Without --headless the game opens a window when a display is available, "
        "otherwise it runs headless.\n"
        "Exit codes: 0 done, 1 the autoplay bot did not win its levels, 2 a bad option or file, "
        "3 the progress could not be saved.",
        "velkaro"};
    cli.add_flag("--headless", o.headless, "Run without a window, on a fixed frame time");
    long long frames = 0;
    double seconds = 0;
    // Together the checks accept 1 to kMaxFrames: the range alone would let 0 through, which
    // PositiveNumber refuses.
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames (at most 600000000)")
                          ->check(kFitsInt64)
                          ->check(CLI::PositiveNumber)
                          ->check(CLI::Range(0LL, kMaxFrames));
    auto* secondsOpt =
        cli.add_option("--seconds", seconds, "Stop after S seconds of real (simulated) time (at most 1e7)")
            ->check(kFinite)
            ->check(CLI::PositiveNumber)
            ->check(CLI::Range(0.0, kMaxSeconds));
    // Giving both limits is a parse error, so at most one of them reaches the code after the
    // parse.
    framesOpt->excludes(secondsOpt);
    cli.add_option("--dt", o.frameSeconds, "Fixed frame time in seconds for headless runs (default 1/60)")
        ->check(kFinite)
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--seed", o.seed, "Seed of the random generators (default 1)");
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress and the analytics outboxes");
    auto* offlineOpt = cli.add_flag("--offline", o.offline,
                                    "Run as if there were no network: the reachability probe fails at once");
    cli.add_option("--probe-url", o.probeUrl,
                   "Web page the reachability probe fetches (http:// or https://), e.g. a local server")
        ->check([](const std::string& url) {
            return IsHttpAddress(url) ? std::string() : "expected an http(s) address";
        })
        ->excludes(offlineOpt);
    // No check is attached here, since the value may be an address; a file is tested after the
    // parse.
    cli.add_option("--remote-config", o.remoteConfig,
                   "Remote settings: a JSON file (or http address) mapping each key to its value");
    std::string ads = "ready";
    cli.add_option("--ads", ads, "Adverts: ready, unavailable or skip (rewarded adverts end skipped)")
        ->check(CLI::IsMember({"ready", "unavailable", "skip"}));
    cli.add_option("--input", o.inputScript, "Pointer script (JSON lines of down, move, up and click events)")
        ->check([](const std::string& p) { return CheckReadableFile(p); });
    cli.add_option("--trace", o.tracePath, "Write a JSON-lines trace of what happened");
    cli.add_option("--audio-out", o.audioOut,
                   "Write what the run sounds like (the mix the audio device would play, with the sound and "
                   "music switches applied) to a WAV file, 48 kHz stereo; the run is headless");
    std::string screen;
    cli.add_option("--screen", screen, "Headless screen size in pixels, WxH (default 720x1280)")
        ->check(CheckSize);
    std::string window;
    cli.add_option("--window", window, "Window size, WxH (default 540x960, a portrait phone)")
        ->check(CheckSize);
    // Takes exactly two values, and the checks apply to each one separately.
    std::vector<float> safeArea;
    cli.add_option("--safe-area", safeArea,
                   "Pixels the safe area leaves out at the bottom and the top, as a phone's home bar and "
                   "notch do: BOTTOM TOP (default 0 0)")
        ->expected(2)
        ->check(kFinite)
        ->check(CLI::Range(0.0f, 10000.0f));
    cli.add_flag("--demo", o.demo, "Run the engine demo scene in place of the game");
    int autoplay = 1;
    // The value may be left out: a bare --autoplay then takes the default string and counts as
    // given, with one level to win.
    auto* autoplayOpt =
        cli.add_option("--autoplay", autoplay,
                       "Let the bot play through the pointer until it has won N levels (default "
                       "1); the run fails if it has not within --seconds (default 30 minutes)")
            ->expected(0, 1)
            ->default_str("1")
            ->check(CLI::Range(1, 1000000));
    cli.add_flag("--shop", o.shop,
                 "With --autoplay: after each win the bot buys the cheapest store item it can afford");
    std::vector<std::string> shots;
    std::vector<double> shotTimes;
    cli.add_option("--screenshot", shots,
                   "Write a PNG of the window at the time of the matching --at (repeatable); without "
                   "--frames or --seconds the run ends after the last one");
    cli.add_option("--at", shotTimes, "Seconds since the start (real time) of the matching --screenshot")
        ->check(kFinite)
        ->check(CLI::NonNegativeNumber);
    cli.add_flag(
        "--stats", o.stats,
        "Print the frame count, the mean and 99th-percentile frame times, when the first frame was "
        "shown, where the mean frame and the slowest 1 % of the frames spent their time, and the slowest "
        "frame of the start-up (window)");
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
    // Files and times are paired by position, the first --screenshot with the first --at and so
    // on. The loop below indexes both lists with one counter and relies on equal sizes.
    if (shots.size() != shotTimes.size()) {
        parsed.exitCode = 2;
        parsed.message = "velkaro: give each --screenshot FILE one --at SECONDS";
        return parsed;
    }
    // The recording is the run's audio device, so there is no window to play it.
    if (!o.audioOut.empty()) {
        // Tested before headless is set, so the message names --audio-out; the next check would
        // tell the user to drop a --headless they may never have given.
        if (!shots.empty()) {
            parsed.exitCode = 2;
            parsed.message = "velkaro: --audio-out runs headless, so it cannot take --screenshot";
            return parsed;
        }
        o.headless = true;
    }
    if (!shots.empty() && o.headless) {
        parsed.exitCode = 2;
        parsed.message = "velkaro: --screenshot needs the window: drop --headless";
        return parsed;
    }
    for (size_t i = 0; i < shots.size(); ++i) o.screenshots.push_back({shots[i], shotTimes[i]});
    // Copied only when given, so an empty optional keeps meaning "no limit" and not a limit of 0.
    if (framesOpt->count()) o.frames = frames;
    if (secondsOpt->count()) o.seconds = seconds;
    if (autoplayOpt->count()) {
        o.autoplay = autoplay;
        // Must follow the two copies above, which show whether the user set a limit. "--autoplay
        // 3" alone gets 1800 seconds; with "--frames 600" it keeps just the frame limit.
        if (!o.frames && !o.seconds) o.seconds = kAutoplaySafetySeconds;
    }
    // IsMember has limited the text to three words, so the last branch can only mean "ready".
    o.ads = ads == "skip"          ? AdsOption::Skip
            : ads == "unavailable" ? AdsOption::Unavailable
                                   : AdsOption::Ready;
    // An empty string means the option was not given, and the defaults in Options stay.
    if (!screen.empty()) ReadSize(screen, o.screenWidth, o.screenHeight);
    if (!window.empty()) ReadSize(window, o.windowWidth, o.windowHeight);
    if (safeArea.size() == 2) {
        o.safeAreaBottom = safeArea[0];
        o.safeAreaTop = safeArea[1];
    }
    // A remote configuration that is a file must be readable; an address is fetched later.
    if (!o.remoteConfig.empty() && o.remoteConfig.rfind("http://", 0) != 0 &&
        o.remoteConfig.rfind("https://", 0) != 0) {
        if (std::string err = CheckReadableFile(o.remoteConfig); !err.empty()) {
            parsed.exitCode = 2;
            parsed.message = "velkaro: --remote-config: " + err;
        }
    }
    return parsed;
}

}  // namespace app

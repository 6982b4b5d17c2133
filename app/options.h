#pragma once
// Command-line options of the velkaro executable.

#include <optional>
#include <string>
#include <vector>

namespace app {

/// How the desktop ads kit behaves: adverts ready, never available, or rewarded ones skipped.
enum class AdsOption { Ready, Unavailable, Skip };

struct Options {
    bool headless = false;
    std::optional<long long> frames;   ///< stop after this many frames
    std::optional<double> seconds;     ///< stop after this much real (simulated) time
    double frameSeconds = 1.0 / 60.0;  ///< fixed frame time of headless runs
    unsigned seed = 1;
    std::string dataDir;       ///< preference store and outboxes; empty: the user's data folder
    bool offline = false;      ///< the internet is unreachable and the probe fails at once
    std::string probeUrl;      ///< http(s) page the reachability probe fetches; empty: the built-in one
    std::string remoteConfig;  ///< remote configuration: a JSON file or an http(s) address
    AdsOption ads = AdsOption::Ready;
    std::string inputScript;  ///< JSON-lines pointer script
    std::string tracePath;    ///< JSON-lines trace of the run
    std::string audioOut;     ///< WAV file of the run's sound (headless runs only)
    int screenWidth = 720;    ///< headless screen, pixels
    int screenHeight = 1280;
    /// Pixels the safe area leaves out at the bottom and the top of the screen (a phone's home
    /// bar and notch), headless and in the window.
    float safeAreaBottom = 0;
    float safeAreaTop = 0;
    bool demo = false;  ///< run the engine demo scene in place of the game
    /// Levels the autoplay bot is to win; the run ends once it has (--autoplay). Without
    /// --frames or --seconds such a run is cut off after kAutoplaySafetySeconds.
    std::optional<int> autoplay;
    /// The autoplay bot buys the cheapest affordable store item after each win (--shop).
    bool shop = false;

    // Windowed runs only.
    struct Screenshot {
        std::string path;
        double atSeconds = 0;  ///< real seconds since the start
    };
    std::vector<Screenshot> screenshots;  ///< PNGs of the window to write
    int windowWidth = 540;                ///< window size in window coordinates
    int windowHeight = 960;
    bool stats = false;      ///< print frame-time statistics at the end
    bool passTimes = false;  ///< time each drawing pass and print the means at the end
};

/// Upper bounds of --frames and --seconds: a run of about 115 days at 60 frames a second. Larger
/// values are refused rather than overflowing the frame count.
inline constexpr long long kMaxFrames = 600'000'000;
inline constexpr double kMaxSeconds = 1e7;

/// Simulated seconds after which an autoplay run that has not won its levels gives up.
inline constexpr double kAutoplaySafetySeconds = 30 * 60;

/// Result of parsing: the options, or an exit code with the text to print (help or an error).
struct ParsedOptions {
    Options options;
    std::optional<int> exitCode;
    std::string message;
};

/// Parses argv. `--help` gives exit code 0 with the help text; a bad or unknown option, or a
/// file that cannot be read, gives exit code 2 with a message that names it.
ParsedOptions ParseOptions(int argc, const char* const* argv);

}  // namespace app

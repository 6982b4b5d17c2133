#pragma once
// Command-line options of the velkaro executable.

#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long long> frames;   ///< stop after this many frames
    std::optional<double> seconds;     ///< stop after this much real (simulated) time
    double frameSeconds = 1.0 / 60.0;  ///< fixed frame time of headless runs
    unsigned seed = 1;
};

/// Result of parsing: the options, or an exit code with the text to print (help or an error).
struct ParsedOptions {
    Options options;
    std::optional<int> exitCode;
    std::string message;
};

/// Parses argv. `--help` gives exit code 0 with the help text; a bad or unknown option gives
/// exit code 2 with a message that names it.
ParsedOptions ParseOptions(int argc, const char* const* argv);

}  // namespace app

#pragma once
// The windowed run of the velkaro executable: the game (or the demo) in a window, stepped by
// the measured frame time, with sound when a device opens.

#include <optional>
#include <string>

#include "app/options.h"

namespace app {

/// Runs until the window closes, a limit of `options` (--frames, --seconds) is reached, the
/// autoplay bot is done, or, with screenshots asked for and no limit, the last screenshot is
/// written. Prints the
/// statistics line (--stats) and the summary. Returns the exit code, or nullopt with `error`
/// set when no window can be opened (the caller may run headless instead).
std::optional<int> RunWindowed(const Options& options, std::string& error);

}  // namespace app

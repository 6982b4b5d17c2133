#pragma once
// First-time hints: a line of advice the first time the player meets a new danger, shown on the
// interface's tutorial text while that danger is on screen, and never again.
//
//   Hostage  "don't cut the hostage"          while the first group with a hostage waits for
//                                             the line
//   Duel     "swipe the way the arrow points" while the swipe window of the first duel
//                                             exchange is open
//
// A hint counts as seen once it has been shown; that is kept in the preference store under its
// key ("hintHostageShown", "hintDuelShown": int, absent = 0, 1 once shown), so it survives
// restarts and new starts of the game. These keys add to the stored progress: the lessons of
// the first levels are taught by the tutorial zones, these two dangers by nothing else.

namespace Game {

enum class FirstHint { Hostage, Duel };

/// The hint's line, exactly as shown.
const char* FirstHintText(FirstHint hint);
/// Whether the hint has been shown before (stored).
bool FirstHintSeen(FirstHint hint);
/// Shows the hint on the tutorial text and stores it as seen, unless it was seen before.
/// Without a preference store it is shown but cannot be remembered (a warning says so).
void ShowFirstHint(FirstHint hint);
/// Hides the tutorial text if it shows this hint now; otherwise nothing.
void EndFirstHint(FirstHint hint);

}  // namespace Game

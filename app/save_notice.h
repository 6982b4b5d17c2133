#pragma once
// A line of text across the top of the screen that tells the player something went wrong
// outside the game (the progress cannot be saved). It sits above the game's interface, lasts a
// few seconds of real time, so a pause or slow motion does not hold it, and then goes.

#include <string>

#include "engine/object/world.h"

namespace app {

/// Name of the notice's canvas object, for tests that look for it.
inline constexpr const char* kNoticeObjectName = "Notice";

/// Shows `text` at the top of the screen for `seconds` of real time.
void ShowNotice(engine::World& world, const std::string& text, float seconds);

}  // namespace app

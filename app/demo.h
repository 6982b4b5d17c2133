#pragma once
// A small scene that exercises the engine kernel: spinning objects driven by per-frame
// callbacks, routines and tweens, with a camera, a sun, a floor and a title so a window shows
// them. Runs in place of the game with --demo, headless or in a window.

#include <string>

#include "engine/object/world.h"

namespace app {

/// Builds the demo into `world`.
void BuildDemo(engine::World& world);

/// One line describing what the demo did so far.
std::string DemoSummary(engine::World& world);

}  // namespace app

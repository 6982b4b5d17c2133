#pragma once
// The fixed frame the tests step their worlds by, so that no test depends on the wall clock.

#include "engine/object/world.h"

namespace test_support {

/// One frame: seconds of real time.
inline constexpr float kFrame = 1.0f / 60;

/// The whole number of frames nearest to `seconds` of real time.
constexpr int FramesIn(float seconds) {
    return static_cast<int>(seconds / kFrame + 0.5f);
}

/// Steps `world` by `frames` frames.
inline void StepFrames(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

}  // namespace test_support

#include "engine/time/time.h"

#include <algorithm>

namespace engine {

int Time::BeginFrame(float realSeconds) {
    realSeconds = std::max(0.0f, realSeconds);
    ++frameCount_;
    realDelta_ = realSeconds;
    scaledDelta_ = realSeconds * timeScale_;
    realTime_ += realSeconds;
    scaledTime_ += scaledDelta_;
    physicsAccumulator_ += scaledDelta_;
    // A long stall (a debugger, a slow disk) would owe hundreds of steps; cap it so the game
    // slows down instead of spiralling.
    constexpr int kMaxStepsPerFrame = 8;
    int steps = 0;
    while (physicsAccumulator_ >= fixedDelta_ - 1e-7 && steps < kMaxStepsPerFrame) {
        physicsAccumulator_ -= fixedDelta_;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) physicsAccumulator_ = std::min<double>(physicsAccumulator_, fixedDelta_);
    return steps;
}

}  // namespace engine

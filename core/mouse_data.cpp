/*
 * Builds touch records and derives each held record from the one before, so a drag adds up frame
 * by frame. Position and the two durations are not stored: they are read from the current world at
 * each call, so even an old copy answers with present values.
 */
#include "core/mouse_data.h"

#include "engine/input/input.h"
#include "engine/object/world.h"

namespace AppCore {

namespace {

float ScaledNow() {
    return static_cast<float>(engine::World::Current().time().ScaledTime());
}
float RealNow() {
    return static_cast<float>(engine::World::Current().time().RealTime());
}

}  // namespace

MouseData MouseData::GetDefaultFromUpdate() {
    return GetDefault(ScaledNow(), RealNow());
}

MouseData MouseData::GetDefault(float touchTime, float touchTimeUnscaled) {
    return MouseData(touchTime, touchTimeUnscaled);
}

MouseData::MouseData(const MouseData& previous, glm::vec2 position)
    : _isTouching(true),
      _touchTimeScaled(previous._touchTimeScaled),
      _touchTimeUnscaled(previous._touchTimeUnscaled),
      _previousFramePosition(position) {
    const glm::vec2 move =
        previous._previousFramePosition ? position - *previous._previousFramePosition : glm::vec2(0.0f);
    _frameDragDelta = move;
    _summaryDragDelta = previous._summaryDragDelta + move;
    // Sums path length, not net offset: moves of (3, 4) and then (-3, -4) leave a summary delta of
    // (0, 0) but a distance of 10.
    _summaryDragDistance = previous._summaryDragDistance + glm::length(move);
}

glm::vec2 MouseData::Position() const {
    if (!engine::World::HasCurrent()) return glm::vec2(0.0f);
    const auto* input = engine::World::Current().GetModule<engine::Input>();
    return input ? input->Position() : glm::vec2(0.0f);
}

float MouseData::TouchDurationScaled() const {
    return ScaledNow() - _touchTimeScaled;
}
float MouseData::TouchDurationUnscaled() const {
    return RealNow() - _touchTimeUnscaled;
}

}  // namespace AppCore

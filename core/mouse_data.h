#pragma once
// MouseData: the touch record, a small value that is copied whole (see IMouseData).

#include <optional>

#include <glm/glm.hpp>

#include "core/i_input_controller.h"

namespace AppCore {

class MouseData final : public IMouseData {
public:
    /// A default record stamped with the current scaled and real times.
    static MouseData GetDefaultFromUpdate();
    /// A default record stamped with the given scaled and real times (seconds).
    static MouseData GetDefault(float touchTime, float touchTimeUnscaled);

    /// The next record of a held touch, from the previous record and the pointer position now
    /// (pixels): touching; the frame move is `position` minus the previous position (zero when
    /// the previous record has none) and is added to both sums; the touch times are kept; the
    /// previous position becomes `position`.
    MouseData(const MouseData& previous, glm::vec2 position);

    bool IsTouching() const override { return _isTouching; }
    float TouchTimeScaled() const override { return _touchTimeScaled; }
    float TouchTimeUnscaled() const override { return _touchTimeUnscaled; }
    float SummaryDragDistance() const override { return _summaryDragDistance; }
    glm::vec2 SummaryDragDelta() const override { return _summaryDragDelta; }
    glm::vec2 FrameDragDelta() const override { return _frameDragDelta; }
    glm::vec2 Position() const override;
    std::optional<glm::vec2> PrevMousePos() const override { return _previousFramePosition; }
    float TouchDurationScaled() const override;
    float TouchDurationUnscaled() const override;

private:
    MouseData(float touchTime, float touchTimeUnscaled)
        : _touchTimeScaled(touchTime), _touchTimeUnscaled(touchTimeUnscaled) {}

    bool _isTouching = false;
    float _touchTimeScaled = 0;
    float _touchTimeUnscaled = 0;
    std::optional<glm::vec2> _previousFramePosition;
    float _summaryDragDistance = 0;
    glm::vec2 _summaryDragDelta{0.0f};
    glm::vec2 _frameDragDelta{0.0f};
};

}  // namespace AppCore

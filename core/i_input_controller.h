#pragma once
// Touch input: the touch record handed to every input handler, and the input controller's
// interface with its touched, hold and released events.
//
// Positions are screen pixels with the origin at the bottom-left corner, the coordinates the
// camera's screen-point-to-world ray takes. Times are seconds: scaled time runs at the engine
// time scale (and stands still at 0), real time does not.

#include <optional>

#include <glm/glm.hpp>

#include "engine/event/event.h"

namespace AppCore {

/// Read access to a touch record.
class IMouseData {
public:
    virtual ~IMouseData() = default;

    /// True in every record built while the pointer is held; false in a default record.
    virtual bool IsTouching() const = 0;
    /// Scaled time (seconds) when the touch began; for a default record, when it was made.
    virtual float TouchTimeScaled() const = 0;
    /// Real time (seconds) at the same moment.
    virtual float TouchTimeUnscaled() const = 0;
    /// Path length dragged since the touch began: the sum of the per-frame move lengths (pixels).
    virtual float SummaryDragDistance() const = 0;
    /// Net displacement since the touch began: the sum of the per-frame moves (pixels).
    virtual glm::vec2 SummaryDragDelta() const = 0;
    /// The move of the last frame (pixels).
    virtual glm::vec2 FrameDragDelta() const = 0;
    /// The pointer position now, read live from the engine (pixels); not stored in the record,
    /// so an old record answers with the current position. (0, 0) when the engine has no
    /// pointer input.
    virtual glm::vec2 Position() const = 0;
    /// Pointer position of the last frame in which the record was advanced; empty in a default
    /// record. Inside a hold handler it already holds this frame's position.
    virtual std::optional<glm::vec2> PrevMousePos() const = 0;
    /// Scaled seconds since TouchTimeScaled.
    virtual float TouchDurationScaled() const = 0;
    /// Real seconds since TouchTimeUnscaled.
    virtual float TouchDurationUnscaled() const = 0;
};

class MouseData;

/// Handlers of the three input events take the record by value: each handler gets its own copy
/// as it stood when the event was raised, and no handler can change the controller's record.
///   void OnHold(AppCore::MouseData data);
///   InputController::Instance()->OnMouseHoldEvent().Subscribe(this, &Swipe::OnHold);
class IInputController {
public:
    virtual ~IInputController() = default;

    /// A copy of the current record, taken now; later frames do not change it.
    virtual AppCore::MouseData MouseData() const = 0;
    /// Raised in the frame the pointer goes down, with a default record stamped now.
    virtual engine::Event<AppCore::MouseData>& OnMouseTouchedEvent() = 0;
    /// Raised every frame the pointer is held (the press frame too), with the advanced record.
    virtual engine::Event<AppCore::MouseData>& OnMouseHoldEvent() = 0;
    /// Raised in the frame the pointer goes up, with the last held record (a default record
    /// when the press and the release came in the same frame).
    virtual engine::Event<AppCore::MouseData>& OnMouseReleasedEvent() = 0;
};

}  // namespace AppCore

#pragma once
// InputController: the core service that turns the engine's primary pointer (first finger, or
// mouse button 0) into the touched, hold and released events and keeps the touch record.
//
// Every frame (Update) it runs three independent tests on the pointer, in this order:
//   pressed this frame  the record becomes a default record stamped now; touched is raised
//   held now            the record advances to the pointer position; hold is raised (so the
//                       press frame raises touched, then hold with a zero frame move)
//   released this frame released is raised with the last held record; the record becomes a
//                       default record stamped now
// While the time manager is paused nothing is raised: only the interface takes the pointer. A
// touch in progress when the pause begins is released at once, and a finger that is down during
// the pause is ignored until it is lifted; the next press after the pause is a new touch.
// Between touches TouchDurationScaled/Unscaled of the record measure the time since the last
// release (or since creation).

#include "core/i_input_controller.h"
#include "core/mouse_data.h"
#include "engine/object/component.h"

namespace AppCore {

class InputController : public engine::Component, public IInputController {
public:
    /// The single instance, or nullptr when there is none (or it was destroyed).
    static IInputController* Instance();

    /// The first InputController becomes Instance, is kept across scene changes, switches the
    /// engine's multi-touch off (only the primary pointer counts) and starts with a default
    /// record. A later one destroys its own object at once and does nothing else. Without the
    /// engine's pointer input module a warning is logged and no event is ever raised.
    void Awake() override;
    void Update() override;

    AppCore::MouseData MouseData() const override { return _mouseData; }
    engine::Event<AppCore::MouseData>& OnMouseTouchedEvent() override { return onMouseTouchedEvent_; }
    engine::Event<AppCore::MouseData>& OnMouseHoldEvent() override { return onMouseHoldEvent_; }
    engine::Event<AppCore::MouseData>& OnMouseReleasedEvent() override { return onMouseReleasedEvent_; }

private:
    AppCore::MouseData _mouseData = AppCore::MouseData::GetDefault(0, 0);
    // Touched was raised and released not yet.
    bool _touchOpen = false;
    // The pointer went down, or stayed down, during a pause; it is ignored until lifted.
    bool _pointerKeptFromPause = false;
    engine::Event<AppCore::MouseData> onMouseTouchedEvent_;
    engine::Event<AppCore::MouseData> onMouseHoldEvent_;
    engine::Event<AppCore::MouseData> onMouseReleasedEvent_;
};

}  // namespace AppCore

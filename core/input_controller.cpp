/*
 * Turns the engine's pointer state into touched, hold and released events, once per Update. One
 * record carries the touch: a press resets it, each held frame advances it, and a release hands it
 * out before resetting it. A pause closes an open touch early.
 */
#include "core/input_controller.h"

#include "core/time_manager.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"

namespace AppCore {

namespace {
engine::Ref<InputController> gInputController;
}  // namespace

IInputController* InputController::Instance() {
    return gInputController.Get();
}

void InputController::Awake() {
    // An instance that fails the claim leaves before touching the engine's input settings.
    if (!engine::ClaimSingleInstance(gInputController, *this, engine::CopyRemoval::Now)) return;
    if (auto* input = world().GetModule<engine::Input>()) {
        input->SetMultiTouchEnabled(false);
    } else {
        engine::LogWarning("InputController: the engine has no pointer input; no touch will be reported");
    }
    _mouseData = AppCore::MouseData::GetDefaultFromUpdate();
}

void InputController::Update() {
    const auto* input = world().GetModule<engine::Input>();
    if (!input) return;
    const ITimeManager* time = TimeManager::Instance();
    // With no time manager the game counts as running.
    if (time && time->IsPaused()) {
        // While paused only the interface takes the pointer: a touch in progress ends here, and
        // a finger down now stays the interface's until it is lifted.
        if (_touchOpen) {
            onMouseReleasedEvent_.Raise(_mouseData);
            _mouseData = AppCore::MouseData::GetDefaultFromUpdate();
            _touchOpen = false;
        }
        _pointerKeptFromPause = input->Held();
        return;
    }
    if (_pointerKeptFromPause) {
        // A new press ends the wait at once. Otherwise the lifting frame clears the flag but still
        // returns, so handlers get no release for a touch they never saw begin.
        if (!input->PressedThisFrame()) {
            _pointerKeptFromPause = input->Held();
            return;
        }
        _pointerKeptFromPause = false;
    }
    if (input->PressedThisFrame()) {
        _mouseData = AppCore::MouseData::GetDefaultFromUpdate();
        onMouseTouchedEvent_.Raise(_mouseData);
        _touchOpen = true;
    }
    if (input->Held()) {
        // Built from the previous record, so drag sums carry over; the press reset must come
        // first.
        _mouseData = AppCore::MouseData(_mouseData, input->Position());
        onMouseHoldEvent_.Raise(_mouseData);
    }
    if (input->ReleasedThisFrame()) {
        onMouseReleasedEvent_.Raise(_mouseData);
        _mouseData = AppCore::MouseData::GetDefaultFromUpdate();
        _touchOpen = false;
    }
}

}  // namespace AppCore

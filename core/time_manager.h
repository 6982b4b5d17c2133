#pragma once
// TimeManager: the core service through which the game changes the engine time scale and
// pauses. It remembers the last time scale asked for, so a pause (engine time scale 0) can be
// undone without losing a slow motion that was running.
// PauseActivatable shows or hides its object with the pause state; PauseButton pauses or resumes.
// The advertising and social-SDK code write the engine time scale directly; LastTimeScale does
// not see those writes.

#include "core/button_click_listener.h"
#include "core/i_time_manager.h"
#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"

namespace AppCore {

class TimeManager : public engine::Component, public ITimeManager {
public:
    /// The single instance, or nullptr when there is none (or it was destroyed).
    static ITimeManager* Instance();

    /// The first TimeManager becomes Instance, is kept across scene changes, starts running
    /// (not paused) and takes the engine time scale of this moment as LastTimeScale. A later one
    /// destroys its own object at once and does nothing else.
    void Awake() override;

    float LastTimeScale() const override { return lastTimeScale_; }
    float Timescale() const override;
    void SetTimescale(float v) override;
    bool IsPaused() const override { return _isPaused; }
    void SetIsPaused(bool p) override;
    engine::Event<bool>& OnPauseEvent() override { return onPauseEvent_; }
    engine::Event<float>& OnTimescaleChangedEvent() override { return onTimescaleChangedEvent_; }

private:
    bool _isPaused = false;
    float lastTimeScale_ = 1;
    engine::Event<bool> onPauseEvent_;
    engine::Event<float> onTimescaleChangedEvent_;
};

/// Shows or hides its own object with the pause state. When it starts it subscribes to the time
/// manager's OnPauseEvent and applies the current state at once; it unsubscribes when destroyed.
/// Hiding its own object does not unsubscribe it, so it comes back on the next pause change.
class PauseActivatable : public engine::Component {
public:
    static void Describe(engine::FieldTable<PauseActivatable>& t);

    void Start() override;
    void OnDestroy() override;

    /// The object is active exactly when this differs from the pause state: true shows it while
    /// running and hides it while paused; false shows it only while paused.
    bool _inactiveAtPause = false;

private:
    void OnPauseHandler(bool isPaused);
};

/// On each click of the UIButton on its object: writes `_isPaused` to the time manager's pause
/// state (an error is logged when there is none). The play screen's pause button has it true,
/// the pause panel's resume button false (the default).
class PauseButton : public ButtonClickListener {
public:
    static void Describe(engine::FieldTable<PauseButton>& t);

    void Click() override;

    /// The pause state a click sets: true pauses, false resumes.
    bool _isPaused = false;
};

}  // namespace AppCore

/*
 * Keeps a pause flag and a remembered time scale, and derives the engine's time scale from the
 * two. A button click ends in SetIsPaused, which updates the flag and the engine before it raises
 * the pause event, so a listener that asks the manager already sees the new state.
 * PauseActivatable objects answer that event by switching their own object on or off.
 */
#include "core/time_manager.h"

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"

namespace AppCore {

namespace {
engine::Ref<TimeManager> gTimeManager;
}  // namespace

ITimeManager* TimeManager::Instance() {
    return gTimeManager.Get();
}

void TimeManager::Awake() {
    if (!engine::ClaimSingleInstance(gTimeManager, *this, engine::CopyRemoval::Now)) return;
    _isPaused = false;
    lastTimeScale_ = world().time().TimeScale();
}

float TimeManager::Timescale() const {
    return world().time().TimeScale();
}

void TimeManager::SetTimescale(float v) {
    // During a pause the engine stays at 0 and the value is only remembered: after
    // SetTimescale(0.5), SetIsPaused(false) writes 0.5. Listeners are told at once in both cases.
    if (!_isPaused) world().time().SetTimeScale(v);
    lastTimeScale_ = v;
    onTimescaleChangedEvent_.Raise(v);
}

void TimeManager::SetIsPaused(bool p) {
    _isPaused = p;
    world().time().SetTimeScale(p ? 0.0f : lastTimeScale_);
    onPauseEvent_.Raise(p);
}

void PauseActivatable::Describe(engine::FieldTable<PauseActivatable>& t) {
    t.Field("_inactiveAtPause", &PauseActivatable::_inactiveAtPause);
}

void PauseActivatable::Start() {
    ITimeManager* timeManager = TimeManager::Instance();
    if (!timeManager) {
        engine::LogError("PauseActivatable '{}': there is no time manager to follow", ObjectName());
        return;
    }
    timeManager->OnPauseEvent().Subscribe(this, &PauseActivatable::OnPauseHandler);
    // The event tells only of later SetIsPaused calls, so an object started during a pause needs
    // the present state applied here.
    OnPauseHandler(timeManager->IsPaused());
}

void PauseActivatable::OnDestroy() {
    if (ITimeManager* timeManager = TimeManager::Instance()) {
        timeManager->OnPauseEvent().Unsubscribe(this, &PauseActivatable::OnPauseHandler);
    }
}

void PauseActivatable::OnPauseHandler(bool isPaused) {
    object().SetActive(_inactiveAtPause != isPaused);
}

void PauseButton::Describe(engine::FieldTable<PauseButton>& t) {
    t.Field("_isPaused", &PauseButton::_isPaused);
}

void PauseButton::Click() {
    ITimeManager* timeManager = TimeManager::Instance();
    if (!timeManager) {
        engine::LogError("PauseButton '{}': there is no time manager to {}", ObjectName(),
                         _isPaused ? "pause" : "resume");
        return;
    }
    // A phone has no key to pause with, so the play screen's button pauses (its _isPaused is
    // true) and the pause panel's resumes.
    timeManager->SetIsPaused(_isPaused);
}

}  // namespace AppCore

#pragma once
// The time manager's interface: the game's one way to change the engine time scale and to pause.

#include "engine/event/event.h"

namespace AppCore {

class ITimeManager {
public:
    virtual ~ITimeManager() = default;

    /// The last time scale written through SetTimescale (at creation, the engine time scale of
    /// that moment).
    virtual float LastTimeScale() const = 0;
    /// The engine time scale now: 0 while paused, whatever was asked for.
    virtual float Timescale() const = 0;
    /// Remembers `v` as LastTimeScale and, unless paused, makes it the engine time scale; while
    /// paused the engine time scale stays 0. Raises OnTimescaleChangedEvent with `v` every time
    /// (also for an unchanged value and while paused).
    virtual void SetTimescale(float v) = 0;

    virtual bool IsPaused() const = 0;
    /// Sets the pause state, sets the engine time scale to 0 (paused) or LastTimeScale
    /// (running) and raises OnPauseEvent with `p`, also when `p` equals the current state.
    virtual void SetIsPaused(bool p) = 0;

    /// Raised on every SetIsPaused, with the written value.
    virtual engine::Event<bool>& OnPauseEvent() = 0;
    /// Raised on every SetTimescale, with the written value.
    virtual engine::Event<float>& OnTimescaleChangedEvent() = 0;
};

}  // namespace AppCore

#pragma once
// A hit-stop: the game stands still for a few frames at the moment a blow lands, so the blow is
// felt. Time is stopped (engine time scale 0) for a short span of real time and then given back
// the scale that was asked for before. Everything timed in scaled time (the dash, the attack's
// waits, physics) simply waits those frames out, so no scaled duration changes.
//
// The stop gives way to whoever changes the time scale meanwhile: the scale is restored only if
// the time manager still holds the stop's own 0 as the last scale asked for (a pause keeps its
// hold over the restore, as it does over every change).

namespace Game {

/// Real seconds of the hit-stop of one cut: four frames at 60 frames a second.
inline constexpr float kCutHitStopSeconds = 4.0f / 60.0f;

/// Stops time for `realSeconds`. Nothing when time already stands still, or without a time
/// manager (an error is logged).
void HitStop(float realSeconds);

}  // namespace Game

#pragma once
// Beats of time: the game held at another time scale for a moment of real time, then given back
// the scale that was asked for before. A hit-stop holds it still (scale 0) for a few frames at
// the moment a blow lands, so the blow is felt; a boss's fall holds it slow. Everything timed in
// scaled time (the dash, the attacks' waits, physics) simply runs slower or waits those frames
// out, so no scaled duration changes.
//
// A beat gives way to whoever changes the time scale meanwhile: the scale before it is restored
// only if the time manager still holds the beat's own scale as the last one asked for (a pause
// keeps its hold over the restore, as it does over every change).

namespace Game {

/// Real seconds of the hit-stop of one cut: four frames at 60 frames a second.
inline constexpr float kCutHitStopSeconds = 4.0f / 60.0f;

/// Holds the time scale at `scale` for `realSeconds`, then restores the one before. Nothing when
/// time already runs at `scale`, or without a time manager (an error is logged).
void HoldTimescale(float scale, float realSeconds);

/// Stops time for `realSeconds` (HoldTimescale at 0).
void HitStop(float realSeconds);

}  // namespace Game

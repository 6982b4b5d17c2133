#pragma once
// The weight of a hit: what the window shows in the moment the ninja dies or cuts an enemy,
// without changing when the game shows its panels.
//
// A death flashes the screen red (the interface's ScreenFlash), shakes the main camera hard for
// a moment and writes its cause on the lose panel (its LoseReason); a cut gives the camera a
// short, light jolt. Each part that the scene lacks is left out.

namespace Game {

/// What ended the run, for the lose panel's line.
enum class DeathCause {
    Shuriken,    ///< "hit by a shuriken"
    CutHostage,  ///< "you cut the hostage"
    Boss         ///< "hit by the boss": any death in a boss duel, by a blade or a thrown one
};

/// The flash, the shake and the lose panel's line of a death. Call it before the loss is
/// reported, so the line is there when the panel opens.
void PlayDeathBeat(DeathCause cause);
/// The light shake of one cut.
void PlayCutShake();

}  // namespace Game

#pragma once
// The weight of a hit: what the window shows in the moment the ninja dies or cuts an enemy,
// without changing when the game shows its panels.
//
// A death flashes the screen red (the interface's ScreenFlash), shakes the main camera hard for
// a moment and writes its cause on the lose panel (its LoseReason). A cut gives the camera a
// short, light jolt, stops the game for a few frames (hit_stop.h) and draws a streak of light
// across the enemy along the blade's way (SlashFlash). Each part that the scene lacks is left
// out.

#include <glm/glm.hpp>

namespace Game {

enum class AttackType : int;

/// What ended the run, for the lose panel's line.
enum class DeathCause {
    Shuriken,    ///< "hit by a shuriken"
    CutHostage,  ///< "you cut the hostage"
    Boss         ///< "hit by the boss": any death in a boss duel, by a blade or a thrown one
};

/// The flash, the shake and the lose panel's line of a death. Call it before the loss is
/// reported, so the line is there when the panel opens.
void PlayDeathBeat(DeathCause cause);
/// The weight of one cut of an enemy standing at `enemyAt` (its feet, world units) by an
/// attack of `type`, dealt by a player facing right when `facingRight`.
void PlayCutBeat(const glm::vec3& enemyAt, AttackType type, bool facingRight);
/// The way the blade goes through the enemy in the level plane for an attack of `type` made
/// facing right (mirrored for the left): down from above for the jump attack, up through the
/// middle for the first single attack (its halves fly apart sideways), across and down for the
/// others.
glm::vec2 SlashDirection(AttackType type);

}  // namespace Game

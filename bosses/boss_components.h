#pragma once
// Registration of the component types of bosses/ (the duels and the boss health bar), so scenes
// and templates can place them and Instantiate can copy them.

namespace Game {

/// Registers the duel triggers, the bosses, their thrown weapons and the boss health bar under
/// their own names. Safe to call more than once.
void RegisterBossComponents();

}  // namespace Game

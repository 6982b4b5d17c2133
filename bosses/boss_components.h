#pragma once
// Registration of the boss duels' component types.

namespace Game {

/// Registers the duel triggers, the bosses and their thrown weapons under their own names.
/// Safe to call more than once.
void RegisterBossComponents();

}  // namespace Game

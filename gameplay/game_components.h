#pragma once
// Registration of every component type of the game (gameplay, duels, interface), so scenes and
// templates can place them and Instantiate can copy them.

namespace Game {

/// Registers the game's component types under their own names. Safe to call more than once.
void RegisterGameComponents();

}  // namespace Game

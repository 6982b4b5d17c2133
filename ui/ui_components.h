#pragma once
// Registration of the component types of ui/ (the interface manager, the safe-area fit and the
// game's audio), so scenes and templates can place them and Instantiate can copy them.

namespace Game {

/// Registers every component type of ui/ under its own name. Safe to call more than once.
void RegisterInterfaceComponents();

/// Registers AudioManager (and the engine's audio types, so its clip fields load from WAV files).
void RegisterAudioManagerComponents();

}  // namespace Game

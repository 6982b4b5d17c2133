#pragma once
// Registration of the component types of ui/ (the interface manager, the death beat's flash and
// reason, the safe-area fit, the game's audio, the store, equipment and dojo), so scenes and templates can
// place them and Instantiate can copy them.

namespace Game {

/// Registers every component type of ui/ under its own name. Safe to call more than once.
void RegisterInterfaceComponents();

/// Registers AudioManager (and the engine's audio types, so its clip fields load from WAV files).
void RegisterAudioManagerComponents();

}  // namespace Game

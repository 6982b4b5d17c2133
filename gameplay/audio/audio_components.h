#pragma once
// Registration of the component type of gameplay/audio/ (the game's sound facade), so scenes and
// templates can place it and Instantiate can copy it.

namespace Game {

/// Registers AudioManager (and the engine's audio types, so its clip fields load from WAV files).
/// Safe to call more than once.
void RegisterAudioManagerComponents();

}  // namespace Game

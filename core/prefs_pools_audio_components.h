#pragma once
// Registration of the component types of the data service, the object pools and the audio
// controller, so that scenes and templates can place them and Instantiate can copy them.

namespace AppCore {

/// Registers DataManager, Pool, PoolableElement, PoolsManager, AudioController, AudioClipButton
/// and AudioNameButton under their own names, and the engine's audio types they use. Safe to
/// call more than once.
void RegisterPrefsPoolsAudioComponents();

}  // namespace AppCore

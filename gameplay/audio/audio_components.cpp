/*
 * Makes AudioManager creatable by name from data files, registering the engine's audio types ahead
 * of it.
 */
#include "gameplay/audio/audio_components.h"

#include "engine/assets/fields.h"
#include "engine/audio/audio_source.h"
#include "gameplay/audio/audio_manager.h"

namespace Game {

void RegisterAudioManagerComponents() {
    engine::RegisterAudioComponents();
    engine::RegisterComponent<AudioManager>("AudioManager");
}

}  // namespace Game

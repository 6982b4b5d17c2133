/*
 * Ties each component type to the name under which scenes and templates refer to it.
 */
#include "core/prefs_pools_audio_components.h"

#include "core/audio_buttons.h"
#include "core/audio_controller.h"
#include "core/data_manager.h"
#include "core/pool.h"
#include "core/pools_manager.h"
#include "engine/assets/fields.h"
#include "engine/audio/audio_source.h"

namespace AppCore {

void RegisterPrefsPoolsAudioComponents() {
    engine::RegisterAudioComponents();
    engine::RegisterComponent<DataManager>("DataManager");
    engine::RegisterComponent<Pool>("Pool");
    // Needed although the pool adds this component in code: a template that is itself a pooled
    // copy carries one, which Instantiate has to copy.
    engine::RegisterComponent<PoolableElement>("PoolableElement");
    engine::RegisterComponent<PoolsManager>("PoolsManager");
    engine::RegisterComponent<AudioController>("AudioController");
    engine::RegisterComponent<AudioClipButton>("AudioClipButton");
    engine::RegisterComponent<AudioNameButton>("AudioNameButton");
}

}  // namespace AppCore

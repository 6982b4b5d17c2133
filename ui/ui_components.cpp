/*
 * Registers the interface's component types with the engine by name; the audio part has its own
 * function, which the full registration calls and which can also be called alone.
 */
#include "ui/ui_components.h"

#include "engine/assets/fields.h"
#include "engine/audio/audio_source.h"
#include "ui/audio_manager.h"
#include "ui/lose_reason.h"
#include "ui/rooms_manager.h"
#include "ui/safe_area_helper.h"
#include "ui/screen_flash.h"
#include "ui/ui_manager.h"

namespace Game {

void RegisterInterfaceComponents() {
    engine::RegisterComponent<UIManager>("UIManager");
    engine::RegisterComponent<SafeAreaHelper>("SafeAreaHelper");
    engine::RegisterComponent<ScreenFlash>("ScreenFlash");
    engine::RegisterComponent<LoseReason>("LoseReason");
    // Audio and store types are registered by their own functions, so a new one belongs there.
    RegisterAudioManagerComponents();
    RegisterStoreComponents();
}

void RegisterAudioManagerComponents() {
    engine::RegisterAudioComponents();
    engine::RegisterComponent<AudioManager>("AudioManager");
}

}  // namespace Game

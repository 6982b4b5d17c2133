/*
 * Binds each listed component type to a text name through engine::RegisterComponent, then calls
 * RegisterPrefsPoolsAudioComponents for a further group, so one call covers both.
 */
#include "core/core_components.h"

#include "core/input_controller.h"
#include "core/log_manager.h"
#include "core/prefs_pools_audio_components.h"
#include "core/scene_manager.h"
#include "core/service_bootstrap.h"
#include "core/time_manager.h"
#include "engine/assets/fields.h"

namespace AppCore {

void RegisterCoreComponents() {
    // The string is independent of the class name, so renaming a class leaves its registered name
    // unchanged until the literal is edited too.
    engine::RegisterComponent<SceneManager>("SceneManager");
    engine::RegisterComponent<SceneButton>("SceneButton");
    engine::RegisterComponent<TimeManager>("TimeManager");
    engine::RegisterComponent<PauseActivatable>("PauseActivatable");
    engine::RegisterComponent<PauseButton>("PauseButton");
    engine::RegisterComponent<InputController>("InputController");
    engine::RegisterComponent<LogManager>("LogManager");
    engine::RegisterComponent<Initializer>("Initializer");
    engine::RegisterComponent<LoadingCanvas>("LoadingCanvas");
    RegisterPrefsPoolsAudioComponents();
}

}  // namespace AppCore

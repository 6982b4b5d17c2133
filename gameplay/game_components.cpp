/*
 * Makes the game's component types known to the engine by running each group's own registration in
 * turn, then adding SafeAreaHelper directly by name.
 */
#include "gameplay/game_components.h"

#include "engine/assets/fields.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/player_controller.h"
#include "gameplay/slow_motion_mode.h"
#include "ui/audio_manager.h"
#include "ui/safe_area_helper.h"

namespace Game {

void RegisterGameComponents() {
    RegisterFlowComponents();
    RegisterPlayerComponents();
    RegisterSlashComponents();
    RegisterFoesComponents();
    RegisterAudioManagerComponents();
    engine::RegisterComponent<SafeAreaHelper>("SafeAreaHelper");
}

}  // namespace Game

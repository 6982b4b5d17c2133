#include "gameplay/game_components.h"

#include "bosses/boss_components.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/player_controller.h"
#include "gameplay/setting_looks.h"
#include "gameplay/slow_motion_mode.h"
#include "ui/audio_manager.h"
#include "ui/safe_area_helper.h"

namespace Game {

void RegisterGameComponents() {
    RegisterFlowComponents();
    RegisterPlayerComponents();
    RegisterSlashComponents();
    RegisterFoesComponents();
    RegisterBossComponents();
    RegisterAudioManagerComponents();
    RegisterSettingLooksComponents();
    engine::RegisterComponent<SafeAreaHelper>("SafeAreaHelper");
}

}  // namespace Game

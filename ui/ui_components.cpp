/*
 * Ties four interface component classes to the name strings that scenes and templates use, so each
 * string must stay equal to the name stored there.
 */
#include "ui/ui_components.h"

#include "engine/assets/fields.h"
#include "ui/lose_reason.h"
#include "ui/safe_area_helper.h"
#include "ui/screen_flash.h"
#include "ui/ui_manager.h"

namespace Game {

void RegisterInterfaceComponents() {
    engine::RegisterComponent<UIManager>("UIManager");
    engine::RegisterComponent<SafeAreaHelper>("SafeAreaHelper");
    engine::RegisterComponent<ScreenFlash>("ScreenFlash");
    engine::RegisterComponent<LoseReason>("LoseReason");
}

}  // namespace Game

/*
 * Ties the store's component classes to the text names that scenes and templates use for them.
 */
#include "store/store_components.h"

#include "engine/assets/fields.h"
#include "store/camera_stage.h"
#include "store/character_skin_manager.h"
#include "store/rooms_manager.h"
#include "store/store.h"
#include "store/store_card.h"
#include "store/sword_manager.h"
#include "store/trail_showcase.h"

namespace Game {

void RegisterStoreComponents() {
    // The name is a plain string, independent of the class: renaming a class does not change it,
    // while changing the string breaks data that still uses the old one. A new component type in
    // this directory needs its own line here.
    engine::RegisterComponent<Store>("Store");
    engine::RegisterComponent<StoreCard>("StoreCard");
    engine::RegisterComponent<CharacterSkinManager>("CharacterSkinManager");
    engine::RegisterComponent<SwordManager>("SwordManager");
    engine::RegisterComponent<RoomsManager>("RoomsManager");
    engine::RegisterComponent<Room>("Room");
    engine::RegisterComponent<RoomClicker>("RoomClicker");
    engine::RegisterComponent<RoomItem>("RoomItem");
    engine::RegisterComponent<CameraStage>("CameraStage");
    engine::RegisterComponent<TrailShowcase>("TrailShowcase");
}

}  // namespace Game

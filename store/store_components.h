#pragma once
// Registration of the component types of store/ (the store and its cards, the equipment a
// character wears, the dojo, the store's stage and trail showcase), so scenes and templates can
// place them and Instantiate can copy them. The player's template carries the skin and sword
// components, so a world that builds the player registers these too.

namespace Game {

/// Registers Store, StoreCard, CharacterSkinManager, SwordManager, RoomsManager, Room,
/// RoomClicker, RoomItem, CameraStage and TrailShowcase under their own names. Safe to call more
/// than once.
void RegisterStoreComponents();

}  // namespace Game

/*
 * Shows one sword's model objects and hides those of the others. Start feeds the stored number to
 * the SetSwords overload that takes a sword, which then calls the list overload once per sword.
 */
#include "store/sword_manager.h"

#include <array>

#include "engine/prefs/prefs_module.h"

namespace Game {

void SwordManager::Describe(engine::FieldTable<SwordManager>& t) {
    t.Field("_swords", &SwordManager::_swords)
        .Field("_katanas", &SwordManager::_katanas)
        .Field("_sai", &SwordManager::_sai)
        .Field("_ninjato", &SwordManager::_ninjato)
        .Field("_odachi", &SwordManager::_odachi)
        .Field("_tanto", &SwordManager::_tanto)
        .Field("_rapier", &SwordManager::_rapier)
        .Field("_sword", &SwordManager::_sword)
        .Field("_epicSword", &SwordManager::_epicSword);
}

void SwordManager::Start() {
    SetSwords(static_cast<::Swords>(engine::PrefsModule::Store().GetInt("SwordIndex", 0)));
}

void SwordManager::SetSwords(::Swords sword) {
    _swords = sword;
    const int number = static_cast<int>(sword);
    // A damaged stored number such as -1 or 8 would index outside the table below, so the models
    // stay as they are.
    if (number < 0 || number >= kSwordCount) return;
    // The position here is the sword's enum number, so the order must follow ::Swords: number 2
    // shows _ninjato. Pointers avoid copying the lists.
    const std::array<const std::vector<engine::Ref<engine::Object>>*, kSwordCount> models{
        &_katanas, &_sai, &_ninjato, &_odachi, &_tanto, &_rapier, &_sword, &_epicSword};
    // The others first, so an object shared by two swords' arrays ends up shown.
    for (int i = 0; i < kSwordCount; ++i) {
        if (i != number) SetSwords(*models[i], false);
    }
    SetSwords(*models[number], true);
}

void SwordManager::SetSwords(const std::vector<engine::Ref<engine::Object>>& swords, bool isActive) {
    for (const engine::Ref<engine::Object>& sword : swords) {
        // Empty slots in a list are skipped.
        if (sword) sword->SetActive(isActive);
    }
}

}  // namespace Game

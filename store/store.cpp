/*
 * Keeps three things in step for skins, swords and trail colours: the unlocked lists in memory,
 * the stored preferences and the look of the two characters. The Use methods equip the main
 * character and store the choice, but only for a number in the unlocked list, so a Buy method has
 * to run before the matching Use method. The Show methods change the demonstration character alone
 * and store nothing. Awake brings stored lists and equipped numbers into agreement before the
 * interface marks its cards.
 */
#include "store/store.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_module.h"
#include "gameplay/game_controller.h"
#include "gameplay/swords_trail.h"
#include "store/character_skin_manager.h"
#include "store/stored_list.h"
#include "store/sword_manager.h"
#include "ui/ui_manager.h"
#include "util/random.h"

namespace Game {

namespace {

engine::Ref<Store> gStore;

constexpr const char* kSkinList = "SkinList";
constexpr const char* kSwordList = "SwordList";
constexpr const char* kTrailList = "TrailList";
constexpr const char* kSkinIndex = "SkinIndex";
constexpr const char* kSwordIndex = "SwordIndex";
constexpr const char* kTrailIndex = "TrailIndex";
// An exclusive bound for the random pick: 5 gives the swing types 0 to 4.
constexpr int kDemonstrationSwings = 5;

engine::Prefs& Prefs() {
    return engine::PrefsModule::Store();
}

bool Contains(const std::vector<int>& list, int number) {
    return std::find(list.begin(), list.end(), number) != list.end();
}

/// Writes the equipped item's name and number.
void StoreEquipped(const char* nameKey, std::string_view name, const char* indexKey, int number) {
    engine::Prefs& prefs = Prefs();
    // The name and the number describe the same item, so both are set before the one Save.
    prefs.SetString(nameKey, name);
    prefs.SetInt(indexKey, number);
    prefs.Save();
}

}  // namespace

void Store::Describe(engine::FieldTable<Store>& t) {
    t.Field("_demonstrationAnimation", &Store::_demonstrationAnimation)
        .Field("_mainCharacterSkin", &Store::_mainCharacterSkin)
        .Field("_demonstrationCharacterSkin", &Store::_demonstrationCharacterSkin)
        .Field("_mainCharacterSword", &Store::_mainCharacterSword)
        .Field("_demonstrationCharacterSword", &Store::_demonstrationCharacterSword)
        .Field("_mainCharacterSwordTrail", &Store::_mainCharacterSwordTrail)
        .Field("_demonstrationCharacterSwordTrail", &Store::_demonstrationCharacterSwordTrail);
}

Store* Store::Instance() {
    return gStore.Get();
}

void Store::Awake() {
    gStore = this;
    // The lists still hold just 0 here, so a stored number such as 3 is refused by the Use methods
    // and stays untouched in the preferences. CheckEquipped judges it below, once the real lists
    // are loaded: with [0,3] it stays, with [0,2] item 0 replaces it.
    UseTrail(TrailIndex());
    UseSkin(SkinIndex());
    UseSword(SwordIndex());
    for (const char* key : {kSkinList, kSwordList, kTrailList}) {
        if (Prefs().HasKey(key)) LoadLists(key);
    }
    CheckEquipped(kSkinIndex, _unlockedSkinsStoreIndexes, &Store::UseSkin);
    CheckEquipped(kSwordIndex, _unlockedSwordsStoreIndexes, &Store::UseSword);
    CheckEquipped(kTrailIndex, _unlockedTrailsStoreIndexes, &Store::UseTrail);
    GameController* controller = GameController::Instance();
    // Comes after the loading and the checks, so that the cards are marked from the final lists
    // and equipped numbers.
    if (UIManager* ui = controller ? controller->UI() : nullptr) {
        ui->SetOpenedCards();
    } else {
        engine::LogWarning("Store: there is no game controller with an interface; the cards are not marked");
    }
}

// Equipping 0 goes through the same unlock test as any other number. It succeeds because the lists
// begin as [0] and LoadLists puts 0 back where it is missing.
void Store::CheckEquipped(const char* indexKey, const std::vector<int>& unlocked, void (Store::*use)(int)) {
    const int equipped = Prefs().GetInt(indexKey, 0);
    if (Contains(unlocked, equipped)) return;
    engine::LogWarning("Store: the stored \"{}\" {} is not unlocked; item 0 is equipped instead", indexKey,
                       equipped);
    (this->*use)(0);
}

// --- equipping --------------------------------------------------------------------------------

void Store::UseSkin(int cardNumber) {
    // A locked number leaves the character, the preferences and the listeners alone. A missing
    // character component only causes a warning: the choice is still stored and reported. UseSword
    // and UseTrail follow the same steps.
    if (!Contains(_unlockedSkinsStoreIndexes, cardNumber)) return;
    if (CharacterSkinManager* skin = _mainCharacterSkin.Get()) {
        skin->SetSkins(static_cast<::Skins>(cardNumber));
    } else {
        engine::LogWarning("Store: _mainCharacterSkin is not set");
    }
    StoreEquipped("skin_name", SkinName(cardNumber), kSkinIndex, cardNumber);
    ReportAction("equip", ShopPage::Skin, cardNumber, 0);
}

void Store::UseSword(int cardNumber) {
    if (!Contains(_unlockedSwordsStoreIndexes, cardNumber)) return;
    if (SwordManager* sword = _mainCharacterSword.Get()) {
        sword->SetSwords(static_cast<::Swords>(cardNumber));
    } else {
        engine::LogWarning("Store: _mainCharacterSword is not set");
    }
    StoreEquipped("sword_name", SwordName(cardNumber), kSwordIndex, cardNumber);
    ReportAction("equip", ShopPage::Sword, cardNumber, 0);
}

void Store::UseTrail(int cardNumber) {
    if (!Contains(_unlockedTrailsStoreIndexes, cardNumber)) return;
    if (SwordsTrail* trail = _mainCharacterSwordTrail.Get()) {
        trail->SetTrailColor(static_cast<::TraliColor>(cardNumber));
    } else {
        engine::LogWarning("Store: _mainCharacterSwordTrail is not set");
    }
    StoreEquipped("tail_color", TrailName(cardNumber), kTrailIndex, cardNumber);
    ReportAction("equip", ShopPage::SwordTail, cardNumber, 0);
}

// --- the demonstration character ----------------------------------------------------------------

void Store::ShowSkin(int cardNumber) {
    CharacterSkinManager* skin = _demonstrationCharacterSkin.Get();
    if (!skin) {
        engine::LogWarning("Store: _demonstrationCharacterSkin is not set");
        return;
    }
    const int shown = InRangeOrZero(cardNumber, kSkinCount);
    skin->SetSkins(static_cast<::Skins>(shown));
    // The skin is put on first and then hidden by the same number: a locked card 4 gets
    // SetSkins(4), then SetHideSkin(4).
    if (!Contains(_unlockedSkinsStoreIndexes, cardNumber)) skin->SetHideSkin(shown);
}

void Store::ShowSword(int cardNumber) {
    if (SwordManager* sword = _demonstrationCharacterSword.Get()) {
        sword->SetSwords(static_cast<::Swords>(InRangeOrZero(cardNumber, kSwordCount)));
    } else {
        engine::LogWarning("Store: _demonstrationCharacterSword is not set");
    }
}

void Store::ShowTrailColor(int cardNumber) {
    if (SwordsTrail* trail = _demonstrationCharacterSwordTrail.Get()) {
        // The range check comes before the cast, so the enum gets one of its own values: 7 stays
        // 7, while 8 and -1 become 0.
        trail->SetTrailColor(static_cast<::TraliColor>(InRangeOrZero(cardNumber, kTrailCount)));
    } else {
        engine::LogWarning("Store: _demonstrationCharacterSwordTrail is not set");
    }
}

void Store::DemonstrationTrails() {
    engine::Animator* animator = _demonstrationAnimation.Get();
    if (!animator) {
        engine::LogWarning("Store: _demonstrationAnimation is not set");
        return;
    }
    animator->SetTrigger("Demonstration");
    animator->SetInteger("DemonstrationType", Extensions::DefaultRandom().Index(kDemonstrationSwings));
}

// --- unlocking ----------------------------------------------------------------------------------

void Store::BuySkin(int cardNumber) {
    // Expects a card that is not owned yet. The number is appended without a search, so a second
    // call with 3 would turn [0,3] into [0,3,3]. The item is not equipped here. BuySword and
    // BuyTrail work the same way.
    _unlockedSkinsStoreIndexes.push_back(cardNumber);
    SaveLists(kSkinList);
}

void Store::BuySword(int cardNumber) {
    _unlockedSwordsStoreIndexes.push_back(cardNumber);
    SaveLists(kSwordList);
}

void Store::BuyTrail(int cardNumber) {
    _unlockedTrailsStoreIndexes.push_back(cardNumber);
    SaveLists(kTrailList);
}

void Store::SaveLists(const std::string& listName) {
    if (listName == kSkinList) {
        SaveStoredList(kSkinList, _unlockedSkinsStoreIndexes);
    } else if (listName == kSwordList) {
        SaveStoredList(kSwordList, _unlockedSwordsStoreIndexes);
    } else if (listName == kTrailList) {
        SaveStoredList(kTrailList, _unlockedTrailsStoreIndexes);
    }
}

void Store::LoadLists(const std::string& listName) {
    const std::vector<int> kOwnedFromTheStart{0};
    // Item 0 is owned from the start whatever the stored list says, so something is always
    // owned and can be equipped.
    const auto load = [&](const char* key, int count) {
        std::vector<int> list = LoadStoredList(key, count, kOwnedFromTheStart);
        // A stored [3,5] passes the range check but lacks 0, so it becomes [0,3,5]. The change is
        // made in memory, and nothing is saved at this point.
        if (!Contains(list, 0)) {
            engine::LogWarning(
                "Store: the stored \"{}\" lacks item 0, which is owned from the start; added it", key);
            list.insert(list.begin(), 0);
        }
        return list;
    };
    if (listName == kSkinList) {
        _unlockedSkinsStoreIndexes = load(kSkinList, kSkinCount);
    } else if (listName == kSwordList) {
        _unlockedSwordsStoreIndexes = load(kSwordList, kSwordCount);
    } else if (listName == kTrailList) {
        _unlockedTrailsStoreIndexes = load(kTrailList, kTrailCount);
    }
}

int Store::SkinIndex() const {
    return Prefs().GetInt(kSkinIndex, 0);
}
// Sets the bare number, with no unlock check, no stored name, no change to the character and no
// call to Save. UseSkin is the method that does all of these. The sword and trail setters below
// behave alike.
void Store::SetSkinIndex(int index) {
    Prefs().SetInt(kSkinIndex, index);
}
int Store::SwordIndex() const {
    return Prefs().GetInt(kSwordIndex, 0);
}
void Store::SetSwordIndex(int index) {
    Prefs().SetInt(kSwordIndex, index);
}
int Store::TrailIndex() const {
    return Prefs().GetInt(kTrailIndex, 0);
}
void Store::SetTrailIndex(int index) {
    Prefs().SetInt(kTrailIndex, index);
}

}  // namespace Game

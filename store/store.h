#pragma once
// Store: the model of the store. It keeps which skins, swords and trail colours are unlocked
// (lists of card numbers, in unlock order), equips the player's ninja (the main character) with
// unlocked items, and previews any item on the store's demonstration character.
//
// Preference keys:
//   "SkinList", "SwordList", "TrailList" (string, absent at first)  the unlocked numbers as
//       compact JSON, e.g. [0,3]; written on each unlock, read when the store is created
//   "SkinIndex", "SwordIndex", "TrailIndex" (int, 0)  the equipped numbers; written on each
//       equip, read by the character components when they start
//   "skin_name", "sword_name", "tail_color" (string)  the equipped items' names, for the
//       level-finish metrics; written on each equip
// A stored list that does not parse as a JSON array of numbers in the kind's range is reported
// and replaced by [0], and a list without item 0 ("[]") gets it back (reported): item 0 is owned
// from the start. An equipped number that is not unlocked is reported and reset to 0, which
// equips item 0. The rest of the progress stays as it is.
//
// When created (Awake) it equips the stored numbers (with the lists still [0], this only writes
// the default names when nothing else is equipped), loads the stored lists, resets an equipped
// number that is not unlocked, and lets the store screen mark the unlocked cards.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/event/event.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "store/equipment.h"

namespace engine {
class Animator;
}

namespace Game {

class CharacterSkinManager;
class SwordManager;
class SwordsTrail;

class Store : public engine::Component {
public:
    static void Describe(engine::FieldTable<Store>& t);

    /// The store of the game scene, or nullptr.
    static Store* Instance();

    void Awake() override;

    /// Equip the main character with skin, sword or trail colour `cardNumber` when it is
    /// unlocked (writing its name and number to the store); otherwise nothing.
    void UseSkin(int cardNumber);
    void UseSword(int cardNumber);
    void UseTrail(int cardNumber);

    /// The demonstration character shows skin `cardNumber` (outside 1..9: 0); a locked skin
    /// shows as a black silhouette.
    void ShowSkin(int cardNumber);
    /// The demonstration character holds sword `cardNumber` (outside 1..7: 0), locked or not.
    void ShowSword(int cardNumber);
    /// The demonstration character's trail takes colour `cardNumber` (outside 1..7: 0).
    void ShowTrailColor(int cardNumber);
    /// The demonstration character swings to show its trail: trigger "Demonstration" with the
    /// integer "DemonstrationType" set to one of 0..4 at random.
    void DemonstrationTrails();

    /// Append `cardNumber` to the kind's unlocked list and save it. No coins change here.
    void BuySkin(int cardNumber);
    void BuySword(int cardNumber);
    void BuyTrail(int cardNumber);

    /// "SkinList", "SwordList" or "TrailList": store that list's JSON text under the name; any
    /// other name does nothing.
    void SaveLists(const std::string& listName);
    /// The same names: replace that list with the stored one (a bad value falls back to [0]).
    void LoadLists(const std::string& listName);

    const std::vector<int>& UnlockedSkinsStoreIndexes() const { return _unlockedSkinsStoreIndexes; }
    void SetUnlockedSkinsStoreIndexes(std::vector<int> list) { _unlockedSkinsStoreIndexes = std::move(list); }
    const std::vector<int>& UnlockedSwordsStoreIndexes() const { return _unlockedSwordsStoreIndexes; }
    void SetUnlockedSwordsStoreIndexes(std::vector<int> list) {
        _unlockedSwordsStoreIndexes = std::move(list);
    }
    const std::vector<int>& UnlockedTrailsStoreIndexes() const { return _unlockedTrailsStoreIndexes; }
    void SetUnlockedTrailsStoreIndexes(std::vector<int> list) {
        _unlockedTrailsStoreIndexes = std::move(list);
    }

    /// Raised for every purchase, rewarded unlock and equip: the action ("buy", "reward" or
    /// "equip"), the page, the card number and the coins paid (0 unless bought with coins).
    engine::Event<std::string_view, ShopPage, int, int> OnStoreAction;
    void ReportAction(std::string_view action, ShopPage page, int cardNumber, int price) {
        OnStoreAction.Raise(action, page, cardNumber, price);
    }

    /// The equipped numbers as stored ("SkinIndex", "SwordIndex", "TrailIndex"; 0 when absent).
    int SkinIndex() const;
    void SetSkinIndex(int index);
    int SwordIndex() const;
    void SetSwordIndex(int index);
    int TrailIndex() const;
    void SetTrailIndex(int index);

    // Set-up fields (scene).
    engine::Ref<engine::Animator> _demonstrationAnimation;
    engine::Ref<CharacterSkinManager> _mainCharacterSkin;
    engine::Ref<CharacterSkinManager> _demonstrationCharacterSkin;
    engine::Ref<SwordManager> _mainCharacterSword;
    engine::Ref<SwordManager> _demonstrationCharacterSword;
    engine::Ref<SwordsTrail> _mainCharacterSwordTrail;
    engine::Ref<SwordsTrail> _demonstrationCharacterSwordTrail;

private:
    /// Resets the equipped number under `indexKey` to 0 (equipping item 0) when it is not in
    /// `unlocked`.
    void CheckEquipped(const char* indexKey, const std::vector<int>& unlocked, void (Store::*use)(int));

    std::vector<int> _unlockedSkinsStoreIndexes{0};
    std::vector<int> _unlockedSwordsStoreIndexes{0};
    std::vector<int> _unlockedTrailsStoreIndexes{0};
};

}  // namespace Game

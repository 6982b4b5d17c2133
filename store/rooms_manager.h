#pragma once
// The dojo: a room that the player decorates with coins. The room holds decoration items,
// hidden at first (scale 0), and buy buttons called clickers, each with a price. Buying a
// clicker reveals its item with a little bounce, hides the clicker and opens the clickers that
// follow it, so the room fills up along a fixed chain. A clicker the player cannot afford
// offers a rewarded advert; a watched advert buys it for free.
//
//   RoomsManager  the game scene's keeper of the open clickers and revealed items (reached
//                 through GameController::RoomsManager())
//   Room          one room: its clickers and items (a clicker's or item's number is its index)
//   RoomClicker   one buy button, with its item and its follow-up clickers
//   RoomItem      one decoration item
//
// Preference keys (the game has one room):
//   "Room1_Clickers" (string, absent until the first purchase)  the open clicker numbers as
//       compact JSON, e.g. [0,2,5]; [0,13] before the first purchase
//   "Room1_Items" (string, absent until the first purchase)  the revealed item numbers in
//       reveal order; [] before the first purchase
//   "money" (int, 0)  the coin balance (core/wallet.h), paid from by a coin purchase
// A stored list that is not a JSON array of numbers within the room is reported and replaced by
// its value before the first purchase. Which clickers were bought is not stored apart: a clicker
// whose item is revealed was, and it stays used across restarts.

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/event/event.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/elements.h"

namespace Game {

class Room;
class RoomClicker;

class RoomsManager : public engine::Component {
public:
    static void Describe(engine::FieldTable<RoomsManager>& t);

    /// Loads "Room1_Clickers" and "Room1_Items" when they exist, and restores the used
    /// clickers of room 0 from them (RestoreUsedClickers).
    void Awake() override;

    /// Removes the first `removeIndex` from the open clickers, appends every non-zero number of
    /// `addIndexs` in order (0 marks an empty position) and saves "Room1_Clickers".
    void AddClickerIndexes(const std::vector<int>& addIndexs, int removeIndex);
    /// Appends `index` to the revealed items and saves "Room1_Items".
    void AddRoomItems(int index);
    /// Store the list's JSON text when `listName` is "Room1_Clickers" (or "Room1_Items");
    /// any other name does nothing.
    void SaveRoomClickerList(const std::string& listName);
    void SaveRoomItemsList(const std::string& listName);
    /// Replace the list with the stored text under the same name condition.
    void LoadRoomClickerList(const std::string& listName);
    void LoadRoomItemList(const std::string& listName);
    /// Buys the clicker that waited for a rewarded advert (TempIndex) in room 0, without coins.
    void BuyCurrentItem();
    /// What the revealed items say was bought, applied to `room`: every clicker
    /// whose item is revealed shows as used and stays so, and the open clickers agree with it
    /// (no used clicker among them, every follow-up of a used one that is not used itself). A
    /// damaged open list that fell back to the first clickers, or one left behind by a game
    /// closed between the item's save and the list's, is thus made whole; "Room1_Clickers" is
    /// saved when it changed.
    void RestoreUsedClickers(Room& room);

    /// The first room, or nullptr (logged) when the set-up has none.
    Room* FirstRoom() const;

    /// Number of the clicker waiting for a rewarded advert.
    int TempIndex() const { return _tempIndex; }
    void SetTempIndex(int index) { _tempIndex = index; }
    const std::vector<int>& UnlockedClickersIndexes() const { return _unlockedClickersIndexes; }
    const std::vector<int>& UnlockedRoomItemsIndexes() const { return _unlockedRoomItemsIndexes; }

    /// Raised when a clicker is bought, with its number and the coins paid (0 for an advert).
    engine::Event<int, int> OnClickerBought;

    // Set-up fields (scene). Only room 0 is used.
    std::vector<engine::Ref<Room>> _rooms;

private:
    friend class RoomClicker;
    /// How many clickers and items room 0 has (the bound of the stored numbers).
    int ClickerCount() const;
    int ItemCount() const;

    int _tempIndex = 0;
    std::vector<int> _unlockedClickersIndexes{0, 13};
    std::vector<int> _unlockedRoomItemsIndexes;
};

class Room : public engine::Component {
public:
    static void Describe(engine::FieldTable<Room>& t);

    /// Shows the open clickers and sets the revealed items to full size, without the bounce.
    void Start() override;

    /// Refreshes every clicker's offer from the balance; CanBuy is then whether some open
    /// clicker is affordable.
    void CheckAll();
    /// Buys the clicker whose number is the manager's TempIndex, without coins.
    void BuyItem();
    /// Activates the scene objects of `clickers`.
    void ActiveClickers(const std::vector<engine::Ref<RoomClicker>>& clickers);
    /// Sets `items` to full size.
    void ActiveItems(const std::vector<engine::Ref<engine::Object>>& items);

    /// Some open clicker is affordable (the dojo arrow follows it).
    bool CanBuy() const { return _canBuy; }

    // Set-up fields (scene).
    std::vector<engine::Ref<RoomClicker>> _roomClickers;
    std::vector<engine::Ref<engine::Object>> _roomItems;

private:
    bool _canBuy = false;
};

class RoomItem : public engine::Component {
public:
    static void Describe(engine::FieldTable<RoomItem>& t);

    /// Reveals the item: recorded by the manager, activated, and bounced to full size (1.15,
    /// 0.9, 1, 0.25 s each).
    void Apear();

    // Set-up field (scene): this item's number.
    int _index = 0;
};

class RoomClicker : public engine::Component {
public:
    static void Describe(engine::FieldTable<RoomClicker>& t);

    /// Shows the price.
    void Start() override;

    /// The clicker's button was tapped: pays and buys when the balance covers the price at this
    /// moment (coins, item and lists in one save), shows the advert face when it no longer does,
    /// and asks for the rewarded advert that buys it when the face was already the advert's (the
    /// manager's TempIndex remembers which clicker).
    void Clicker();
    /// Coin face when the balance covers the price, else the advert face.
    void CheckIfCanBuy();
    /// Reveals the item, opens the follow-up clickers that are not bought, saves the lists,
    /// refreshes the room, and shrinks this clicker away in 0.3 s. No coins change here.
    void Buy();

    int Index() const { return _index; }
    int Price() const { return _price; }
    bool IsRewardVideo() const { return _isRewardVideo; }
    bool IsUsed() const { return _isUsed; }
    /// Bought in an earlier session: used, hidden (scale 0, inactive), its button off.
    void ShowAsUsed();

    // Set-up fields (scene).
    engine::Ref<RoomItem> _roomItem;
    engine::Ref<Room> _room;
    /// The clickers this one opens, each an object with a RoomClicker.
    std::vector<engine::Ref<engine::Object>> _clickers;
    engine::Ref<engine::UIText> _moneyText;
    int _price = 0;
    int _index = 0;
    engine::Ref<engine::UIButton> _buyButton;
    engine::Ref<engine::UIImage> _coinImage;
    std::string _activeBtnSprite;
    std::string _rewardBtnSprite;
    std::string _coinSprite;
    std::string _rewardSprite;

private:
    bool _isRewardVideo = false;
    bool _isUsed = false;
};

}  // namespace Game

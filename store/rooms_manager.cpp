/*
 * Turns purchases in the dojo into revealed items, newly open buttons and saved lists. A tap on a
 * clicker either pays coins and buys at once, or leaves the clicker's number with the manager and
 * asks for an advert, whose reward comes back through BuyCurrentItem and Room::BuyItem. Both
 * routes meet in RoomClicker::Buy, which records the item, then updates the open list, then has
 * the room refresh its offers. The manager holds both lists, and its Awake has to load and
 * reconcile them before Room::Start reads them.
 */
#include "store/rooms_manager.h"

#include <algorithm>

#include "core/wallet.h"
#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/tween/transform_tweens.h"
#include "gameplay/game_controller.h"
#include "services/advertisement_manager.h"
#include "store/stored_list.h"
#include "ui/ui_manager.h"

namespace Game {

namespace {

constexpr const char* kClickersKey = "Room1_Clickers";
constexpr const char* kItemsKey = "Room1_Items";
// The fallback for an unusable stored list. It has to equal the initial value of
// _unlockedClickersIndexes in the header, or a damaged save would begin the chain elsewhere than a
// new game.
const std::vector<int> kFirstClickers{0, 13};
constexpr float kShrinkSeconds = 0.3f;
constexpr float kBounceSeconds = 0.25f;

RoomsManager* Manager() {
    GameController* controller = GameController::Instance();
    RoomsManager* manager = controller ? controller->RoomsManager() : nullptr;
    if (!manager) engine::LogError("Room: there is no rooms manager (GameController::RoomsManager)");
    return manager;
}

}  // namespace

// --- RoomsManager ---------------------------------------------------------------------------

void RoomsManager::Describe(engine::FieldTable<RoomsManager>& t) {
    t.Field("_rooms", &RoomsManager::_rooms);
}

void RoomsManager::Awake() {
    const engine::Prefs& prefs = engine::PrefsModule::Store();
    // An absent key leaves the member's initial value in place. Both lists must be in before
    // RestoreUsedClickers compares them.
    if (prefs.HasKey(kClickersKey)) LoadRoomClickerList(kClickersKey);
    if (prefs.HasKey(kItemsKey)) LoadRoomItemList(kItemsKey);
    // Before anything reads the open clickers (the dojo arrow, the room when it shows).
    if (Room* room = _rooms.empty() ? nullptr : _rooms.front().Get()) RestoreUsedClickers(*room);
}

Room* RoomsManager::FirstRoom() const {
    Room* room = _rooms.empty() ? nullptr : _rooms.front().Get();
    if (!room) engine::LogError("RoomsManager: _rooms has no room 0");
    return room;
}

// Bounds the stored numbers on loading, so _rooms and the room's _roomClickers have to be filled
// before Awake. Without a room it is 0, with no log entry.
int RoomsManager::ClickerCount() const {
    const Room* room = _rooms.empty() ? nullptr : _rooms.front().Get();
    return room ? static_cast<int>(room->_roomClickers.size()) : 0;
}

int RoomsManager::ItemCount() const {
    const Room* room = _rooms.empty() ? nullptr : _rooms.front().Get();
    return room ? static_cast<int>(room->_roomItems.size()) : 0;
}

// With [0,13] open, buying clicker 0 with the follow-ups {2,0,5} erases 0 and gives [13,2,5]. A
// removeIndex that is not listed erases nothing, and the rest still runs.
void RoomsManager::AddClickerIndexes(const std::vector<int>& addIndexs, int removeIndex) {
    auto it = std::find(_unlockedClickersIndexes.begin(), _unlockedClickersIndexes.end(), removeIndex);
    if (it != _unlockedClickersIndexes.end()) _unlockedClickersIndexes.erase(it);
    for (int index : addIndexs) {
        if (index != 0) _unlockedClickersIndexes.push_back(index);
    }
    SaveRoomClickerList(kClickersKey);
}

void RoomsManager::AddRoomItems(int index) {
    _unlockedRoomItemsIndexes.push_back(index);
    SaveRoomItemsList(kItemsKey);
}

void RoomsManager::SaveRoomClickerList(const std::string& listName) {
    if (listName == kClickersKey) SaveStoredList(kClickersKey, _unlockedClickersIndexes);
}

void RoomsManager::SaveRoomItemsList(const std::string& listName) {
    if (listName == kItemsKey) SaveStoredList(kItemsKey, _unlockedRoomItemsIndexes);
}

void RoomsManager::LoadRoomClickerList(const std::string& listName) {
    if (listName == kClickersKey)
        _unlockedClickersIndexes = LoadStoredList(kClickersKey, ClickerCount(), kFirstClickers);
}

void RoomsManager::LoadRoomItemList(const std::string& listName) {
    if (listName == kItemsKey) _unlockedRoomItemsIndexes = LoadStoredList(kItemsKey, ItemCount(), {});
}

void RoomsManager::BuyCurrentItem() {
    if (Room* room = FirstRoom()) room->BuyItem();
}

// Suppose the item of clicker 0 is revealed, its follow-ups are 2 and 5, and the list still reads
// [0,13]. The first loop keeps [13], the second appends 2 and 5, giving [13,2,5]. Had 2 been
// bought as well, it would be left out and add its own follow-ups on its turn, so one pass over
// the room is enough.
void RoomsManager::RestoreUsedClickers(Room& room) {
    const auto revealed = [this](const RoomClicker& clicker) {
        const RoomItem* item = clicker._roomItem.Get();
        return item && std::find(_unlockedRoomItemsIndexes.begin(), _unlockedRoomItemsIndexes.end(),
                                 item->_index) != _unlockedRoomItemsIndexes.end();
    };
    std::vector<int> open;
    for (int index : _unlockedClickersIndexes) {
        const bool known = index >= 0 && index < static_cast<int>(room._roomClickers.size());
        const RoomClicker* clicker = known ? room._roomClickers[index].Get() : nullptr;
        // A number with no clicker behind it is kept; a number is dropped only when its clicker's
        // item is revealed.
        if (!clicker || !revealed(*clicker)) open.push_back(index);
    }
    for (const engine::Ref<RoomClicker>& ref : room._roomClickers) {
        RoomClicker* clicker = ref.Get();
        if (!clicker || !revealed(*clicker)) continue;
        clicker->ShowAsUsed();
        for (const engine::Ref<engine::Object>& next : clicker->_clickers) {
            const RoomClicker* follow = next ? next->GetComponent<RoomClicker>() : nullptr;
            if (!follow || revealed(*follow)) continue;
            if (std::find(open.begin(), open.end(), follow->Index()) == open.end())
                open.push_back(follow->Index());
        }
    }
    // With nothing to correct there is no write, so a new game leaves the key absent.
    if (open == _unlockedClickersIndexes) return;
    _unlockedClickersIndexes = open;
    SaveRoomClickerList(kClickersKey);
}

// --- Room ------------------------------------------------------------------------------------

void Room::Describe(engine::FieldTable<Room>& t) {
    t.Field("_roomClickers", &Room::_roomClickers).Field("_roomItems", &Room::_roomItems);
}

// Only switches clickers on. Those that are not open have to be inactive already, from the scene
// or from ShowAsUsed.
void Room::Start() {
    RoomsManager* manager = Manager();
    if (!manager) return;
    std::vector<engine::Ref<RoomClicker>> open;
    for (int index : manager->UnlockedClickersIndexes()) {
        if (index >= 0 && index < static_cast<int>(_roomClickers.size()))
            open.push_back(_roomClickers[index]);
    }
    ActiveClickers(open);
    std::vector<engine::Ref<engine::Object>> revealed;
    for (int index : manager->UnlockedRoomItemsIndexes()) {
        if (index >= 0 && index < static_cast<int>(_roomItems.size())) revealed.push_back(_roomItems[index]);
    }
    ActiveItems(revealed);
}

void Room::ActiveClickers(const std::vector<engine::Ref<RoomClicker>>& clickers) {
    for (const engine::Ref<RoomClicker>& clicker : clickers) {
        if (clicker) clicker->object().SetActive(true);
    }
}

void Room::ActiveItems(const std::vector<engine::Ref<engine::Object>>& items) {
    for (const engine::Ref<engine::Object>& item : items) {
        if (item) item->transform().SetLocalScale(glm::vec3(1));
    }
}

// Needs two passes, because the second reads the _isRewardVideo flags that the first one sets.
// With open clickers priced 150 and 80, a balance of 100 makes _canBuy true through the second
// clicker, and a balance of 50 leaves it false. Clickers that are not open are refreshed too but
// do not count.
void Room::CheckAll() {
    _canBuy = false;
    for (const engine::Ref<RoomClicker>& clicker : _roomClickers) {
        if (clicker) clicker->CheckIfCanBuy();
    }
    RoomsManager* manager = Manager();
    if (!manager) return;
    for (int index : manager->UnlockedClickersIndexes()) {
        if (index < 0 || index >= static_cast<int>(_roomClickers.size()) || !_roomClickers[index]) continue;
        if (!_roomClickers[index]->IsRewardVideo()) {
            _canBuy = true;
            break;
        }
    }
}

// Opens no transaction itself: Buy saves the item first and the open list second, and
// RestoreUsedClickers makes up for a stop between the two at the next start.
void Room::BuyItem() {
    RoomsManager* manager = Manager();
    if (!manager) return;
    const int index = manager->TempIndex();
    if (index < 0 || index >= static_cast<int>(_roomClickers.size()) || !_roomClickers[index]) {
        engine::LogError("Room: there is no clicker {} to buy", index);
        return;
    }
    RoomClicker& clicker = *_roomClickers[index];
    // An advert finishing after the clicker was bought with coins must not buy it twice.
    if (clicker.IsUsed()) {
        engine::LogWarning("Room: clicker {} is already bought", index);
        return;
    }
    clicker.Buy();
    manager->OnClickerBought.Raise(index, 0);
}

// --- RoomItem --------------------------------------------------------------------------------

void RoomItem::Describe(engine::FieldTable<RoomItem>& t) {
    t.Field("_index", &RoomItem::_index);
}

void RoomItem::Apear() {
    // Recorded before the bounce, so closing the game during its 0.75 s does not lose the item.
    // Without a manager the item still appears but is not recorded.
    if (RoomsManager* manager = Manager()) manager->AddRoomItems(_index);
    object().SetActive(true);
    engine::TweenEngine& tweens = world().tweens();
    engine::Transform& t = transform();
    tweens.Sequence()
        .Append(engine::TweenScale(tweens, t, glm::vec3(1.15f), kBounceSeconds))
        .Append(engine::TweenScale(tweens, t, glm::vec3(0.9f), kBounceSeconds))
        .Append(engine::TweenScale(tweens, t, glm::vec3(1), kBounceSeconds))
        .SetTarget(&t)
        .SetLifeWatch(Watch());
}

// --- RoomClicker -----------------------------------------------------------------------------

void RoomClicker::Describe(engine::FieldTable<RoomClicker>& t) {
    t.Field("_roomItem", &RoomClicker::_roomItem)
        .Field("_room", &RoomClicker::_room)
        .Field("_clickers", &RoomClicker::_clickers)
        .Field("_moneyText", &RoomClicker::_moneyText)
        .Field("_price", &RoomClicker::_price)
        .Field("_index", &RoomClicker::_index)
        .Field("_buyButton", &RoomClicker::_buyButton)
        .Field("_coinImage", &RoomClicker::_coinImage)
        .Field("_activeBtnSprite", &RoomClicker::_activeBtnSprite)
        .Field("_rewardBtnSprite", &RoomClicker::_rewardBtnSprite)
        .Field("_coinSprite", &RoomClicker::_coinSprite)
        .Field("_rewardSprite", &RoomClicker::_rewardSprite);
    t.Action("Clicker", &RoomClicker::Clicker);
}

void RoomClicker::Start() {
    if (_moneyText) _moneyText->SetText(std::to_string(_price));
}

// RestoreUsedClickers also takes the number out of the open list; otherwise Room::Start would
// activate the object again.
void RoomClicker::ShowAsUsed() {
    _isUsed = true;
    if (_buyButton) _buyButton->SetInteractable(false);
    transform().SetLocalScale(glm::vec3(0));
    object().SetActive(false);
}

// The flag set here picks the route of the next tap in Clicker: with 150 coins and a price of 200
// it is true, and the tap asks for an advert. Before the first call it is false, so a tap tries
// coins.
void RoomClicker::CheckIfCanBuy() {
    _isRewardVideo = !AppCore::Wallet(engine::PrefsModule::Store()).Covers(_price);
    engine::UIImage* face = _buyButton ? _buyButton->TargetGraphic() : nullptr;
    if (face) face->SetSprite(_isRewardVideo ? _rewardBtnSprite : _activeBtnSprite);
    if (_coinImage) _coinImage->SetSprite(_isRewardVideo ? _rewardSprite : _coinSprite);
}

void RoomClicker::Clicker() {
    RoomsManager* manager = Manager();
    if (!manager) return;
    if (_isRewardVideo) {
        // Set before the advert is asked for, since BuyCurrentItem takes no argument and finds the
        // clicker through this number.
        manager->SetTempIndex(_index);
        if (AdvertisementManager* ads = AdvertisementManager::Instance()) {
            ads->ShowRewardedAd(RewardedAdType::BUY_ROOM_ITEM, CustomAdPlacement::GET_ROOM_ITEM);
        } else {
            engine::LogWarning("RoomClicker: there is no advertisement manager; no advert is shown");
        }
        return;
    }
    GameController* controller = GameController::Instance();
    if (!controller) return;
    // The coins, the revealed item and the clickers it opens reach the disk together.
    engine::Prefs& prefs = engine::PrefsModule::Store();
    // Stays open until the function returns, so the saves made inside Buy and the listeners of
    // OnClickerBought fall within it.
    engine::PrefsTransaction purchase(prefs);
    if (!AppCore::Wallet(prefs).Pay(_price)) {
        engine::LogWarning("RoomClicker {}: the balance no longer covers its {} coins; it offers the advert",
                           _index, _price);
        CheckIfCanBuy();
        return;
    }
    if (UIManager* ui = controller->UI()) ui->SetMoney(controller->Money());
    Buy();
    manager->OnClickerBought.Raise(_index, _price);
}

// Checks no balance and takes no coins, which is left to the callers. _isUsed is set first, so a
// follow-up list that leads back to this clicker does not open it again.
void RoomClicker::Buy() {
    RoomsManager* manager = Manager();
    _isUsed = true;
    if (RoomItem* item = _roomItem.Get()) {
        item->Apear();
    } else {
        engine::LogError("RoomClicker {}: _roomItem is not set", _index);
    }
    // One slot per follow-up. A slot stays 0 when its object is missing, has no RoomClicker or is
    // already used, and AddClickerIndexes passes over it.
    std::vector<int> opened(_clickers.size(), 0);
    for (size_t i = 0; i < _clickers.size(); ++i) {
        engine::Object* next = _clickers[i].Get();
        RoomClicker* clicker = next ? next->GetComponent<RoomClicker>() : nullptr;
        if (!clicker || clicker->IsUsed()) continue;
        next->SetActive(true);
        opened[i] = clicker->Index();
    }
    if (manager) manager->AddClickerIndexes(opened, _index);
    // Has to follow AddClickerIndexes: CheckAll reads the manager's open list, which before that
    // still holds this clicker and lacks the new ones.
    if (Room* room = _room.Get()) room->CheckAll();
    // Turned off at once, because the clicker stays visible while it shrinks and a second tap
    // would pay again.
    if (_buyButton) _buyButton->SetInteractable(false);
    engine::TweenEngine& tweens = world().tweens();
    engine::Ref<engine::Object> self(&object());
    engine::TweenScale(tweens, transform(), glm::vec3(0), kShrinkSeconds)
        .SetLifeWatch(Watch())
        .OnComplete([self] {
            if (self) self->SetActive(false);
        });
}

}  // namespace Game

#pragma once
// StoreTrace: the trace lines of the store and the dojo.
//
//   {"kind": "store", "action": "buy" | "reward" | "equip", "page": "Skin" | "Sword" | "SwordTail",
//    "card": n, "price": p}     a card bought with coins, unlocked by a rewarded advert, or equipped
//   {"kind": "room", "clicker": n, "price": p}   a dojo clicker bought
// "price" is the coins paid: 0 for a rewarded unlock, an equip and a clicker bought by an advert.

#include <string_view>

#include "app/trace.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"
#include "store/equipment.h"

namespace Game {
class Store;
class RoomsManager;
}  // namespace Game

namespace app {

class StoreTrace : public engine::Module {
public:
    /// Writes to `trace` (which must outlive this module); does nothing without one.
    explicit StoreTrace(Trace* trace) : trace_(trace) {}
    ~StoreTrace() override;

    /// Starts listening to the store and the rooms manager of the game scene once they are there.
    void AfterUpdate(engine::World& world) override;

private:
    void OnStore(std::string_view action, ShopPage page, int card, int price);
    void OnRoom(int clicker, int price);

    Trace* trace_;
    engine::Ref<Game::Store> store_;
    engine::Ref<Game::RoomsManager> rooms_;
};

}  // namespace app

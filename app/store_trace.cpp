/*
 * Writes a trace line for each store action and clicker purchase. AfterUpdate finds the current
 * store and rooms manager and subscribes to their events, with this object as the key; the
 * handlers format what arrives, and the destructor unsubscribes with the same key.
 */
#include "app/store_trace.h"

#include <string>

#include "gameplay/game_controller.h"
#include "store/rooms_manager.h"
#include "store/store.h"

namespace app {

// The handlers capture this, so none may stay subscribed once the object is gone.
StoreTrace::~StoreTrace() {
    if (Game::Store* store = store_.Get()) store->OnStoreAction.UnsubscribeKey(this);
    if (Game::RoomsManager* rooms = rooms_.Get()) rooms->OnClickerBought.UnsubscribeKey(this);
}

void StoreTrace::AfterUpdate(engine::World&) {
    if (!trace_) return;
    Game::Store* store = Game::Store::Instance();
    // Runs after each update, so the comparison keeps one store from being subscribed twice.
    if (store && store_.Get() != store) {
        store_ = store;
        store->OnStoreAction.SubscribeKey(this, [this](std::string_view action, ShopPage page, int card,
                                                       int price) { OnStore(action, page, card, price); });
    }
    Game::GameController* controller = Game::GameController::Instance();
    Game::RoomsManager* rooms = controller ? controller->RoomsManager() : nullptr;
    if (rooms && rooms_.Get() != rooms) {
        rooms_ = rooms;
        rooms->OnClickerBought.SubscribeKey(this, [this](int clicker, int price) { OnRoom(clicker, price); });
    }
}

void StoreTrace::OnStore(std::string_view action, ShopPage page, int card, int price) {
    // trace_ is not null here: AfterUpdate subscribes only with a trace.
    trace_->Write({{"kind", "store"},
                   {"action", std::string(action)},
                   {"page", std::string(Game::ShopPageName(page))},
                   {"card", card},
                   {"price", price}});
}

void StoreTrace::OnRoom(int clicker, int price) {
    trace_->Write({{"kind", "room"}, {"clicker", clicker}, {"price", price}});
}

}  // namespace app

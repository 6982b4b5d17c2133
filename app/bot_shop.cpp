#include "app/bot_shop.h"

#include <array>

#include "core/wallet.h"
#include "engine/prefs/prefs_module.h"
#include "engine/ui/elements.h"
#include "gameplay/game_controller.h"
#include "store/store_card.h"
#include "ui/ui_manager.h"

namespace app {

namespace {

const std::vector<engine::Ref<Game::StoreCard>>& Cards(const Game::UIManager& ui, ShopPage page) {
    switch (page) {
        case ShopPage::Sword:
            return ui._swordsStoreCard;
        case ShopPage::SwordTail:
            return ui._swordTrailStoreCard;
        case ShopPage::Skin:
            break;
    }
    return ui._skinStoreCard;
}

/// The carousel's order, left to right.
int Position(ShopPage page) {
    return page == ShopPage::Skin ? 0 : page == ShopPage::Sword ? 1 : 2;
}

/// Steps of one trip before it is given up: a few page slides and taps need far fewer.
constexpr int kMaxSteps = 600;

}  // namespace

std::optional<BotShopper::Pick> BotShopper::Cheapest() {
    const Game::GameController* controller = Game::GameController::Instance();
    const Game::UIManager* ui = controller ? controller->UI() : nullptr;
    if (!ui) return std::nullopt;
    const int money = AppCore::Wallet(engine::PrefsModule::Store()).Balance();
    std::optional<Pick> best;
    int bestPrice = 0;
    for (ShopPage page : {ShopPage::Skin, ShopPage::Sword, ShopPage::SwordTail}) {
        const auto& cards = Cards(*ui, page);
        for (int n = 0; n < static_cast<int>(cards.size()); ++n) {
            const Game::StoreCard* card = cards[n].Get();
            if (!card || card->IsBought() || card->Price() > money) continue;
            if (!best || card->Price() < bestPrice) {
                best = Pick{page, n};
                bestPrice = card->Price();
            }
        }
    }
    return best;
}

bool BotShopper::ClickNamed(engine::World& world, const char* name) {
    for (engine::UIButton* button : world.FindComponents<engine::UIButton>()) {
        if (button->object().Name() == name) return click_(button);
    }
    return false;
}

bool BotShopper::Act(engine::World& world, int levelsWon) {
    if (levelsWon > shoppedAfter_) {
        shoppedAfter_ = levelsWon;
        due_ = true;
    }
    if (!due_) return false;
    Game::GameController* controller = Game::GameController::Instance();
    Game::UIManager* ui = controller ? controller->UI() : nullptr;
    if (!ui) return false;

    if (!engine::IsActiveInHierarchy(ui->_shopPanel)) {
        // The store opens from the tap prompt of the next level.
        if (!engine::IsActiveInHierarchy(ui->_tapToContinue) ||
            controller->GameState() != Game::GameState::Gameplay)
            return false;
        pick_ = Cheapest();
        bought_ = false;
        steps_ = 0;
        if (!pick_) {
            due_ = false;
            return false;
        }
        return ClickNamed(world, "ShopButton");
    }
    // A trip that cannot reach its card (a button that never takes the press) is given up.
    if (++steps_ > kMaxSteps) bought_ = true;
    if (bought_ || !pick_) {
        if (ClickNamed(world, "StoreClose")) due_ = false;
        return true;
    }
    if (!ui->NextClick()) return true;  // the carousel is sliding
    if (ui->CurrentShopPage() != pick_->page) {
        const bool right = Position(pick_->page) > Position(ui->CurrentShopPage());
        const engine::Ref<engine::Object>& arrow = right ? ui->_rightBtn : ui->_leftBtn;
        if (arrow) click_(arrow->GetComponent<engine::UIButton>());
        return true;
    }
    Game::StoreCard* card = Cards(*ui, pick_->page)[pick_->card].Get();
    if (!card || card->IsBought()) {
        bought_ = true;
        return true;
    }
    if (!card->IsUp()) {
        click_(card->object().GetComponent<engine::UIButton>());
        return true;
    }
    // A raised card the balance no longer covers would offer an advert: leave it.
    if (!card->CanBeBought() || !click_(card->_buyButton.Get())) bought_ = true;
    return true;
}

}  // namespace app

/*
 * Keeps a store item's button, price display, marker and raised position in step with its
 * ownership and the wallet's balance. The balance is looked up in the preference store at each
 * check, and the outcome is kept in _canBeBought and _isReward for callers to query. SetCard
 * settles the owned or priced display, and the name label it switches decides what ForSale
 * answers, so it belongs before MoveUpCard. MoveUpCard then picks the button state and slides the
 * body; FollowBalance and a failed Buy go back through the same ShowBuyState.
 */
#include "store/store_card.h"

#include "core/wallet.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/ui/rect.h"
#include "gameplay/game_controller.h"
#include "ui/ui_manager.h"

namespace Game {

namespace {

constexpr float kRaise = 75;
constexpr float kRaiseSeconds = 0.3f;

}  // namespace

// Pairs the set-up fields with text names that repeat the members' spelling, odd ones such as
// _prise included. Run-time state such as _isBought and _restY is left out.
void StoreCard::Describe(engine::FieldTable<StoreCard>& t) {
    t.Field("_prise", &StoreCard::_prise)
        .Field("_power", &StoreCard::_power)
        .Field("_speed", &StoreCard::_speed)
        .Field("_worningIcon", &StoreCard::_worningIcon)
        .Field("_priseText", &StoreCard::_priseText)
        .Field("_nameText", &StoreCard::_nameText)
        .Field("_coinImage", &StoreCard::_coinImage)
        .Field("_frameImage", &StoreCard::_frameImage)
        .Field("_buyButtonImage", &StoreCard::_buyButtonImage)
        .Field("_skinsImages", &StoreCard::_skinsImages)
        .Field("_buyButton", &StoreCard::_buyButton)
        .Field("_selectedFrameSprite", &StoreCard::_selectedFrameSprite)
        .Field("_notSelectedFrameSprite", &StoreCard::_notSelectedFrameSprite)
        .Field("_selectedButtonBuySprite", &StoreCard::_selectedButtonBuySprite)
        .Field("_notSelectedBuyButtonFrameSprite", &StoreCard::_notSelectedBuyButtonFrameSprite)
        .Field("_rewardedBuyButtonSprite", &StoreCard::_rewardedBuyButtonSprite)
        .Field("_openedSkinIconSprite", &StoreCard::_openedSkinIconSprite)
        .Field("_hidedSkinIconSprite", &StoreCard::_hidedSkinIconSprite)
        .Field("_coinSprite", &StoreCard::_coinSprite)
        .Field("_rewardSprite", &StoreCard::_rewardSprite);
}

bool StoreCard::Affordable() const {
    return AppCore::Wallet(engine::PrefsModule::Store()).Covers(_prise);
}

// Reads the state from the name label: a hidden or unset label means the item is for sale.
// Ownership is not looked at, so callers test _isBought first.
bool StoreCard::ForSale() const {
    return !(_nameText && _nameText->ActiveSelf());
}

void StoreCard::SetFace(const std::string& sprite) {
    if (_buyButtonImage) _buyButtonImage->SetSprite(sprite);
}

void StoreCard::SetCurrency(const std::string& sprite) {
    if (_coinImage) _coinImage->SetSprite(sprite);
}

void StoreCard::SetInteractable(bool on) {
    if (!_buyButton) return;
    _buyButton->SetInteractable(on);
    // An idle buy button is switched off as well, so a tap on it goes to the card around it and
    // selects the card.
    _buyButton->SetEnabled(on);
}

void StoreCard::SetMarker(bool on) {
    if (_worningIcon) _worningIcon->SetActive(on);
}

// ShowBuyState and MoveBody work from the argument, as _isUp still holds the old position until
// the last line.
void StoreCard::MoveUpCard(bool isMoveUp) {
    ShowBuyState(isMoveUp);
    MoveBody(isMoveUp);
    _isUp = isMoveUp;
}

void StoreCard::FollowBalance() {
    if (_isUp) ShowBuyState(true);
}

void StoreCard::ShowBuyState(bool isUp) {
    if (_isBought) {
        SetFace(_selectedButtonBuySprite);
        SetInteractable(false);
        _isReward = false;
        _canBeBought = false;
    } else if (ForSale()) {
        const bool affordable = Affordable();
        SetFace(affordable ? _selectedButtonBuySprite : _rewardedBuyButtonSprite);
        SetInteractable(true);
        SetCurrency(affordable ? _coinSprite : _rewardSprite);
        _isReward = !affordable;
        _canBeBought = affordable;
    } else {
        SetFace(_notSelectedBuyButtonFrameSprite);
        SetInteractable(false);
        SetCurrency(_coinSprite);
        _isReward = false;
    }

    if (isUp) {
        if (_frameImage) _frameImage->SetSprite(_selectedFrameSprite);
    } else {
        // Being lowered overrides the face and currency chosen above, so this block must come
        // second. _canBeBought is deliberately not reset: a lowered card that the balance covers
        // has its button off but still shows its marker.
        if (_frameImage) _frameImage->SetSprite(_notSelectedFrameSprite);
        SetFace(_notSelectedBuyButtonFrameSprite);
        SetInteractable(false);
        SetCurrency(_coinSprite);
        _isReward = false;
    }
    SetMarker(_canBeBought);
}

void StoreCard::MoveBody(bool up) {
    const auto& children = object().Children();
    engine::UIRect* body = children.empty() ? nullptr : children.front()->GetComponent<engine::UIRect>();
    if (!body) {
        engine::LogError("StoreCard '{}': the card has no body (a first child with a UIRect)", ObjectName());
        return;
    }
    // Taken once, before the first tween touches the body. With a rest height of -20 the targets
    // are 55 and -20; a card lowered halfway up, at 10, still returns to -20 because the current
    // height is not used again.
    if (!_restY) _restY = body->AnchoredPosition().y;
    // The running tween must stop first, or two tweens would write the height in opposite
    // directions.
    _move.Kill();
    _move = world()
                .tweens()
                .ToProperty(
                    *body, [](const engine::UIRect& r) { return r.AnchoredPosition().y; },
                    [](engine::UIRect& r, float y) {
                        r.SetAnchoredPosition({r.AnchoredPosition().x, y});
                    },
                    *_restY + (up ? kRaise : 0.0f), kRaiseSeconds)
                .SetLifeWatch(Watch());
}

void StoreCard::SetCard() {
    if (_priseText) _priseText->SetText(std::to_string(_prise));
    if (_isBought) {
        if (_nameText) _nameText->SetActive(true);
        if (_coinImage) _coinImage->object().SetActive(false);
        if (_priseText) _priseText->object().SetActive(false);
        _canBeBought = false;
        SetInteractable(false);
        SetFace(_isUp ? _selectedButtonBuySprite : _notSelectedBuyButtonFrameSprite);
        SetMarker(false);
    } else if (ForSale()) {
        _canBeBought = Affordable();
        SetMarker(_canBeBought);
    } else {
        // Not owned, yet the name label is showing: the price and coin replace it. With the label
        // hidden ForSale holds, so the next SetCard or ShowBuyState checks the wallet.
        if (_priseText) _priseText->object().SetActive(true);
        if (_coinImage) _coinImage->object().SetActive(true);
        if (_nameText) _nameText->SetActive(false);
        SetMarker(_canBeBought);
    }
}

void StoreCard::SetSkinIcon() {
    if (_skinsImages) _skinsImages->SetSprite(_isBought ? _openedSkinIconSprite : _hidedSkinIconSprite);
}

bool StoreCard::Buy() {
    // Pay both checks and charges, so a balance that shrank since the button was drawn is caught
    // here.
    if (!AppCore::Wallet(engine::PrefsModule::Store()).Pay(_prise)) {
        engine::LogWarning("StoreCard '{}': the balance no longer covers its {} coins; it offers the advert",
                           ObjectName(), _prise);
        FollowBalance();
        return false;
    }
    GameController* controller = GameController::Instance();
    // Without a controller or interface the payment still counts and just the display update is
    // skipped. Ownership is not recorded here; that takes a separate SetIsBought call.
    if (UIManager* ui = controller ? controller->UI() : nullptr) ui->SetMoney(controller->Money());
    return true;
}

}  // namespace Game

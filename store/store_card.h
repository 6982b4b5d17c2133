#pragma once
// StoreCard: one item of the store (a skin, a sword or a trail colour) on a page of the store
// screen, with its price, its looks and its buy state.
//
// A card is in one of three states: owned (its name shown, button off), for sale and affordable
// (its marker on; when raised, a coin purchase), or for sale and not affordable (when raised,
// its button offers a rewarded advert). Only the raised card's button works. A card is
// affordable when the wallet's balance (core/wallet.h) covers its price; a raised card follows
// the balance when it changes (FollowBalance), and paying checks it again.
//
// The card's body, its first child, rises 75 interface units when the card is selected and
// comes back down when another card is.

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/elements.h"

namespace Game {

class StoreCard : public engine::Component {
public:
    static void Describe(engine::FieldTable<StoreCard>& t);

    /// Raises (true) or lowers the card and sets its buy state and button face: the raised card's
    /// button buys with coins when affordable and offers the advert when not; a lowered card's
    /// button is off. The marker shows exactly when the item can be bought.
    void MoveUpCard(bool isMoveUp);
    /// A raised card takes the buy state the balance gives it now (coin purchase or advert
    /// offer); a lowered card stays as it is.
    void FollowBalance();
    /// Refreshes the price text and the owned or for-sale display from IsBought and the balance.
    void SetCard();
    /// The skin portrait shows the opened sprite when owned, else the hidden (locked) one.
    void SetSkinIcon();
    /// Pays the price from the wallet when the balance covers it at this moment, and the interface
    /// shows the new balance: true. Otherwise nothing is paid, the card turns to its advert offer
    /// and false.
    [[nodiscard]] bool Buy();

    bool IsBought() const { return _isBought; }
    void SetIsBought(bool isBought) { _isBought = isBought; }
    /// The raised card offers a rewarded advert instead of a coin purchase.
    bool IsReward() const { return _isReward; }
    /// Not owned, for sale and affordable.
    bool CanBeBought() const { return _canBeBought; }
    bool IsUp() const { return _isUp; }
    int Price() const { return _prise; }
    /// This item's share of the power and speed bars (0..1).
    float Power() const { return _power; }
    float Speed() const { return _speed; }

    // Set-up fields (scene).
    int _prise = 0;
    float _power = 0;
    float _speed = 0;
    engine::Ref<engine::Object> _worningIcon;
    engine::Ref<engine::UIText> _priseText;
    engine::Ref<engine::Object> _nameText;
    engine::Ref<engine::UIImage> _coinImage;
    engine::Ref<engine::UIImage> _frameImage;
    engine::Ref<engine::UIImage> _buyButtonImage;
    engine::Ref<engine::UIImage> _skinsImages;
    engine::Ref<engine::UIButton> _buyButton;
    std::string _selectedFrameSprite;
    std::string _notSelectedFrameSprite;
    std::string _selectedButtonBuySprite;
    std::string _notSelectedBuyButtonFrameSprite;
    std::string _rewardedBuyButtonSprite;
    std::string _openedSkinIconSprite;
    std::string _hidedSkinIconSprite;
    std::string _coinSprite;
    std::string _rewardSprite;

private:
    bool Affordable() const;
    bool ForSale() const;
    /// The button's face, currency, marker and buy state for a raised (`isUp`) or lowered card.
    void ShowBuyState(bool isUp);
    void SetFace(const std::string& sprite);
    void SetCurrency(const std::string& sprite);
    void SetInteractable(bool on);
    void SetMarker(bool on);
    void MoveBody(bool up);

    bool _isBought = false;
    bool _isReward = false;
    bool _canBeBought = false;
    bool _isUp = false;
    /// The body's resting height, taken at its first move: raising and lowering go to fixed
    /// heights, so quick taps on several cards never leave one a little higher or lower.
    std::optional<float> _restY;
    engine::Tween _move;
};

}  // namespace Game

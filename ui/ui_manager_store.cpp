// The store-screen operations of UIManager (ui_manager.h) and the dojo arrow.

#include <array>

#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/ui/rect.h"
#include "services/advertisement_manager.h"
#include "store/rooms_manager.h"
#include "store/store.h"
#include "store/store_card.h"
#include "ui/ui_manager.h"

namespace Game {

namespace {

// Runs the store screen, whose three pages are lists of cards for skins, swords and sword trails.
// A card's number is its index in its page's list, and the same number goes to the store model
// when an item is shown, unlocked or put to use. Opening the screen copies the store's current
// numbers into the temporary indexes; page changes then move _shopPage, which decides the list
// that selecting and buying act on. A reward card is not paid for: its number is remembered until
// a reward method unlocks it. Card states are refreshed before the warning icon is worked out,
// because the icon is read from them.
constexpr float kSlideSeconds = 0.5f;

// An unset reference is skipped, so callers can pass optional scene objects without checking them
// first.
void Show(const engine::Ref<engine::Object>& object, bool visible) {
    if (object) object->SetActive(visible);
}

// The skin case leaves the switch for the final return, so a value outside the enum also gets a
// title.
const char* PageTitle(ShopPage page) {
    switch (page) {
        case ShopPage::Sword:
            return "WEAPONS";
        case ShopPage::SwordTail:
            return "COLORS";
        case ShopPage::Skin:
            break;
    }
    return "CHARACTERS";
}

// A negative number, one past the end and an empty slot all give null with a logged error, so
// callers need only a null check. With five cards, 0 to 4 pass the range test, which has to come
// before the list is indexed.
StoreCard* CardAt(const std::vector<engine::Ref<StoreCard>>& cards, int number) {
    if (number < 0 || number >= static_cast<int>(cards.size()) || !cards[number]) {
        engine::LogError("UIManager: the store has no card {} on this page", number);
        return nullptr;
    }
    return cards[number].Get();
}

// Stops at the first card that can be bought. Empty slots are skipped, and an empty list gives
// false.
bool AnyCanBeBought(const std::vector<engine::Ref<StoreCard>>& cards) {
    for (const engine::Ref<StoreCard>& card : cards) {
        if (card && card->CanBeBought()) return true;
    }
    return false;
}

// Of the cards the player can buy now, only the dearest shows its marker (the lowest number
// among equal prices): with coins to spare, a marker on every card would say nothing, while
// one marker points at the best item the balance reaches. The buy states, the page marker and
// the store arrow are unchanged.
void MarkBestBuy(const std::vector<engine::Ref<StoreCard>>& cards) {
    const StoreCard* best = nullptr;
    for (const engine::Ref<StoreCard>& card : cards) {
        // The strict comparison keeps the earlier card on a tie: with affordable cards at 100, 300
        // and 300, number 1 replaces number 0 and number 2 does not replace it.
        if (card && card->CanBeBought() && (!best || card->Price() > best->Price())) best = card.Get();
    }
    for (const engine::Ref<StoreCard>& card : cards) {
        // When nothing can be bought, best stays null and matches no card, so all markers on the
        // page are switched off.
        if (card && card->_worningIcon) card->_worningIcon->SetActive(card.Get() == best);
    }
}

engine::UIRect* RectOf(engine::Object& object) {
    engine::UIRect* rect = object.GetComponent<engine::UIRect>();
    if (!rect) engine::LogError("UIManager: store page '{}' has no UIRect", object.Name());
    return rect;
}

/// The store model. It is reached through Store::Instance() rather than a set-up field, so that
/// ui_manager.h needs no declaration of it (sources of the game name a prefs helper Store()).
Store* StoreModel() {
    Store* store = Store::Instance();
    if (!store) engine::LogError("UIManager: there is no store");
    return store;
}

// This only requests the advert and unlocks nothing itself. The caller has to store the card
// number first, because the number is not passed along.
void AskForReward(RewardedAdType type) {
    if (AdvertisementManager* ads = AdvertisementManager::Instance()) {
        ads->ShowRewardedAd(type, CustomAdPlacement::GET_STORE_ITEM);
    } else {
        engine::LogWarning("UIManager: there is no advertisement manager; no advert is shown");
    }
}

}  // namespace

// The text names are separate from the members they point to, so renaming a member does not change
// the name it is registered under.
void UIManager::DescribeStore(engine::FieldTable<UIManager>& t) {
    t.Field("_room1", &UIManager::_room1)
        .Field("_shopPanel", &UIManager::_shopPanel)
        .Field("_UICamera", &UIManager::_UICamera)
        .Field("_skinStoreCard", &UIManager::_skinStoreCard)
        .Field("_swordTrailStoreCard", &UIManager::_swordTrailStoreCard)
        .Field("_swordsStoreCard", &UIManager::_swordsStoreCard)
        .Field("_storePageName", &UIManager::_storePageName)
        .Field("_scrollPanelSkin", &UIManager::_scrollPanelSkin)
        .Field("_scrollPanelSwordTail", &UIManager::_scrollPanelSwordTail)
        .Field("_scrollPanelSword", &UIManager::_scrollPanelSword)
        .Field("_leftBtn", &UIManager::_leftBtn)
        .Field("_rightBtn", &UIManager::_rightBtn)
        .Field("_warningIcon", &UIManager::_warningIcon)
        .Field("_powerFillImage", &UIManager::_powerFillImage)
        .Field("_speedFillImage", &UIManager::_speedFillImage)
        .Field("_moneyTexts", &UIManager::_moneyTexts);
    t.Action("Shop", &UIManager::Shop)
        .Action("ChangeShopPage", &UIManager::ChangeShopPage)
        .Action("SelectedCard", &UIManager::SelectedCard)
        .Action("BuyItem", &UIManager::BuyItem);
}

// Returns the member list itself, not a copy. SetOpenedCards compares list addresses, so the lists
// need to keep their identity.
const std::vector<engine::Ref<StoreCard>>& UIManager::Cards(ShopPage page) const {
    switch (page) {
        case ShopPage::Sword:
            return _swordsStoreCard;
        case ShopPage::SwordTail:
            return _swordTrailStoreCard;
        case ShopPage::Skin:
            break;
    }
    return _skinStoreCard;
}

void UIManager::CheckRoom() {
    Room* room = _room1.Get();
    if (!room) {
        engine::LogWarning("UIManager: _room1 is not set; the dojo arrow stays as it is");
        return;
    }
    // The room runs its check before it is asked whether something can be bought, so the arrow
    // reflects the state after that check.
    room->CheckAll();
    Show(_dojoArrow, room->CanBuy());
}

void UIManager::ShowTitle() {
    if (_storePageName) _storePageName->SetText(PageTitle(_shopPage));
}

// Closing runs the same refresh as opening; only the camera and the panel depend on isActive.
// Without a store they are still switched and the title set, but the rest is skipped.
void UIManager::Shop(bool isActive) {
    Show(_UICamera, isActive);
    Show(_shopPanel, isActive);
    ShowTitle();
    Store* store = StoreModel();
    if (!store) return;
    _tempSkinIndex = store->SkinIndex();
    MoveUpCard(_skinStoreCard, _lastCardSkinButtun, _tempSkinIndex);
    store->ShowSkin(_tempSkinIndex);
    _tempSwordIndex = store->SwordIndex();
    MoveUpCard(_swordsStoreCard, _lastCardSwordButtun, _tempSwordIndex);
    store->ShowSword(_tempSwordIndex);
    _tempColorIndex = store->TrailIndex();
    MoveUpCard(_swordTrailStoreCard, _lastCardSwordTailButtun, _tempColorIndex);
    store->ShowTrailColor(_tempColorIndex);
    // The bars add up one card from each page, so all three temporary indexes must be set by now.
    SetPowerAndSpeedBars(_tempSkinIndex, _tempSwordIndex, _tempColorIndex);
    SetOpenedCards();
    CheckIfCanBought(_shopPage);
    // This overload looks at all three pages and drives the store arrow, while the one above looks
    // at one page and drives the warning icon.
    CheckIfCanBought();
    CheckRoom();
}

void UIManager::ChangeShopPage(bool isRightBtn) {
    // Clicks are ignored while a slide is running, so a second slide cannot start from half-moved
    // positions.
    if (!_nextClick) return;
    engine::Object* skin = _scrollPanelSkin.Get();
    engine::Object* sword = _scrollPanelSword.Get();
    engine::Object* trail = _scrollPanelSwordTail.Get();
    if (!skin || !sword || !trail) {
        engine::LogError("UIManager: a store page panel is not set");
        return;
    }
    // The pages stand in the order skin, sword, sword trail. Going left from the first or right
    // from the last matches no branch and does nothing. The two flags say which arrows show on
    // arrival: both on the middle page, only the one leading back on an end page.
    if (_shopPage == ShopPage::Skin && isRightBtn) {
        Slide(*skin, *sword, ShopPage::Sword, true, true);
    } else if (_shopPage == ShopPage::Sword && isRightBtn) {
        Slide(*sword, *trail, ShopPage::SwordTail, true, false);
    } else if (_shopPage == ShopPage::SwordTail && !isRightBtn) {
        Slide(*trail, *sword, ShopPage::Sword, true, true);
    } else if (_shopPage == ShopPage::Sword && !isRightBtn) {
        Slide(*sword, *skin, ShopPage::Skin, false, true);
    }
}

void UIManager::Slide(engine::Object& leaving, engine::Object& arriving, ShopPage to, bool leftShown,
                      bool rightShown) {
    engine::UIRect* from = RectOf(leaving);
    engine::UIRect* into = RectOf(arriving);
    // This must come before _nextClick is cleared: returning after that would leave no tween to
    // set it again, and page changes would stay blocked.
    if (!from || !into) return;
    // Both ends are taken now: the page leaves to the side opposite the one the new page comes
    // from, and the new page takes the leaving page's place.
    const float leaveTo = -into->AnchoredPosition().x;
    // With the leaving page at 0 and the arriving one at 800, the first goes to -800 and the
    // second to 0. On the way back the arriving page waits at -800, so the leaving one goes to
    // 800.
    const float arriveAt = from->AnchoredPosition().x;
    const auto x = [](const engine::UIRect& r) { return r.AnchoredPosition().x; };
    const auto setX = [](engine::UIRect& r, float v) { r.SetAnchoredPosition({v, r.AnchoredPosition().y}); };
    engine::TweenEngine& tweens = world().tweens();
    _nextClick = false;
    engine::Ref<engine::Object> left = _leftBtn, right = _rightBtn;
    // Join runs the second tween alongside the first, so both pages move together. The life watch
    // ties the sequence to this manager, whose pointer the completion callback uses.
    tweens.Sequence()
        .Append(tweens.ToProperty(*from, x, setX, leaveTo, kSlideSeconds))
        .Join(tweens.ToProperty(*into, x, setX, arriveAt, kSlideSeconds))
        .SetLifeWatch(Watch())
        .OnComplete([this, left, right, leftShown, rightShown] {
            _nextClick = true;
            Show(left, leftShown);
            Show(right, rightShown);
        });
    SetOpenedCards();
    // The target page is passed explicitly because _shopPage still names the old one here.
    CheckIfCanBought(to);
    // The page changes at once, not when the slide ends, so a card selected or bought during the
    // slide belongs to the arriving page. ShowTitle reads this field and has to follow it.
    _shopPage = to;
    ShowTitle();
}

void UIManager::SelectedCard(int cardNumber) {
    Store* store = StoreModel();
    // The number is checked before anything changes, so a bad one leaves the raised card, the
    // store and the bars as they were.
    if (!store || !CardAt(Cards(_shopPage), cardNumber)) return;
    switch (_shopPage) {
        case ShopPage::Skin:
            MoveUpCard(_skinStoreCard, _lastCardSkinButtun, cardNumber);
            store->ShowSkin(cardNumber);
            store->UseSkin(cardNumber);
            _tempSkinIndex = cardNumber;
            break;
        case ShopPage::SwordTail:
            MoveUpCard(_swordTrailStoreCard, _lastCardSwordTailButtun, cardNumber);
            store->DemonstrationTrails();
            store->ShowTrailColor(cardNumber);
            store->UseTrail(cardNumber);
            _tempColorIndex = cardNumber;
            break;
        case ShopPage::Sword:
            MoveUpCard(_swordsStoreCard, _lastCardSwordButtun, cardNumber);
            store->ShowSword(cardNumber);
            store->UseSword(cardNumber);
            _tempSwordIndex = cardNumber;
            break;
    }
    // Applied after the cards have moved, so the single-marker rule has the last word on this
    // page.
    MarkBestBuy(Cards(_shopPage));
    SetPowerAndSpeedBars(_tempSkinIndex, _tempSwordIndex, _tempColorIndex);
}

void UIManager::BuyItem(int cardNumber) {
    Store* store = StoreModel();
    StoreCard* card = CardAt(Cards(_shopPage), cardNumber);
    if (!store || !card) return;
    // The coins, the unlocked list and the equipped number and name reach the disk together.
    engine::PrefsTransaction purchase(engine::PrefsModule::Store());
    switch (_shopPage) {
        case ShopPage::Sword:
            // A reward card returns before any payment or refresh. Its number is kept for
            // RewardSword, which unlocks the item and refreshes the cards.
            if (card->IsReward()) {
                _tempRewardSwordIndex = cardNumber;
                AskForReward(RewardedAdType::BUY_SWORD);
                return;
            }
            // When the payment is refused, nothing is unlocked, reported or put to use, but the
            // refresh after the switch still runs.
            if (!card->Buy()) break;
            store->BuySword(cardNumber);
            store->ReportAction("buy", _shopPage, cardNumber, card->Price());
            store->UseSword(cardNumber);
            store->ShowSword(cardNumber);
            break;
        case ShopPage::SwordTail:
            if (card->IsReward()) {
                _tempRewardColorIndex = cardNumber;
                AskForReward(RewardedAdType::BUY_COLOR);
                return;
            }
            if (!card->Buy()) break;
            store->BuyTrail(cardNumber);
            store->ReportAction("buy", _shopPage, cardNumber, card->Price());
            store->UseTrail(cardNumber);
            store->ShowTrailColor(cardNumber);
            break;
        case ShopPage::Skin:
            if (card->IsReward()) {
                _tempRewardSkinIndex = cardNumber;
                AskForReward(RewardedAdType::BUY_SKIN);
                return;
            }
            if (!card->Buy()) break;
            store->BuySkin(cardNumber);
            store->ReportAction("buy", _shopPage, cardNumber, card->Price());
            store->UseSkin(cardNumber);
            store->ShowSkin(cardNumber);
            break;
    }
    // All pages are refreshed, not just this one, because spending coins can put cards on the
    // other pages out of reach.
    SetOpenedCards();
    CheckIfCanBought(_shopPage);
}

// Unlocks the number BuyItem remembered, without calling the card's Buy, and reports a price of 0.
// The page is fixed as skins rather than read from _shopPage, which may have changed since the
// advert was requested.
void UIManager::RewardedSkin() {
    Store* store = StoreModel();
    if (!store) return;
    store->BuySkin(_tempRewardSkinIndex);
    store->ReportAction("reward", ShopPage::Skin, _tempRewardSkinIndex, 0);
    store->UseSkin(_tempRewardSkinIndex);
    store->ShowSkin(_tempRewardSkinIndex);
    SetOpenedCards();
    CheckIfCanBought(ShopPage::Skin);
}

// Swords have their own remembered number, so a reward request on another page does not overwrite
// it.
void UIManager::RewardSword() {
    Store* store = StoreModel();
    if (!store) return;
    store->BuySword(_tempRewardSwordIndex);
    store->ReportAction("reward", ShopPage::Sword, _tempRewardSwordIndex, 0);
    store->UseSword(_tempRewardSwordIndex);
    store->ShowSword(_tempRewardSwordIndex);
    SetOpenedCards();
    CheckIfCanBought(ShopPage::Sword);
}

void UIManager::RewardTrail() {
    Store* store = StoreModel();
    if (!store) return;
    store->BuyTrail(_tempRewardColorIndex);
    store->ReportAction("reward", ShopPage::SwordTail, _tempRewardColorIndex, 0);
    store->UseTrail(_tempRewardColorIndex);
    store->ShowTrailColor(_tempRewardColorIndex);
    SetOpenedCards();
    CheckIfCanBought(ShopPage::SwordTail);
}

void UIManager::SetOpenedCards() {
    Store* store = Store::Instance();
    if (!store) return;
    // Pairs each page's cards with the store's list of unlocked numbers. Pointers avoid copying
    // the lists and let the loop recognise the skin page by address.
    const std::array<std::pair<const std::vector<engine::Ref<StoreCard>>*, const std::vector<int>*>, 3> pages{
        {
            {&_skinStoreCard, &store->UnlockedSkinsStoreIndexes()},
            {&_swordTrailStoreCard, &store->UnlockedTrailsStoreIndexes()},
            {&_swordsStoreCard, &store->UnlockedSwordsStoreIndexes()},
        }};
    for (const auto& [cards, unlocked] : pages) {
        for (int number : *unlocked) {
            // Bought flags are set before SetCard runs on the cards below. They are only ever set
            // to true here, and an unlocked number with no card is logged and skipped.
            if (StoreCard* card = CardAt(*cards, number)) card->SetIsBought(true);
        }
        for (const engine::Ref<StoreCard>& card : *cards) {
            if (!card) continue;
            card->SetCard();
            // The balance may have changed since the card was raised (a purchase on another page).
            card->FollowBalance();
            if (cards == &_skinStoreCard) card->SetSkinIcon();
        }
        // Needs the whole page to have followed the balance first, since it compares the cards
        // that can be bought now.
        MarkBestBuy(*cards);
    }
}

void UIManager::CheckIfCanBought(ShopPage shopPage) {
    Show(_warningIcon, AnyCanBeBought(Cards(shopPage)));
}

void UIManager::CheckIfCanBought() {
    Show(_shopArrow, AnyCanBeBought(_skinStoreCard) || AnyCanBeBought(_swordTrailStoreCard) ||
                         AnyCanBeBought(_swordsStoreCard));
}

void UIManager::MoveUpCard(const std::vector<engine::Ref<StoreCard>>& cards, engine::Ref<StoreCard>& lastCard,
                           int cardNumber) {
    StoreCard* card = CardAt(cards, cardNumber);
    // Choosing the card that is already raised changes nothing, and a bad number leaves the
    // previous card raised.
    if (!card || card == lastCard.Get()) return;
    // The previous card is lowered before the new one is raised. Each page passes its own
    // lastCard, so each keeps one raised card independently; on first use there is none to lower.
    if (StoreCard* last = lastCard.Get()) last->MoveUpCard(false);
    card->MoveUpCard(true);
    lastCard = card;
}

void UIManager::SetPowerAndSpeedBars(int skinIndex, int swordIndex, int trilIndex) {
    float power = 0, speed = 0;
    for (const auto& [cards, number] :
         {std::pair{&_skinStoreCard, skinIndex}, std::pair{&_swordsStoreCard, swordIndex},
          std::pair{&_swordTrailStoreCard, trilIndex}}) {
        // A number without a card is logged and adds nothing. Powers of 0.5, 0.25 and 0 fill the
        // power bar to 0.75.
        if (const StoreCard* card = CardAt(*cards, number)) {
            power += card->Power();
            speed += card->Speed();
        }
    }
    if (_powerFillImage) _powerFillImage->SetFillAmount(power);
    if (_speedFillImage) _speedFillImage->SetFillAmount(speed);
}

}  // namespace Game

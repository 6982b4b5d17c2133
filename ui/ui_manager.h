#pragma once
// UIManager: the interface of the game scene. It shows and hides the panels of the level flow
// (tap prompt, win, lose and end-of-game panels, the boss health bar, the settings and audio
// settings panels, the rooms screen), writes the heads-up texts (coin balance, level number,
// reward, kill count, tutorial line), animates the level strip (ten level images with the
// current and the next setting's icons at its ends), pulses the buttons that appear after a run,
// toggles music and sounds, and bobs the two attention arrows (store and dojo).
//
// It keeps no game state: the game controller tells it what to show, and other components reach
// it through GameController::UI(). Numbers are shown as plain decimal integers.
//
// Preference "settingButton" (int, absent = 0): 1 once the end-of-game panel has been shown or
// dismissed; from then on the settings button is visible on every start.
//
// On both result panels the advert button (skip, double coins) is there at once and pulses,
// while the button that leaves the panel (restart, next) appears after 2 s of real time, so it
// also appears while an advert holds the time scale at 0.

#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/elements.h"
#include "gameplay/game_controller.h"
#include "store/equipment.h"

class Boss_Slider;

namespace Game {

class Room;
class StoreCard;

class UIManager : public engine::Component {
public:
    static void Describe(engine::FieldTable<UIManager>& t);

    /// Each of the per-setting sprite lists (_settingIcons, _settingEnemies, _settingBosses,
    /// _bossBarIcons) that the set-up leaves empty is filled from the campaign file.
    void Awake() override;
    /// Settings button by the stored "settingButton"; the two arrows start bobbing.
    void Start() override;

    /// `_moneyText` (and every text of `_moneyTexts`) shows `money`.
    void SetMoney(int money);
    /// `_levelText` shows `level` (the 1-based level number).
    void LevelText(int level);
    /// Setting icons (this setting and the next: day, night, winter, day...) and the level strip
    /// for the 0-based `_levelIndex`: levels before it in its setting (the campaign file's)
    /// completed, it current and pulsing, the one after it locked; a new setting starts all locked.
    void SetLevel(int _levelIndex, LevelSetting _setting);
    /// The tap prompt is visible exactly when `isHide` is true (the argument is the visibility);
    /// while visible its text pulses endlessly in real time. The play screen's pause button is
    /// visible exactly when the prompt is not (the run is on); a result panel hides it again.
    void AppearTap(bool isHide);
    /// Shows the lose panel with a pulsing skip button and the restart button after 2 s of real
    /// time; false hides the panel and the restart button at once.
    void LosePanel(bool isActive);
    /// Shows the win panel with a pulsing double-coins button and the next button after 2 s of
    /// real time; false hides the panel and the next button at once.
    void WinPanel(bool isActive);
    /// The end-of-game panel is visible exactly when `isHide` is true; either way the settings
    /// button is shown from now on ("settingButton" = 1).
    void EndGamePanel(bool isHide);
    /// The boss health bar is visible exactly when `isActive`.
    void BossPanel(bool isActive);
    /// Boss name and portrait of the setting's duel, from the campaign file: Night "ANGRY NINJA",
    /// Winter "MASSIVE SAMURAI", any other value the first setting's "SENSEI".
    void SetBoss(LevelSetting _setting);
    /// Passes a health fraction (0..1) of the boss on to the health bar.
    void ChangeHPBarr(float value);
    /// Fills the health bar at once.
    void ResetBossSlider();
    /// Win panel: coins `money` × `enemies`, kill count `enemies`, and the setting's enemy or
    /// boss icon beside it. With no coins to double (no kills) the double-coins button is hidden.
    void SetReward(int money, int enemies, LevelSetting _setting, bool isBossLevel);
    /// The double-coins button is visible exactly when `_isHide` is true (true shows it).
    void HideX2Button(bool _isHide);
    /// `_tutorialText` shows `text`; its object is visible exactly when `_isActive`.
    void SetTutorialText(bool _isActive, const std::string& text);
    /// The settings panel is visible exactly when `isActive`.
    void SettingPanel(bool isActive);
    /// The audio settings panel is visible exactly when `isActive`; both toggle icons show the
    /// audio controller's current music and sound states.
    void AudioSettingPanel(bool isActive);
    /// Toggles the music and its icon.
    void MusicBtn();
    /// Toggles the sound effects and their icon.
    void AudioBtn();
    /// The rooms screen is visible exactly when `isActive`; either way the dojo arrow, the
    /// cards and the store arrow are brought up to date.
    void ActiveBasePanel(bool isActive);
    /// Flashes the "coming soon" badge of the store (`isShop`) or of the rooms screen: alpha to
    /// 1 in 1 s, then to 0 in 1 s.
    void SoonIcon(bool isShop);
    /// Bobs the arrow: its anchored y from its current value to 15 interface units higher in
    /// 0.5 s and back, `loop` times (yoyo); -1 forever.
    void AnimationArrow(int loop, engine::Object& arrow);
    /// Refreshes the room's clickers; the dojo arrow shows exactly when one is affordable.
    void CheckRoom();
    /// The back key (Escape): closes the screen on top, the audio panel, else the settings panel,
    /// else the dojo, else the store, and returns true; false when none of them is open (the
    /// key then pauses or resumes).
    bool Back();

    // --- the store screen (ui_manager_store.cpp) ---------------------------------------------
    // Three pages of cards in a carousel (Skin "CHARACTERS", Sword "WEAPONS", SwordTail
    // "COLORS") that slides one page in 0.5 s and ignores the arrows meanwhile. Tapping a card
    // raises it, previews the item on the demonstration character and equips it when owned; the
    // raised card's buy button pays with coins, or offers a rewarded advert when the balance is
    // short. Two bars sum the power and speed shares of the selected items.

    /// Opens or closes the store screen; both ways the equipped items' cards are raised and
    /// previewed, and the cards, the page marker, the store arrow and the dojo arrow refreshed.
    void Shop(bool isActive);
    /// Slides the carousel one page right or left (ignored while sliding, and past the ends).
    void ChangeShopPage(bool isRightBtn);
    /// Card `cardNumber` of the current page was tapped.
    void SelectedCard(int cardNumber);
    /// The buy button of card `cardNumber` of the current page was tapped: an advert card asks
    /// for the advert; a coin card is bought when the balance still covers its price, as one
    /// save of the coins, the unlocked list and the equipped item, else it turns to its advert.
    void BuyItem(int cardNumber);
    /// A rewarded advert for a skin, sword or trail colour was watched to its end: the card that
    /// asked for it is unlocked and equipped, without coins.
    void RewardedSkin();
    void RewardSword();
    void RewardTrail();
    /// Marks the unlocked cards as bought and refreshes every card; raised cards follow the
    /// balance.
    void SetOpenedCards();
    /// The page marker shows exactly when some card of `shopPage` can be bought.
    void CheckIfCanBought(ShopPage shopPage);
    /// The store arrow shows exactly when some card of any page can be bought.
    void CheckIfCanBought();
    /// Lowers `lastCard` (when there is one), raises `cards[cardNumber]` and makes it
    /// `lastCard`; nothing when it already is.
    void MoveUpCard(const std::vector<engine::Ref<StoreCard>>& cards, engine::Ref<StoreCard>& lastCard,
                    int cardNumber);
    /// Power bar = the Power of skin card `skinIndex` + sword card `swordIndex` + trail card
    /// `trilIndex`; speed bar likewise (fill amounts, clamped to 0..1).
    void SetPowerAndSpeedBars(int skinIndex, int swordIndex, int trilIndex);
    /// The current page and whether the carousel accepts the arrows (false while sliding).
    ShopPage CurrentShopPage() const { return _shopPage; }
    bool NextClick() const { return _nextClick; }

    // Set-up fields (scene).
    engine::Ref<engine::Object> _tapToContinue;
    engine::Ref<engine::Object> _losePanel;
    engine::Ref<engine::Object> _winPanel;
    engine::Ref<engine::Object> _endGamePanel;
    engine::Ref<engine::Object> _basePanel;
    engine::Ref<engine::Object> _settingPanel;
    engine::Ref<engine::Object> _audioSettingPanel;
    engine::Ref<engine::UIImage> _musicImage;
    engine::Ref<engine::UIImage> _audioImage;
    std::string _musicOnSprite;
    std::string _musicOffSprite;
    std::string _soundOnSprite;
    std::string _soundOffSprite;
    /// Arrows (objects with a UIRect) at the store and the rooms buttons.
    engine::Ref<engine::Object> _shopArrow;
    engine::Ref<engine::Object> _dojoArrow;
    engine::Ref<engine::Object> _x2Button;
    engine::Ref<engine::Object> _skipButton;
    engine::Ref<engine::Object> _restartButton;
    engine::Ref<engine::Object> _nextButton;
    engine::Ref<engine::Object> _settingButton;
    /// The play screen's pause button (a PauseButton), shown while a run is on.
    engine::Ref<engine::Object> _pauseButton;
    engine::Ref<Boss_Slider> _bossSlider;
    /// Boss portraits by LevelSetting (one per setting of the campaign).
    std::vector<std::string> _bossBarIcons;
    engine::Ref<engine::UIText> _levelText;
    engine::Ref<engine::UIText> _tutorialText;
    /// The level strip (10 images); image 9 is the boss level.
    std::vector<engine::Ref<engine::UIImage>> _levelImages;
    engine::Ref<engine::UIImage> _currentSettingIcon;
    engine::Ref<engine::UIImage> _nextSettingIcon;
    std::string _lockedLevelSprite;
    std::string _currentLevelSprite;
    std::string _completedLevelSprite;
    engine::Ref<engine::UIText> _moneyText;
    engine::Ref<engine::UIText> _moneyReward;
    engine::Ref<engine::UIText> _killedEnemies;
    engine::Ref<engine::UIImage> _enemyIcon;
    /// Setting icon, enemy icon and boss icon, each by LevelSetting (one per setting).
    std::vector<std::string> _settingIcons;
    std::vector<std::string> _settingEnemies;
    std::vector<std::string> _settingBosses;
    engine::Ref<engine::UIImage> _soonShopIcon;
    engine::Ref<engine::UIImage> _soonBaseIcon;
    /// The room whose affordability drives the dojo arrow.
    engine::Ref<Room> _room1;

    // Store-screen set-up fields (scene).
    engine::Ref<engine::Object> _shopPanel;
    /// The demonstration stage seen through the store screen; active only while it is open.
    engine::Ref<engine::Object> _UICamera;
    /// The cards of the three pages: 10 skins, 8 trail colours, 8 swords.
    std::vector<engine::Ref<StoreCard>> _skinStoreCard;
    std::vector<engine::Ref<StoreCard>> _swordTrailStoreCard;
    std::vector<engine::Ref<StoreCard>> _swordsStoreCard;
    engine::Ref<engine::UIText> _storePageName;
    engine::Ref<engine::Object> _scrollPanelSkin;
    engine::Ref<engine::Object> _scrollPanelSwordTail;
    engine::Ref<engine::Object> _scrollPanelSword;
    engine::Ref<engine::Object> _leftBtn;
    engine::Ref<engine::Object> _rightBtn;
    /// Marker: something on the current page can be bought.
    engine::Ref<engine::Object> _warningIcon;
    engine::Ref<engine::UIImage> _powerFillImage;
    engine::Ref<engine::UIImage> _speedFillImage;
    /// Further balance texts that SetMoney keeps equal to `_moneyText` (the store's and the
    /// dojo's, which cover the heads-up display).
    std::vector<engine::Ref<engine::UIText>> _moneyTexts;

private:
    /// Shows the result panel `panel` with a pulsing `advertButton` and reveals `leaveButton`
    /// after 2 s of real time, or hides the panel and `leaveButton` at once.
    void ResultPanel(const engine::Ref<engine::Object>& panel,
                     const engine::Ref<engine::Object>& advertButton,
                     const engine::Ref<engine::Object>& leaveButton, engine::Tween& reveal, bool isActive);
    void SetLevelImage(int index, const std::string& sprite);

    /// Pending 2-second reveals of the restart and next buttons.
    engine::Tween _restartReveal;
    engine::Tween _nextReveal;

    // Store-screen state (ui_manager_store.cpp).
    static void DescribeStore(engine::FieldTable<UIManager>& t);
    const std::vector<engine::Ref<StoreCard>>& Cards(ShopPage page) const;
    /// Slides `leaving` to −(x of `arriving`) and `arriving` to (x of `leaving`) in 0.5 s, then
    /// shows the arrows as given.
    void Slide(engine::Object& leaving, engine::Object& arriving, ShopPage to, bool leftShown,
               bool rightShown);
    void ShowTitle();
    engine::Ref<StoreCard> _lastCardSkinButtun;
    engine::Ref<StoreCard> _lastCardSwordTailButtun;
    engine::Ref<StoreCard> _lastCardSwordButtun;
    ShopPage _shopPage = ShopPage::Skin;
    bool _nextClick = true;
    int _tempRewardSkinIndex = 0;
    int _tempRewardSwordIndex = 0;
    int _tempRewardColorIndex = 0;
    int _tempSkinIndex = 0;
    int _tempSwordIndex = 0;
    int _tempColorIndex = 0;
};

}  // namespace Game

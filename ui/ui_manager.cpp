/*
 * Turns requests from the game into changes on screen: switches panels on and off, writes texts
 * and sprites, and starts the tweens that pulse or reveal them. Awake fills empty sprite lists
 * first, because SetLevel, SetBoss and SetReward later look a setting up in them by index. The
 * helpers above the class log an unset scene reference and skip it, so a gap in the set-up costs
 * one element and not the whole update. Endless pulses run in the world's tween engine, so before
 * one is restarted the old tween is killed and the scale put back to 1.
 */
#include "ui/ui_manager.h"

#include <string>

#include "bosses/boss_slider.h"
#include "core/audio_controller.h"
#include "core/campaign.h"
#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_tweens.h"

namespace Game {

namespace {

/// The images of the level strip: one per level of a setting.
constexpr int kLevelImageCount = 10;
// Peak size of the advert button's pulse on a result panel. The level strip shares kPulseSeconds
// but has its own scale, so changing the duration alters both.
constexpr float kPulseScale = 1.15f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kRevealSeconds = 2.0f;
// The tap prompt's text breathes while it waits: up to this scale and back, each way in this
// many real seconds (real, so it also breathes while an advert holds the time scale at 0).
constexpr float kTapPulseScale = 1.12f;
constexpr float kTapPulseSeconds = 0.6f;
constexpr const char* kSettingButtonKey = "settingButton";

/// The setting's number as an index into the per-setting arrays; a value that names no setting
/// of the campaign counts as the first (Day).
int SettingIndex(LevelSetting setting) {
    const int s = static_cast<int>(setting);
    return s >= 0 && s < AppCore::TheCampaign().SettingCount() ? s : 0;
}

/// The setting after `s`; the last is followed by the first.
int NextSetting(int s) {
    const int count = AppCore::TheCampaign().SettingCount();
    // The remainder makes the wrap: with 3 settings, 0 gives 1 and 2 gives 0. The check on count
    // keeps an empty campaign from dividing by zero.
    return count > 0 ? (s + 1) % count : 0;
}

/// Fills `list`, when empty, with each setting's sprite picked by `sprite`.
void FillFromCampaign(std::vector<std::string>& list, std::string AppCore::CampaignSetting::*sprite) {
    // A list with even one entry from the set-up is kept as it is and not topped up; Entry then
    // logs the settings it lacks.
    if (!list.empty()) return;
    for (const AppCore::CampaignSetting& setting : AppCore::TheCampaign().Settings())
        list.push_back(setting.*sprite);
}

/// `list[index]`, or an empty name (logged) when the set-up gave the list too few entries.
const std::string& Entry(const std::vector<std::string>& list, int index, const char* field) {
    // Static because the function returns a reference, which must stay valid after the call ends.
    static const std::string kNone;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::LogError("UIManager: {} has no entry {}", field, index);
        return kNone;
    }
    return list[index];
}

// Returns null after logging, so a caller tests the result and leaves out just the step that
// needed it. The field name is passed in because the reference itself doesn't know which member it
// is.
template <typename T>
T* Required(const engine::Ref<T>& ref, const char* field) {
    T* target = ref.Get();
    if (!target) engine::LogError("UIManager: {} is not set", field);
    return target;
}

void SetVisible(const engine::Ref<engine::Object>& object, bool visible, const char* field) {
    if (engine::Object* o = Required(object, field)) o->SetActive(visible);
}

void ShowText(const engine::Ref<engine::UIText>& text, int value, const char* field) {
    if (engine::UIText* t = Required(text, field)) t->SetText(std::to_string(value));
}

void ShowSprite(const engine::Ref<engine::UIImage>& image, const std::string& sprite, const char* field) {
    if (engine::UIImage* i = Required(image, field)) i->SetSprite(sprite);
}

// The controller is asked for on each use and not kept, and callers must handle null, which is
// logged here.
AppCore::IAudioController* Audio() {
    AppCore::IAudioController* audio = AppCore::AudioController::Instance();
    if (!audio) engine::LogError("UIManager: there is no audio controller");
    return audio;
}

}  // namespace

// The strings are the names by which set-up data reaches the members, so renaming a member must
// not change its string. DescribeStore adds its own entries to the same table.
void UIManager::Describe(engine::FieldTable<UIManager>& t) {
    t.Field("_tapToContinue", &UIManager::_tapToContinue)
        .Field("_losePanel", &UIManager::_losePanel)
        .Field("_winPanel", &UIManager::_winPanel)
        .Field("_endGamePanel", &UIManager::_endGamePanel)
        .Field("_basePanel", &UIManager::_basePanel)
        .Field("_settingPanel", &UIManager::_settingPanel)
        .Field("_audioSettingPanel", &UIManager::_audioSettingPanel)
        .Field("_musicImage", &UIManager::_musicImage)
        .Field("_audioImage", &UIManager::_audioImage)
        .Field("_musicOnSprite", &UIManager::_musicOnSprite)
        .Field("_musicOffSprite", &UIManager::_musicOffSprite)
        .Field("_soundOnSprite", &UIManager::_soundOnSprite)
        .Field("_soundOffSprite", &UIManager::_soundOffSprite)
        .Field("_shopArrow", &UIManager::_shopArrow)
        .Field("_dojoArrow", &UIManager::_dojoArrow)
        .Field("_x2Button", &UIManager::_x2Button)
        .Field("_skipButton", &UIManager::_skipButton)
        .Field("_restartButton", &UIManager::_restartButton)
        .Field("_nextButton", &UIManager::_nextButton)
        .Field("_settingButton", &UIManager::_settingButton)
        .Field("_pauseButton", &UIManager::_pauseButton)
        .Field("_bossSlider", &UIManager::_bossSlider)
        .Field("_bossBarIcons", &UIManager::_bossBarIcons)
        .Field("_levelText", &UIManager::_levelText)
        .Field("_tutorialText", &UIManager::_tutorialText)
        .Field("_levelImages", &UIManager::_levelImages)
        .Field("_currentSettingIcon", &UIManager::_currentSettingIcon)
        .Field("_nextSettingIcon", &UIManager::_nextSettingIcon)
        .Field("_lockedLevelSprite", &UIManager::_lockedLevelSprite)
        .Field("_currentLevelSprite", &UIManager::_currentLevelSprite)
        .Field("_completedLevelSprite", &UIManager::_completedLevelSprite)
        .Field("_moneyText", &UIManager::_moneyText)
        .Field("_moneyReward", &UIManager::_moneyReward)
        .Field("_killedEnemies", &UIManager::_killedEnemies)
        .Field("_enemyIcon", &UIManager::_enemyIcon)
        .Field("_settingIcons", &UIManager::_settingIcons)
        .Field("_settingEnemies", &UIManager::_settingEnemies)
        .Field("_settingBosses", &UIManager::_settingBosses)
        .Field("_soonShopIcon", &UIManager::_soonShopIcon)
        .Field("_soonBaseIcon", &UIManager::_soonBaseIcon);
    t.Action("SettingPanel", &UIManager::SettingPanel)
        .Action("AudioSettingPanel", &UIManager::AudioSettingPanel)
        .Action("MusicBtn", &UIManager::MusicBtn)
        .Action("AudioBtn", &UIManager::AudioBtn)
        .Action("ActiveBasePanel", &UIManager::ActiveBasePanel)
        .Action("SoonIcon", &UIManager::SoonIcon);
    DescribeStore(t);
}

void UIManager::Awake() {
    FillFromCampaign(_settingIcons, &AppCore::CampaignSetting::settingIcon);
    FillFromCampaign(_settingEnemies, &AppCore::CampaignSetting::enemyIcon);
    // The reward icon and the health bar portrait start from the same campaign sprite but stay two
    // lists, so the set-up can replace one without the other.
    FillFromCampaign(_settingBosses, &AppCore::CampaignSetting::bossIcon);
    FillFromCampaign(_bossBarIcons, &AppCore::CampaignSetting::bossIcon);
}

void UIManager::Start() {
    // An absent preference reads as 0, so the button stays hidden until EndGamePanel has stored 1.
    SetVisible(_settingButton, engine::PrefsModule::Store().GetInt(kSettingButtonKey, 0) == 1,
               "_settingButton");
    if (engine::Object* arrow = Required(_shopArrow, "_shopArrow")) AnimationArrow(-1, *arrow);
    if (engine::Object* arrow = Required(_dojoArrow, "_dojoArrow")) AnimationArrow(-1, *arrow);
    // Cards that are already unlocked are marked before CheckIfCanBought looks for one that can be
    // bought.
    SetOpenedCards();
    CheckIfCanBought();
    CheckRoom();
}

void UIManager::SetMoney(int money) {
    ShowText(_moneyText, money, "_moneyText");
    for (const engine::Ref<engine::UIText>& text : _moneyTexts) ShowText(text, money, "_moneyTexts");
}

void UIManager::LevelText(int level) {
    ShowText(_levelText, level, "_levelText");
}

// Works from the level's place p within its setting. For p = 3, images 0 to 2 become completed, 4
// locked and 3 current, while 5 to 9 keep the sprites they had. For p = 0 the whole strip is
// locked first. The current sprite is written last because the locking loop also covers image 0.
void UIManager::SetLevel(int _levelIndex, LevelSetting _setting) {
    const int s = SettingIndex(_setting);
    ShowSprite(_currentSettingIcon, Entry(_settingIcons, s, "_settingIcons"), "_currentSettingIcon");
    ShowSprite(_nextSettingIcon, Entry(_settingIcons, NextSetting(s), "_settingIcons"), "_nextSettingIcon");

    // The strip shows the levels of the current setting.
    const int p = AppCore::TheCampaign().PlaceInSetting(_levelIndex);
    if (p == 0) {
        for (int i = 0; i < kLevelImageCount; ++i) SetLevelImage(i, _lockedLevelSprite);
    } else {
        for (int i = 0; i < p; ++i) {
            SetLevelImage(i, _completedLevelSprite);
            if (i < static_cast<int>(_levelImages.size()) && _levelImages[i]) {
                _levelImages[i]->transform().SetLocalScale(glm::vec3(1));
            }
        }
        // On the last image, p = 9, there is no following one to lock.
        if (p + 1 < kLevelImageCount) SetLevelImage(p + 1, _lockedLevelSprite);
    }
    SetLevelImage(p, _currentLevelSprite);

    engine::TweenEngine& tweens = world().tweens();
    // Only one image pulses: the previous level's pulse stops, and a rebuild of the same level
    // replaces its own pulse rather than stacking a second one.
    const int previous = p == 0 ? kLevelImageCount - 1 : p - 1;
    // At p = 0 the previous image is number 9, the end of the strip just finished, whose pulse
    // would otherwise run on into the new setting.
    for (int i : {previous, p}) {
        if (i >= static_cast<int>(_levelImages.size()) || !_levelImages[i]) continue;
        engine::UIImage& image = *_levelImages[i];
        // The scale tween belongs to the transform and the fade to the image, so both targets have
        // to be killed. This comes before the scale reset, since a tween still running would
        // overwrite it.
        tweens.KillTarget(&image.transform());
        tweens.KillTarget(&image);
        image.transform().SetLocalScale(glm::vec3(1));
    }
    if (p < static_cast<int>(_levelImages.size()) && _levelImages[p]) {
        engine::UIImage& image = *_levelImages[p];
        // Only the height stretches, to 1.2 and back; width stays at 1. Yoyo with -1 loops never
        // ends by itself, so the next SetLevel has to stop it.
        engine::TweenScale(tweens, image.transform(), glm::vec3(1, 1.2f, 1), kPulseSeconds)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
        engine::TweenFade(tweens, image, 1.0f, kPulseSeconds)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// A strip with fewer images than kLevelImageCount gives a log line for each one it lacks, and the
// rest are still drawn.
void UIManager::SetLevelImage(int index, const std::string& sprite) {
    if (index >= static_cast<int>(_levelImages.size()) || !_levelImages[index]) {
        engine::LogError("UIManager: _levelImages has no image {}", index);
        return;
    }
    _levelImages[index]->SetSprite(sprite);
}

void UIManager::AppearTap(bool isHide) {
    SetVisible(_tapToContinue, isHide, "_tapToContinue");
    // A phone has no key to pause with: the run gets a button of its own.
    SetVisible(_pauseButton, !isHide, "_pauseButton");
    engine::UIText* text =
        _tapToContinue ? _tapToContinue->GetComponentInChildren<engine::UIText>(true) : nullptr;
    // A prompt without a text is still shown or hidden above; it just doesn't pulse.
    if (!text) return;
    // One pulse at a time, from full size; hiding the prompt stops it.
    engine::Transform& t = text->transform();
    world().tweens().KillTarget(&t);
    t.SetLocalScale(glm::vec3(1));
    if (isHide) {
        engine::TweenScale(world().tweens(), t, glm::vec3(kTapPulseScale), kTapPulseSeconds)
            .SetClock(engine::TweenClock::Real)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void UIManager::LosePanel(bool isActive) {
    // Closing the panel leaves the pause button as it is; AppearTap sets it for the next run.
    if (isActive) SetVisible(_pauseButton, false, "_pauseButton");
    ResultPanel(_losePanel, _skipButton, _restartButton, _restartReveal, isActive);
}

// The refreshes run for false as well as true, so closing the panel also brings the cards and both
// arrows up to date.
void UIManager::WinPanel(bool isActive) {
    // The coins just earned may have made something affordable.
    CheckRoom();
    SetOpenedCards();
    CheckIfCanBought();
    if (isActive) SetVisible(_pauseButton, false, "_pauseButton");
    ResultPanel(_winPanel, _x2Button, _nextButton, _nextReveal, isActive);
}

// Shared by the win and lose panels. Each passes its own reveal member, so starting or closing one
// panel can't cancel the other's pending button. The handle is taken by reference because the new
// delayed call must be stored in it for the next call to kill.
void UIManager::ResultPanel(const engine::Ref<engine::Object>& panel,
                            const engine::Ref<engine::Object>& advertButton,
                            const engine::Ref<engine::Object>& leaveButton, engine::Tween& reveal,
                            bool isActive) {
    SetVisible(panel, isActive, "result panel");
    // A reveal still pending from an earlier showing must not bring the button back early.
    reveal.Kill();
    if (!isActive) {
        // Showing the panel doesn't hide this button, so hiding it here is what makes the next
        // showing begin without it.
        SetVisible(leaveButton, false, "result panel leave button");
        return;
    }
    engine::TweenEngine& tweens = world().tweens();
    // Only the pulse is started; visibility isn't touched, so a double-coins button that SetReward
    // hid for a reward of 0 stays hidden.
    if (engine::Object* button = Required(advertButton, "result panel advert button")) {
        // Showing the panel again restarts the pulse instead of adding a second one.
        tweens.KillTarget(&button->transform());
        button->transform().SetLocalScale(glm::vec3(1));
        engine::TweenScale(tweens, button->transform(), glm::vec3(kPulseScale), kPulseSeconds)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // The callback runs after this method has returned, so it holds its own copy of the reference
    // instead of the parameter.
    engine::Ref<engine::Object> leave = leaveButton;
    // The life watch ties the delayed call to this component, so the reveal doesn't outlive the
    // interface it belongs to.
    reveal = tweens
                 .DelayedCall(
                     kRevealSeconds, [leave] { SetVisible(leave, true, "result panel leave button"); },
                     engine::TweenClock::Real)
                 .SetLifeWatch(Watch());
}

// The preference is written for false too, under the key that Start reads, and saved at once so
// that it holds for later starts.
void UIManager::EndGamePanel(bool isHide) {
    SetVisible(_endGamePanel, isHide, "_endGamePanel");
    engine::Prefs& prefs = engine::PrefsModule::Store();
    prefs.SetInt(kSettingButtonKey, 1);
    prefs.Save();
    SetVisible(_settingButton, true, "_settingButton");
}

void UIManager::BossPanel(bool isActive) {
    if (Boss_Slider* slider = Required(_bossSlider, "_bossSlider")) slider->object().SetActive(isActive);
}

// The name comes straight from the campaign, but the portrait comes from _bossBarIcons, which the
// set-up may have filled differently. SettingIndex maps an unknown setting to 0 for both.
void UIManager::SetBoss(LevelSetting _setting) {
    Boss_Slider* slider = Required(_bossSlider, "_bossSlider");
    if (!slider) return;
    const int s = SettingIndex(_setting);
    slider->SetBossName(AppCore::TheCampaign().Setting(s).bossName);
    slider->SetBossIcon(Entry(_bossBarIcons, s, "_bossBarIcons"));
}

void UIManager::ChangeHPBarr(float value) {
    if (Boss_Slider* slider = Required(_bossSlider, "_bossSlider")) slider->ChangeHPBarr(value);
}

void UIManager::ResetBossSlider() {
    if (Boss_Slider* slider = Required(_bossSlider, "_bossSlider")) slider->ResetSlider();
}

// The coins are the rate times the kills: 5 coins and 3 enemies show 15. A reward above 0 doesn't
// show the double-coins button again, so after a run with no coins HideX2Button(true) has to bring
// it back.
void UIManager::SetReward(int money, int enemies, LevelSetting _setting, bool isBossLevel) {
    const int s = SettingIndex(_setting);
    ShowSprite(_enemyIcon,
               isBossLevel ? Entry(_settingBosses, s, "_settingBosses")
                           : Entry(_settingEnemies, s, "_settingEnemies"),
               "_enemyIcon");
    ShowText(_moneyReward, money * enemies, "_moneyReward");
    ShowText(_killedEnemies, enemies, "_killedEnemies");
    // Doubling nothing is no offer: the advert would pay 0 coins.
    if (money * enemies == 0) SetVisible(_x2Button, false, "_x2Button");
}

void UIManager::HideX2Button(bool _isHide) {
    SetVisible(_x2Button, _isHide, "_x2Button");
}

void UIManager::SetTutorialText(bool _isActive, const std::string& text) {
    engine::UIText* tutorial = Required(_tutorialText, "_tutorialText");
    if (!tutorial) return;
    // The text is replaced even when the line is being hidden, so no old wording is left for the
    // next showing.
    tutorial->SetText(text);
    tutorial->object().SetActive(_isActive);
}

void UIManager::SettingPanel(bool isActive) {
    SetVisible(_settingPanel, isActive, "_settingPanel");
}

void UIManager::AudioSettingPanel(bool isActive) {
    // The panel is switched before the controller is fetched, so it still opens and closes when
    // there is no audio; only the icons are then left alone.
    SetVisible(_audioSettingPanel, isActive, "_audioSettingPanel");
    AppCore::IAudioController* audio = Audio();
    if (!audio) return;
    ShowSprite(_musicImage, audio->IsMusicPlayed() ? _musicOnSprite : _musicOffSprite, "_musicImage");
    ShowSprite(_audioImage, audio->IsAudioPlayed() ? _soundOnSprite : _soundOffSprite, "_audioImage");
}

void UIManager::MusicBtn() {
    AppCore::IAudioController* audio = Audio();
    if (!audio) return;
    // The controller's state decides the direction, not the icon, so a stale icon can't make the
    // toggle go the wrong way.
    if (audio->IsMusicPlayed()) {
        ShowSprite(_musicImage, _musicOffSprite, "_musicImage");
        audio->MuteMusic(true);
    } else {
        audio->MuteMusic(false);
        ShowSprite(_musicImage, _musicOnSprite, "_musicImage");
    }
}

// Same toggle as MusicBtn, on the sound effects' own state and icon; the music isn't affected.
void UIManager::AudioBtn() {
    AppCore::IAudioController* audio = Audio();
    if (!audio) return;
    if (audio->IsAudioPlayed()) {
        audio->MuteAudio(true);
        ShowSprite(_audioImage, _soundOffSprite, "_audioImage");
    } else {
        audio->MuteAudio(false);
        ShowSprite(_audioImage, _soundOnSprite, "_audioImage");
    }
}

void UIManager::ActiveBasePanel(bool isActive) {
    SetVisible(_basePanel, isActive, "_basePanel");
    CheckRoom();
    SetOpenedCards();
    CheckIfCanBought();
}

void UIManager::SoonIcon(bool isShop) {
    engine::UIImage* icon =
        Required(isShop ? _soonShopIcon : _soonBaseIcon, isShop ? "_soonShopIcon" : "_soonBaseIcon");
    if (!icon) return;
    engine::TweenEngine& tweens = world().tweens();
    // The two fades run one after the other, 2 s in all. The sequence is tied to the icon, both as
    // its target and for its lifetime, because the icon is what it writes to.
    tweens.Sequence()
        .Append(engine::TweenFade(tweens, *icon, 1.0f, 1.0f))
        .Append(engine::TweenFade(tweens, *icon, 0.0f, 1.0f))
        .SetTarget(icon)
        .SetLifeWatch(icon->Watch());
}

// Closes one screen per call, tested from the top down: with the audio panel over the settings
// panel, the first press closes audio and the second settings. It goes through the ordinary
// methods with false, so their refreshes run as well.
bool UIManager::Back() {
    const auto open = [](const engine::Ref<engine::Object>& screen) {
        // An unset panel counts as closed without a log line, and so does one whose parent is
        // inactive, since the player can't see it.
        return screen && screen->ActiveInHierarchy();
    };
    if (open(_audioSettingPanel)) {
        AudioSettingPanel(false);
    } else if (open(_settingPanel)) {
        SettingPanel(false);
    } else if (open(_basePanel)) {
        ActiveBasePanel(false);
    } else if (open(_shopPanel)) {
        Shop(false);
    } else {
        return false;
    }
    return true;
}

// The upper end is fixed from the height at the moment of the call: an arrow at y = 100 moves
// between 100 and 115. Calling it again in mid-bob would take the current height as the new base.
void UIManager::AnimationArrow(int loop, engine::Object& arrow) {
    engine::UIRect* rect = arrow.GetComponent<engine::UIRect>();
    if (!rect) {
        engine::LogError("UIManager: arrow '{}' has no UIRect", arrow.Name());
        return;
    }
    world()
        .tweens()
        .ToProperty(
            *rect, [](const engine::UIRect& r) { return r.AnchoredPosition().y; },
            [](engine::UIRect& r, float y) {
                // Only y is animated; x is read again at each step, so a sideways move made
                // elsewhere is kept.
                r.SetAnchoredPosition({r.AnchoredPosition().x, y});
            },
            rect->AnchoredPosition().y + 15.0f, 0.5f)
        .SetLoops(loop, engine::LoopType::Yoyo);
}

}  // namespace Game

/*
 * Drives the interface manager through its own methods and through taps, then reads back what the
 * scene shows: texts, sprites, visibility, scales and fill amounts. The fixture opens the flow
 * scene before each test, and a second fixture extends it for the boss health bar. Pulses, delayed
 * reveals and fills need time to pass, so those tests change something, step the world and sample
 * at chosen moments. Several set the time scale to tell effects that run on real time from those
 * that slow down with the game.
 */
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bosses/boss_slider.h"
#include "engine/ui/rect.h"
#include "tests/gameplay/flow_test_support.h"

namespace Game::test {
namespace {

class UIManagerTest : public FlowTest {
protected:
    void SetUp() override { Open(); }

    /// The level strip as letters: L locked, C completed, X current.
    std::string Strip() {
        // Letters follow the order of the images, so a letter's position is its place in the
        // strip. A sprite that is none of the three becomes '?', which fails the comparison
        // without shifting the other letters.
        std::string out;
        for (const auto& image : ui->_levelImages) {
            const std::string& sprite = image->Sprite();
            out += sprite == ui->_lockedLevelSprite      ? 'L'
                   : sprite == ui->_completedLevelSprite ? 'C'
                   : sprite == ui->_currentLevelSprite   ? 'X'
                                                         : '?';
        }
        return out;
    }
    std::string Sprite(const engine::Ref<engine::UIImage>& image) { return image->Sprite(); }
    // The index is a place in the strip, not a level; the two agree only for the first ten levels.
    glm::vec3 Scale(int levelImage) { return ui->_levelImages[levelImage]->transform().LocalScale(); }
};

TEST_F(UIManagerTest, LevelStripShowsTheBlockOfTen) {
    struct Case {
        int levelIndex;
        LevelSetting setting;
        const char* strip;
        int current, next;  // setting icons
    };
    // Level indexes count from zero and the strip shows the ten that contain the level: index 25
    // is place 5 of its block, so five completed, the current one, then four locked. The
    // next-setting icon wraps from 2 to 0, and a value outside the enum's known settings falls
    // back to the icons of Day.
    for (const Case& c :
         {Case{0, LevelSetting::Day, "XLLLLLLLLL", 0, 1}, Case{9, LevelSetting::Day, "CCCCCCCCCX", 0, 1},
          Case{10, LevelSetting::Night, "XLLLLLLLLL", 1, 2},
          Case{25, LevelSetting::Winter, "CCCCCXLLLL", 2, 0},
          Case{3, static_cast<LevelSetting>(7), "CCCXLLLLLL", 0, 1}}) {
        // Going back to level 0 first gives each case the same starting strip, so completed marks
        // must be both cleared and painted again.
        ui->SetLevel(0, LevelSetting::Day);
        ui->SetLevel(c.levelIndex, c.setting);
        EXPECT_EQ(Strip(), c.strip) << c.levelIndex;
        EXPECT_EQ(Sprite(ui->_currentSettingIcon), ui->_settingIcons[c.current]) << c.levelIndex;
        EXPECT_EQ(Sprite(ui->_nextSettingIcon), ui->_settingIcons[c.next]) << c.levelIndex;
    }
}

TEST_F(UIManagerTest, OnlyTheCurrentLevelPulses) {
    ui->SetLevel(2, LevelSetting::Day);
    StepSeconds(0.25f);
    EXPECT_GT(Scale(2).y, 1.05f);
    ui->SetLevel(3, LevelSetting::Day);
    StepSeconds(0.25f);

    // Moving on must put the old image back to exactly full size. The same check a quarter of a
    // second later catches a pulse that was reset but still runs.
    EXPECT_EQ(Scale(2), glm::vec3(1));
    EXPECT_GT(Scale(3).y, 1.05f);
    // The pulse stretches the image in height only.
    EXPECT_FLOAT_EQ(Scale(3).x, 1);
    StepSeconds(0.25f);
    EXPECT_EQ(Scale(2), glm::vec3(1));
}

TEST_F(UIManagerTest, RewardShowsCoinsKillsAndTheSettingsIcon) {
    // The coins shown are the first argument times the kills: 10 × 7 = 70. The last argument picks
    // the boss icons instead of the enemy icons, both indexed by setting.
    ui->SetReward(10, 7, LevelSetting::Day, false);
    EXPECT_EQ(Text("MoneyReward"), "70");
    EXPECT_EQ(Text("KilledEnemies"), "7");
    EXPECT_EQ(Sprite(ui->_enemyIcon), ui->_settingEnemies[0]);

    ui->SetReward(20, 7, LevelSetting::Day, false);
    EXPECT_EQ(Text("MoneyReward"), "140");

    ui->SetReward(100, 1, LevelSetting::Winter, true);
    EXPECT_EQ(Text("MoneyReward"), "100");
    EXPECT_EQ(Sprite(ui->_enemyIcon), ui->_settingBosses[2]);
    // A negative amount is shown as it is, not clamped to zero.
    ui->SetMoney(-5);
    EXPECT_EQ(Text("MoneyText"), "-5");
}

TEST_F(UIManagerTest, BossNameAndPortraitFollowTheSetting) {
    struct Case {
        LevelSetting setting;
        const char* name;
        int icon;
    };
    for (const Case& c : {Case{LevelSetting::Day, "SENSEI", 0}, Case{LevelSetting::Night, "ANGRY NINJA", 1},
                          Case{LevelSetting::Winter, "MASSIVE SAMURAI", 2},
                          Case{static_cast<LevelSetting>(5), "SENSEI", 0}}) {
        ui->SetBoss(c.setting);
        EXPECT_EQ(Text("BossName"), c.name);
        EXPECT_EQ(Sprite(ui->_bossSlider->bossIcon), ui->_bossBarIcons[c.icon]);
    }
}

TEST_F(UIManagerTest, ResultPanelsRevealTheirLeaveButtonAfterTwoRealSeconds) {
    struct Case {
        // A plain function rather than a member pointer: g++ 12's vptr sanitizer takes the
        // target of a member-pointer call for an object and reports a false error.
        void (*show)(UIManager&, bool);
        const char* panel;
        const char* advert;
        const char* leave;
    };
    // Only a lambda without captures converts to a plain function pointer, so the manager comes in
    // as an argument.
    const auto win = [](UIManager& u, bool show) { u.WinPanel(show); };
    const auto lose = [](UIManager& u, bool show) { u.LosePanel(show); };
    for (const Case& c : {Case{win, "WinPanel", "X2Button", "NextButton"},
                          Case{lose, "LosePanel", "SkipButton", "RestartButton"}}) {
        // The first pass leaves the scale at 0, so it is restored before the second panel is
        // shown.
        World().time().SetTimeScale(1);
        c.show(*ui, true);
        EXPECT_TRUE(Visible(c.panel)) << c.panel;
        EXPECT_FALSE(Visible(c.leave)) << c.panel;
        // An advert freezes the game meanwhile; the reveal counts real time.
        World().time().SetTimeScale(0);
        StepSeconds(1.9f);
        EXPECT_FALSE(Visible(c.leave)) << c.panel;
        StepSeconds(0.2f);
        EXPECT_TRUE(Visible(c.leave)) << c.panel;

        // Hidden at once; a reveal still pending from an earlier showing does not bring it back early.
        c.show(*ui, false);
        EXPECT_FALSE(Visible(c.panel)) << c.panel;
        // ActiveSelf reads the button's own flag, so a hidden parent cannot make this check pass.
        EXPECT_FALSE(Element(c.leave).ActiveSelf()) << c.panel;
        c.show(*ui, true);
        StepSeconds(1.5f);
        c.show(*ui, false);
        c.show(*ui, true);
        // By now 2.5 s have passed since the earlier showing but only 1.0 s since the latest, so a
        // reveal left over from the first would already have fired. Another 1.1 s brings the
        // latest to 2.1 s.
        StepSeconds(1.0f);
        EXPECT_FALSE(Element(c.leave).ActiveSelf()) << c.panel;
        StepSeconds(1.1f);
        EXPECT_TRUE(Element(c.leave).ActiveSelf()) << c.panel;
        c.show(*ui, false);
    }
}

TEST_F(UIManagerTest, AdvertButtonPulsesWhileItsPanelIsShown) {
    ui->WinPanel(true);
    StepSeconds(0.5f);
    EXPECT_NEAR(Element("X2Button").transform().LocalScale().x, 1.15f, 0.01f);
    // Showing the panel again restarts the one pulse from full size.
    ui->WinPanel(true);
    // No frame is stepped in between, so the call itself must reset the scale. The pulse peaks
    // after half a second and is back at full size after one.
    EXPECT_EQ(Element("X2Button").transform().LocalScale(), glm::vec3(1));
    StepSeconds(1.0f);
    EXPECT_NEAR(Element("X2Button").transform().LocalScale().x, 1.0f, 0.01f);
}

TEST_F(UIManagerTest, TapPromptPulsesWhileShownAlsoWithTimeStopped) {
    const auto textScale = [&] { return Element("TapText").transform().LocalScale().x; };
    ui->AppearTap(true);
    World().time().SetTimeScale(0);
    StepSeconds(0.6f);
    EXPECT_NEAR(textScale(), 1.12f, 0.01f);
    StepSeconds(0.6f);
    EXPECT_NEAR(textScale(), 1.0f, 0.01f);

    // Hiding stops the pulse at full size; showing again starts one pulse, not a second.
    StepSeconds(0.3f);
    // At 0.3 s the pulse is halfway to its peak, so exact full size here can only come from hiding
    // the prompt.
    ui->AppearTap(false);
    EXPECT_EQ(textScale(), 1.0f);
    StepSeconds(0.3f);
    EXPECT_EQ(textScale(), 1.0f);
    ui->AppearTap(true);
    ui->AppearTap(true);
    StepSeconds(0.6f);
    EXPECT_NEAR(textScale(), 1.12f, 0.01f);
}

TEST_F(UIManagerTest, EndGamePanelShowsTheSettingsButtonForGood) {
    EXPECT_FALSE(Visible("SettingButton"));
    // Even a call that hides the panel reveals the settings button and stores that fact.
    ui->EndGamePanel(false);

    EXPECT_FALSE(Visible("EndGamePanel"));
    EXPECT_TRUE(Visible("SettingButton"));
    EXPECT_EQ(Prefs().GetInt("settingButton"), 1);

    // The next start keeps it visible.
    Element("SettingButton").SetActive(false);
    // Calling Start by hand stands in for a new launch: it reads the stored value and turns the
    // button back on.
    ui->Start();
    EXPECT_TRUE(Element("SettingButton").ActiveSelf());
}

TEST_F(UIManagerTest, VisibilityOperationsFollowTheirArgument) {
    // Despite the name, the argument is the wanted active state: true shows the button.
    ui->HideX2Button(true);
    EXPECT_TRUE(Element("X2Button").ActiveSelf());
    ui->HideX2Button(false);
    EXPECT_FALSE(Element("X2Button").ActiveSelf());

    ui->AppearTap(false);
    EXPECT_FALSE(Visible("TapToContinue"));
    ui->AppearTap(true);
    EXPECT_TRUE(Visible("TapToContinue"));

    ui->SetTutorialText(true, "Swipe across the enemies");
    EXPECT_TRUE(Visible("TutorialText"));
    EXPECT_EQ(Text("TutorialText"), "Swipe across the enemies");
    ui->SetTutorialText(false, "");
    EXPECT_FALSE(Visible("TutorialText"));

    ui->BossPanel(true);
    EXPECT_TRUE(Visible("BossBar"));
    ui->ActiveBasePanel(true);
    EXPECT_TRUE(Visible("BasePanel"));
}

TEST_F(UIManagerTest, MusicAndSoundTogglesFlipStateAndIcon) {
    AppCore::IAudioController* audio = AppCore::AudioController::Instance();
    ASSERT_NE(audio, nullptr);
    ui->AudioSettingPanel(true);
    EXPECT_TRUE(Visible("AudioSettingPanel"));
    // A fresh install has music off and sounds on.
    EXPECT_EQ(Sprite(ui->_musicImage), ui->_musicOffSprite);
    EXPECT_EQ(Sprite(ui->_audioImage), ui->_soundOnSprite);

    ui->MusicBtn();
    EXPECT_TRUE(audio->IsMusicPlayed());
    EXPECT_EQ(Sprite(ui->_musicImage), ui->_musicOnSprite);
    ui->MusicBtn();
    EXPECT_FALSE(audio->IsMusicPlayed());
    EXPECT_EQ(Sprite(ui->_musicImage), ui->_musicOffSprite);

    ui->AudioBtn();
    EXPECT_FALSE(audio->IsAudioPlayed());
    EXPECT_EQ(Sprite(ui->_audioImage), ui->_soundOffSprite);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs().GetInt("audio", -1), 0);
    ui->AudioBtn();
    EXPECT_TRUE(audio->IsAudioPlayed());
    EXPECT_EQ(Sprite(ui->_audioImage), ui->_soundOnSprite);
}

TEST_F(UIManagerTest, ArrowsBobFifteenUnitsAndBack) {
    // The second arrow is measured after the first, at an unknown point of its swing, so the
    // lowest and highest positions are tracked instead of sampling at fixed times. Frames can miss
    // the exact turning points, hence the tolerance.
    for (const auto* arrowObject : {ui->_shopArrow.Get(), ui->_dojoArrow.Get()}) {
        const auto* arrow = arrowObject->GetComponent<engine::UIRect>();
        float low = arrow->AnchoredPosition().y;
        float high = low;
        for (int frame = 0; frame < 150; ++frame) {
            w.Step();
            low = std::min(low, arrow->AnchoredPosition().y);
            high = std::max(high, arrow->AnchoredPosition().y);
        }
        EXPECT_NEAR(high - low, 15, 0.5f);
    }
}

// Each badge flashes from a button of its own: the store's on its last page, where more pages are
// to come, and the dojo's on the button of the room to come.
TEST_F(UIManagerTest, EachSoonBadgeFlashesOnceWhenItsButtonIsTapped) {
    // A failed ASSERT inside a lambda leaves only the lambda, so the test carries on after a
    // missing button.
    const auto tap = [this](const std::string& name) {
        const auto at = World().GetModule<engine::UiSystem>()->FindElementCenter(name);
        ASSERT_TRUE(at.has_value()) << name << " is not on screen";
        input->Click(*at);
        w.Step(2);
    };
    const auto flashes = [this](engine::UIImage& badge) {
        SCOPED_TRACE(badge.ObjectName());
        StepSeconds(1.0f);
        EXPECT_NEAR(badge.Alpha(), 1, 0.05f);
        StepSeconds(1.1f);
        EXPECT_NEAR(badge.Alpha(), 0, 0.01f);
    };
    tap("ShopButton");
    tap("StoreRight");
    StepSeconds(0.6f);
    tap("StoreRight");
    StepSeconds(0.6f);
    // Two steps right from the first page must end on the last one, where the "more soon" button
    // is found.
    ASSERT_EQ(ui->CurrentShopPage(), ShopPage::SwordTail);
    tap("MoreSoon");
    flashes(*ui->_soonShopIcon);
    tap("StoreClose");

    tap("DojoButton");
    tap("NextRoom");
    flashes(*ui->_soonBaseIcon);
}

class BossSliderTest : public UIManagerTest {
protected:
    float Fill() { return ui->_bossSlider->bossSlider->FillAmount(); }
};

TEST_F(BossSliderTest, HealthBarTweensToTheClampedFractionInOneScaledSecond) {
    // Starting low makes the rise to the clamped value visible; a bar already full would pass
    // without moving.
    ui->_bossSlider->bossSlider->SetFillAmount(0.2f);
    ui->ChangeHPBarr(3);
    StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(Fill(), 1);

    ui->ChangeHPBarr(0.5f);
    StepSeconds(0.5f);
    EXPECT_GT(Fill(), 0.5f);
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);

    // At the duel's slow motion the same second of scaled time takes about 3.3 s.
    ui->ResetBossSlider();
    EXPECT_FLOAT_EQ(Fill(), 1);
    World().time().SetTimeScale(0.3f);
    ui->ChangeHPBarr(-1);
    // 3.0 s at scale 0.3 is 0.9 s of scaled time, so the bar is not yet empty; 0.4 s more makes
    // 1.02 s and completes the tween. The target of -1 is clamped to 0.
    StepSeconds(3.0f);
    EXPECT_GT(Fill(), 0.0f);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Fill(), 0);
}

}  // namespace
}  // namespace Game::test

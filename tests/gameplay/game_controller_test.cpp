/*
 * Plays whole runs of the level flow on the headless scene and checks what they leave behind:
 * stored preferences, interface elements, recorded adverts and metrics, and the player's position.
 * A run is opened, started by a tap, ended by the finish trigger or by GameOver, and then followed
 * by a restart, the next level or a skip. Starting conditions go into the preference store before
 * the step or call that builds a level, because the level is chosen from them at that moment.
 * Parameterised suites cover loss progress, interstitial rules, boss levels and forced duels. The
 * last test needs none of this scene and checks in a bare world how the parts of a level are
 * built.
 */
#include "gameplay/game_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/level_generator.h"
#include "tests/gameplay/flow_test_support.h"

namespace Game::test {
namespace {

using engine::sdk::Progression;

// Shared moves for the tests below. Win goes through the physics trigger, while Lose ends the run
// by a direct call, so a loss can be placed at any x.
class GameControllerTest : public FlowTest {
protected:
    /// Clicks the interface element `name` through the pointer.
    void Click(const std::string& name) {
        auto at = World().GetModule<engine::UiSystem>()->FindElementCenter(name);
        // A fatal assertion leaves only this helper, not the calling test, so after a failed click
        // the test's later expectations still run and may fail too.
        ASSERT_TRUE(at.has_value()) << name << " is not on screen";
        input->Click(*at);
        w.Step(2);
    }
    /// Taps and loses the run with the player at `x`.
    void Lose(float x = 0) {
        // The run has to be in Play before it can be ended, hence the tap first.
        Tap();
        MovePlayerTo(x);
        game->GameOver(false);
        w.Step();
    }
    /// Taps and runs the player into the finish with `kills` enemies killed.
    void Win(int kills = 0) {
        // GameOver is not called here: the player is put inside the finish trigger, which spans x
        // 63.75 to 65.25, and the frames that follow let the contact end the run. The kill count
        // must be set before that, because the payment is worked out from it when the run ends.
        Tap();
        game->SetEnemyCountOnLevel(kills);
        MovePlayerTo(kFinishX);
        w.Step(2);
    }
    int Count(const std::vector<std::string>& list, const std::string& value) {
        return static_cast<int>(std::count(list.begin(), list.end(), value));
    }
};

TEST_F(GameControllerTest, FreshInstallBuildsLevelZeroAtTheStartWithNoCoins) {
    Open();

    EXPECT_EQ(game->GameState(), GameState::Gameplay);
    // The fallback of -1 tells a stored zero from a missing key, so this also proves that a fresh
    // install writes its defaults.
    EXPECT_EQ(Prefs().GetInt("levelIndex", -1), 0);
    EXPECT_EQ(Prefs().GetInt("money", -1), 0);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("posPlayerX"), -35.5f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("posPlayerY"), 1.6f);
    const glm::vec3 p = player->transform().Position();
    EXPECT_FLOAT_EQ(p.x, -35.5f);
    EXPECT_FLOAT_EQ(p.y, 1.6f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_EQ(log.Count("_checkPointPos (-35.50, 1.60, 0.00)"), 1);
    EXPECT_EQ(Text("MoneyText"), "0");
    EXPECT_EQ(Text("LevelText"), "1");
    EXPECT_TRUE(Visible("TapToContinue"));
    EXPECT_FALSE(Visible("WinPanel"));
    EXPECT_FALSE(Visible("LosePanel"));
    EXPECT_FALSE(Visible("BossBar"));
    // Building a level raises both events once. A restart raises only the first, which the restart
    // test relies on.
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(audio->GameMusic(), ::GameMusic::Level);
    // Opening a level reports nothing to analytics; the start event waits for the tap.
    EXPECT_TRUE(Progressions().empty());
}

TEST_F(GameControllerTest, TapStartsTheRunOnceWithItsStartEvents) {
    Open();
    Tap();

    EXPECT_EQ(game->GameState(), GameState::Play);
    EXPECT_TRUE(swipeLine->CanSwipe());
    EXPECT_FALSE(Visible("TapToContinue"));
    EXPECT_FALSE(player->GetComponent<PlayerController>()->IsKinematic());
    // Events number levels from 1, so stored index 0 is reported as 1. The dash means that a start
    // carries no score.
    EXPECT_EQ(Progressions(), std::vector<std::string>{"Start:1:-"});
    ASSERT_EQ(Metrics("level_start").size(), 1u);
    EXPECT_EQ(Metrics("level_start")[0]["params"]["level"], 1);
    // A second tap during the run does nothing.
    game->RunStart();
    EXPECT_EQ(Progressions().size(), 1u);
}

TEST_F(GameControllerTest, WinPaysTenPerKillAndStoresMoneyLevelAndCheckpoint) {
    Open();
    Win(3);

    EXPECT_EQ(game->GameState(), GameState::Complete);
    EXPECT_EQ(log.Count("Win"), 1);
    // Three kills at 10 coins each give 30, on top of an empty balance.
    EXPECT_EQ(game->Money(), 30);
    EXPECT_EQ(Prefs().GetInt("money"), 30);
    EXPECT_EQ(Prefs().GetInt("levelIndex"), 1);
    // Compared with the player's actual position and not with kFinishX, since the player is free
    // to move under physics until the run ends.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("posPlayerX"), player->transform().Position().x);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("posPlayerY"), player->transform().Position().y);
    EXPECT_FLOAT_EQ(game->CheckPointPos().x, player->transform().Position().x);
    EXPECT_EQ(Progressions().back(), "Complete:1:30");
    ASSERT_EQ(Metrics("level_finish").size(), 1u);
    const json params = Metrics("level_finish")[0]["params"];
    // The event names the level just finished, index 0 plus 1, although the store already points
    // at index 1.
    EXPECT_EQ(params["level"], 1);
    EXPECT_EQ(params["result"], "win");
    EXPECT_EQ(params["progress"], 100);
    EXPECT_EQ(params["skin_name"], "default");
    EXPECT_EQ(params["sword_name"], "katana");
    EXPECT_EQ(params["tail_color"], "blue");
    EXPECT_TRUE(Visible("WinPanel"));
    EXPECT_TRUE(Visible("X2Button"));
    // Only the double-coins button is offered at first. The next button comes after a delay, which
    // is why the test waits 2.1 seconds before clicking it.
    EXPECT_FALSE(Visible("NextButton"));
    EXPECT_EQ(Text("MoneyReward"), "30");
    EXPECT_EQ(Text("KilledEnemies"), "3");
    EXPECT_EQ(Text("MoneyText"), "30");
    EXPECT_FALSE(swipeLine->CanSwipe());
    EXPECT_TRUE(player->GetComponent<PlayerController>()->IsKinematic());

    // The next level starts where this one ended, with the balance carried over.
    StepSeconds(2.1f);
    Click("NextButton");
    EXPECT_EQ(game->GameState(), GameState::Gameplay);
    EXPECT_EQ(Text("LevelText"), "2");
    EXPECT_FLOAT_EQ(game->CheckPointPos().x, Prefs().GetFloat("posPlayerX"));
    EXPECT_EQ(Text("MoneyText"), "30");
    // Moving on to another level counts as a new start, unlike a restart.
    EXPECT_EQ(starts, 2);
}

// The first end of a run decides it. If the second win counted, the balance would be 60 and the
// stored index 2; if the late loss counted, the lose panel would replace the win panel.
TEST_F(GameControllerTest, ASecondEndOfTheSameRunIsIgnored) {
    Open();
    Win(3);
    game->GameOver(true);   // the finish touched again
    game->GameOver(false);  // a late shuriken
    EXPECT_EQ(game->Money(), 30);
    EXPECT_EQ(Prefs().GetInt("levelIndex"), 1);
    EXPECT_EQ(log.Count("Win"), 1);
    EXPECT_EQ(Metrics("level_finish").size(), 1u);
    EXPECT_TRUE(Visible("WinPanel"));
    EXPECT_FALSE(Visible("LosePanel"));
}

// A player position at the moment of losing and the whole percentage of the way that should be
// reported for it.
struct ProgressCase {
    const char* name;
    float playerX;
    int progress;
};

// Combines the flow fixture with a parameter, so each position gets a newly built scene and store.
class LossProgressTest : public GameControllerTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(LossProgressTest, LossSendsFailAndTheDistanceCoveredInPercent) {
    Open();
    Lose(GetParam().playerX);

    EXPECT_EQ(game->GameState(), GameState::Complete);
    // A loss is reported without a score, whatever was killed.
    EXPECT_EQ(Progressions().back(), "Fail:1:-");
    ASSERT_EQ(Metrics("level_finish").size(), 1u);
    const json params = Metrics("level_finish")[0]["params"];
    EXPECT_EQ(params["result"], "lose");
    // The share is (x + 35.5) / 100 in percent with the fraction dropped: x = 60 gives 95.5 and is
    // reported as 95. It is not clamped below, so x = -45.5, ten units behind the start, gives
    // -10.
    EXPECT_EQ(params["progress"], GetParam().progress);
    EXPECT_TRUE(Visible("LosePanel"));
    EXPECT_TRUE(Visible("SkipButton"));
    EXPECT_FALSE(Visible("RestartButton"));
    // A loss leaves the stored level alone, so the same one is played again.
    EXPECT_EQ(Prefs().GetInt("levelIndex"), 0);
    EXPECT_EQ(World().time().TimeScale(), 1.0f);
}

// The run starts at -35.5 and the finish is at 64.5: 100 units.
INSTANTIATE_TEST_SUITE_P(Positions, LossProgressTest,
                         testing::Values(ProgressCase{"AtTheStart", -35.5f, 0},
                                         ProgressCase{"Halfway", 14.5f, 50},
                                         ProgressCase{"NearTheFinish", 60.0f, 95},
                                         ProgressCase{"BehindTheStart", -45.5f, -10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, RestartKeepsTheLevelAndSendsNoSecondStart) {
    Open();
    Tap();
    game->SetEnemyCountOnLevel(2);
    MovePlayerTo(0);
    game->GameOver(false);
    w.Step();
    // Remembered so that its identity can be compared after the restart: the same object means the
    // level was kept and not built anew.
    engine::Object* finish = World().FindWithTag("Finish");
    ASSERT_NE(finish, nullptr);

    // The restart button is hidden when the panel opens, so it can be clicked only after this
    // wait.
    StepSeconds(2.1f);
    Click("RestartButton");

    EXPECT_EQ(game->GameState(), GameState::WaitingInput);
    EXPECT_EQ(log.Count("WaitingInput"), 1);
    EXPECT_EQ(World().FindWithTag("Finish"), finish);
    EXPECT_FALSE(finish->IsDestroyed());
    EXPECT_FLOAT_EQ(player->transform().Position().x, -35.5f);
    // The kill count set in the lost attempt carries over into the next one.
    EXPECT_EQ(game->EnemyCountOnLevel(), 2);
    EXPECT_EQ(restarts, 2);
    // Still 1, because a restart does not raise OnGameStart, while the restart event has now fired
    // twice.
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Visible("TapToContinue"));
    EXPECT_FALSE(Visible("LosePanel"));

    Tap();
    EXPECT_EQ(game->GameState(), GameState::Play);
    // The second tap resumes the same level, so neither metrics nor analytics gets another start.
    EXPECT_EQ(Metrics("level_start").size(), 1u);
    EXPECT_EQ(Count(Progressions(), "Start:1:-"), 1);
}

// Time adds up over attempts and is reported in whole seconds: 2 seconds, then 2 + 1.5 = 3.5,
// reported as 3. Counted alone, the second attempt would have given 1.
TEST_F(GameControllerTest, RunTimeCoversEveryAttemptAtTheLevel) {
    Open();
    Tap();
    StepSeconds(2);
    game->GameOver(false);
    w.Step();
    game->ResetLevel();
    w.Step();
    Tap();
    StepSeconds(1.5f);
    game->GameOver(false);
    w.Step();

    ASSERT_EQ(Metrics("level_finish").size(), 2u);
    EXPECT_EQ(Metrics("level_finish")[0]["params"]["time"], 2);
    EXPECT_EQ(Metrics("level_finish")[1]["params"]["time"], 3);
}

enum class Act { Lose, Win, Restart, Next, Skip, WaitInterval };

// One scenario: the stored level index and remote switch to begin with, the acts to perform in
// order, and the interstitial placements expected afterwards, in order of showing.
struct InterstitialCase {
    const char* name;
    int levelIndex;
    int showInterstitial;
    std::vector<Act> acts;
    std::vector<CustomAdPlacement> shown;
};

class InterstitialTest : public GameControllerTest, public testing::WithParamInterface<InterstitialCase> {
protected:
    // Restart, next and skip call the controller directly, so there is no wait for their delayed
    // buttons and the only long pause in a scenario is WaitInterval. The three steps give an
    // advert and the change of level after it frames to run in.
    void Do(Act act) {
        switch (act) {
            case Act::Lose:
                Lose();
                break;
            case Act::Win:
                Win();
                break;
            case Act::Restart:
                game->ResetLevel();
                w.Step(3);
                break;
            case Act::Next:
                game->NextLevel();
                w.Step(3);
                break;
            case Act::Skip:
                game->SkipLevel();
                w.Step(3);
                break;
            case Act::WaitInterval:
                // Long enough for another interstitial to be due: the case with this wait expects
                // two, the same acts without it only one.
                StepSeconds(61);
                break;
        }
    }
};

TEST_P(InterstitialTest, InterstitialsFollowTheLevelAndTheInterval) {
    const InterstitialCase& c = GetParam();
    // Both values must be stored before Open, whose first frame builds the level from the index.
    Prefs().SetInt("levelIndex", c.levelIndex);
    Prefs().SetInt("showInterstitial", c.showInterstitial);
    Open();
    for (Act act : c.acts) Do(act);

    std::vector<std::string> expected;
    // The recording kit keeps placements as text, so the expected enum values go through the same
    // conversion the metrics manager offers.
    for (CustomAdPlacement placement : c.shown)
        expected.push_back(MyMetricsManager::GetAdPlacementConstant(placement));
    EXPECT_EQ(Interstitials(), expected);
}

// Level index 0 stays free of interstitials after both a death and a win, while index 3 shows
// them. Two deaths in quick succession show one. In the skip case, moving on twice, once from the
// skipped level and once from a won one, yields a single interstitial.
INSTANTIATE_TEST_SUITE_P(
    Rules, InterstitialTest,
    testing::Values(
        InterstitialCase{"DeathInTheFirstLevel", 0, 1, {Act::Lose, Act::Restart}, {}},
        InterstitialCase{"DeathInALaterLevel", 3, 1, {Act::Lose, Act::Restart}, {CustomAdPlacement::DEATH}},
        InterstitialCase{"AfterTheFirstLevel", 0, 1, {Act::Win, Act::Next}, {}},
        InterstitialCase{
            "AfterALaterLevel", 3, 1, {Act::Win, Act::Next}, {CustomAdPlacement::FINISH_CURRENT_LEVEL}},
        InterstitialCase{"WithinTheInterval",
                         3,
                         1,
                         {Act::Lose, Act::Restart, Act::Lose, Act::Restart},
                         {CustomAdPlacement::DEATH}},
        InterstitialCase{"AfterTheInterval",
                         3,
                         1,
                         {Act::Lose, Act::Restart, Act::WaitInterval, Act::Lose, Act::Restart},
                         {CustomAdPlacement::DEATH, CustomAdPlacement::DEATH}},
        InterstitialCase{"SwitchedOffRemotely", 3, 0, {Act::Lose, Act::Restart, Act::Win, Act::Next}, {}},
        InterstitialCase{"SkippedLevelThenTheNext",
                         3,
                         1,
                         {Act::Lose, Act::Skip, Act::Next, Act::Win, Act::Next},
                         {CustomAdPlacement::FINISH_CURRENT_LEVEL}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, NonPositiveIntervalLeavesInterstitialsOffAfterTheFirst) {
    Prefs().SetInt("levelIndex", 3);
    // Zero stands for any interval that is not positive. It does not mean an advert every time:
    // the first is shown, and no other follows even after 61 seconds.
    Prefs().SetFloat("interstitialtime", 0);
    Open();
    Lose();
    game->ResetLevel();
    w.Step(3);
    StepSeconds(61);
    Lose();
    game->ResetLevel();
    w.Step(3);

    EXPECT_EQ(Interstitials().size(), 1u);
}

// The name is compared only for boss levels, so the others leave it empty.
struct BossCase {
    int levelIndex;
    bool boss;
    const char* bossName;
};

class BossLevelTest : public GameControllerTest, public testing::WithParamInterface<BossCase> {};

// Duels are the indices 9, 19, 29 and so on, shown to the player as levels 10, 20 and 30. Two
// kills pay 200 there and 20 elsewhere.
TEST_P(BossLevelTest, EveryTenthLevelIsADuelWorthAHundredPerKill) {
    const BossCase& c = GetParam();
    Prefs().SetInt("levelIndex", c.levelIndex);
    Open();
    // The music is chosen when the level is built, so it is checked before the tap; the boss bar
    // and the swipe line are settled by the tap.
    EXPECT_EQ(audio->GameMusic(), c.boss ? ::GameMusic::Boss : ::GameMusic::Level);
    Tap();

    EXPECT_EQ(swipeLine->CanSwipe(), !c.boss);
    EXPECT_EQ(Visible("BossBar"), c.boss);
    if (c.boss) {
        EXPECT_EQ(Text("BossName"), c.bossName);
    }

    game->SetEnemyCountOnLevel(2);
    MovePlayerTo(kFinishX);
    w.Step(2);
    EXPECT_EQ(game->Money(), c.boss ? 200 : 20);
    EXPECT_FALSE(Visible("BossBar"));
}

// Indices 8 and 10 check both sides of a duel. Index 39 shows the bosses repeating after three
// settings of ten levels. Indices from 10 up lie beyond the ten templates in the list and must
// still open a level.
INSTANTIATE_TEST_SUITE_P(Indices, BossLevelTest,
                         testing::Values(BossCase{8, false, ""}, BossCase{9, true, "SENSEI"},
                                         BossCase{10, false, ""}, BossCase{19, true, "ANGRY NINJA"},
                                         BossCase{29, true, "MASSIVE SAMURAI"}, BossCase{39, true, "SENSEI"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.levelIndex); });

// Each setting lasts ten levels and the three repeat, so index 30 is Day again. Winter shares the
// day sky, which is why setting and sky are checked separately.
TEST_F(GameControllerTest, SettingFollowsTheLevelIndex) {
    struct Case {
        int levelIndex;
        LevelSetting setting;
        const char* sky;
    };
    Open();
    auto* render = engine::RenderRegistry::Find(World());
    for (const Case& c : {Case{0, LevelSetting::Day, "day"}, Case{10, LevelSetting::Night, "night"},
                          Case{20, LevelSetting::Winter, "day"}, Case{30, LevelSetting::Day, "day"}}) {
        Prefs().SetInt("levelIndex", c.levelIndex);
        // Reads the index from the store anew, so one scene can go through all the cases without
        // being reopened.
        game->StartLevel();
        EXPECT_EQ(game->levelSetting, c.setting) << c.levelIndex;
        EXPECT_EQ(render->Settings().Sky().name, c.sky) << c.levelIndex;
    }
}

TEST_F(GameControllerTest, FirstLevelOfASettingStartsAtTheBeginningAndOthersWhereTheLastEnded) {
    // Where the player finished the level before (all levels here are one template).
    Prefs().SetFloat("posPlayerX", kFinishX + 0.5f);
    Prefs().SetFloat("posPlayerY", -1);
    // Index 4 lies inside a setting, so the level continues from the stored position.
    Prefs().SetInt("levelIndex", 4);
    Open();
    EXPECT_FLOAT_EQ(player->transform().Position().x, kFinishX + 0.5f);

    // Index 10 opens the next setting. The stored position is ignored and also overwritten with
    // the start values, so a later launch does not return to the old place.
    Prefs().SetInt("levelIndex", 10);
    game->StartLevel();
    EXPECT_FLOAT_EQ(player->transform().Position().x, -35.5f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("posPlayerX"), -35.5f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("posPlayerY"), 1.6f);
}

TEST_F(GameControllerTest, ChangeSettingFromTheSettingsPanelJumpsToItsFirstLevel) {
    Prefs().SetInt("levelIndex", 4);
    Open();
    // The setting buttons can be clicked only while their panel is open.
    ui->SettingPanel(true);
    w.Step();
    Click("WinterButton");

    // Winter is the third setting of ten levels, so its first index is 20, displayed as level 21.
    EXPECT_EQ(Prefs().GetInt("levelIndex"), 20);
    EXPECT_EQ(game->levelSetting, LevelSetting::Winter);
    EXPECT_EQ(Text("LevelText"), "21");
    EXPECT_FALSE(Visible("SettingPanel"));
    EXPECT_EQ(game->GameState(), GameState::Gameplay);
}

TEST_F(GameControllerTest, WinningTheLastLevelShowsTheEndOfGamePanel) {
    Prefs().SetInt("levelIndex", 8);
    // With nine templates, index 8 is the last level and not a duel. Winning it wraps the stored
    // index to 0 at once, while the panel appears only when the player moves on.
    Open(9);
    Win(1);
    EXPECT_EQ(Prefs().GetInt("levelIndex"), 0);

    StepSeconds(2.1f);
    Click("NextButton");
    EXPECT_TRUE(Visible("EndGamePanel"));
    EXPECT_EQ(Text("LevelText"), "1");
    // Finishing the game stores a flag along with showing the settings button.
    EXPECT_EQ(Prefs().GetInt("settingButton"), 1);
    EXPECT_TRUE(Visible("SettingButton"));
    // The tap is ignored until the panel is dismissed.
    game->RunStart();
    EXPECT_EQ(game->GameState(), GameState::Gameplay);

    Click("EndGameButton");
    EXPECT_FALSE(Visible("EndGamePanel"));
    Tap();
    EXPECT_EQ(game->GameState(), GameState::Play);
}

// No kills means a gain of 0, and twice 0 is still 0, so the offer is hidden.
TEST_F(GameControllerTest, AWinWithNothingToDoubleOffersNoDoubleCoins) {
    Open();
    Win(0);
    EXPECT_TRUE(Visible("WinPanel"));
    EXPECT_FALSE(Visible("X2Button"));
}

TEST_F(GameControllerTest, DoubleCoinsAdvertDoublesTheLevelsGain) {
    Open();
    Win(3);
    Click("X2Button");
    // The click only starts the advert; these frames let its reward arrive.
    w.Step(2);

    // The level's gain of 30 is paid a second time, and the reward text, the balance and the store
    // all have to follow.
    EXPECT_EQ(game->Money(), 60);
    EXPECT_EQ(Prefs().GetInt("money"), 60);
    EXPECT_EQ(Text("MoneyReward"), "60");
    EXPECT_EQ(Text("MoneyText"), "60");
    EXPECT_FALSE(Visible("X2Button"));
}

TEST_F(GameControllerTest, SkipAdvertPutsThePlayerIntoTheFinishWhichWinsTheLevel) {
    Open();
    Lose(10);
    Click("SkipButton");
    w.Step(3);

    EXPECT_EQ(game->GameState(), GameState::Complete);
    // The state was already Complete after the loss, so this event is what shows that the level
    // was won. Its score is 0 because nothing was killed.
    EXPECT_EQ(Progressions().back(), "Complete:1:0");
    EXPECT_EQ(Prefs().GetInt("levelIndex"), 1);
    // The skip puts the player at an offset of (1, -1.5) from the finish, which stands at (64.5,
    // 0), and that place becomes the next checkpoint.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("posPlayerX"), kFinishX + 1);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("posPlayerY"), -1.5f);
    EXPECT_FALSE(Visible("LosePanel"));
    EXPECT_TRUE(Visible("WinPanel"));
}

TEST_F(GameControllerTest, SkippedAdvertGrantsNothing) {
    // Replaced before Open, because building the scene initialises the adverts kit that is in
    // place at that time.
    w.sdk.All().ads = std::make_unique<engine::sdk::RecordingAdsKit>(engine::sdk::AdsMode::Skip);
    Open();
    Lose(10);
    game->SkipLevel();
    w.Step(3);

    // Unchanged from the loss: without a reward the player stays on the lose panel at the same
    // level.
    EXPECT_EQ(game->GameState(), GameState::Complete);
    EXPECT_TRUE(Visible("LosePanel"));
    EXPECT_EQ(Prefs().GetInt("levelIndex"), 0);
}

TEST_F(GameControllerTest, AWatchedAdvertThatGrantsNothingIsReported) {
    Open();
    for (RewardedAdType type : {RewardedAdType::NONE, RewardedAdType::SKIP_LEVEL}) {
        // Cleared for each type, so that the warning of the first cannot satisfy the check for the
        // second.
        log.Clear();
        // Asked for directly from the advertisement manager and not through the controller's
        // SkipLevel, so a reward is earned that nobody is waiting for.
        ads->ShowRewardedAd(type, CustomAdPlacement::NONE);
        w.Step(3);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nothing grants it")) << ToString(type);
    }
    EXPECT_EQ(game->Money(), 0);
}

TEST_F(GameControllerTest, RepeatedLevelIsRebuiltWhereThePlayerFinished) {
    Prefs().SetInt("levelIndex", 3);
    Build();
    // Set between Build and the first Step, so that the controller already has it when it starts.
    game->_needToRepeatLevel = true;
    w.Step();
    Win(1);
    // Copied before NextLevel, which places the player again.
    const glm::vec3 finishedAt = player->transform().Position();
    game->NextLevel();
    w.Step();

    // The win does not advance the index, so level 4 is shown again, now beginning where the
    // player stood at the finish.
    EXPECT_EQ(Prefs().GetInt("levelIndex"), 3);
    EXPECT_EQ(Text("LevelText"), "4");
    EXPECT_FLOAT_EQ(player->transform().Position().x, finishedAt.x);
    EXPECT_FLOAT_EQ(player->transform().Position().y, finishedAt.y);
}

struct ForcedDuelCase {
    const char* name;
    int levels;
    // A pointer to member lets one test body set whichever switch the case names.
    bool GameController::*forcing;
    int duel;                             // the level it builds
    std::optional<glm::vec2> checkPoint;  // stored; nullopt for a fresh store
};

class ForcedDuelTest : public GameControllerTest, public testing::WithParamInterface<ForcedDuelCase> {};

// A forcing switch builds the duel of its boss's setting, moved so that the duel's run-in (where
// the level before it finishes) lies at the player's checkpoint.
TEST_P(ForcedDuelTest, BuildsTheDuelOfItsBossUnderThePlayer) {
    const ForcedDuelCase& c = GetParam();
    // Build without a step leaves room to change the store, the templates and the switch before
    // the controller starts and reads them.
    Build(c.levels);
    if (c.checkPoint) {
        Prefs().SetFloat("posPlayerX", c.checkPoint->x);
        Prefs().SetFloat("posPlayerY", c.checkPoint->y);
    }
    // The level before the duel is its own template, finishing away from the others.
    engine::Object& before = MakeLevelTemplate();
    const glm::vec3 runIn{100.0f, 3.0f, 0.0f};
    before.FindChild("Finish")->transform().SetPosition(runIn);
    // Levels are listed in order, so the entry before the duel's index supplies the run-in. Its
    // finish at (100, 3) differs from the usual (64.5, 0), so using the wrong template would show
    // in the positions.
    game->_levelList[c.duel - 1] = &before;
    game->*c.forcing = true;
    w.Step();

    EXPECT_EQ(Text("LevelText"), std::to_string(c.duel + 1));
    EXPECT_EQ(audio->GameMusic(), ::GameMusic::Boss);
    engine::Object* finish = World().FindWithTag("Finish");
    ASSERT_NE(finish, nullptr);
    // The finish is a direct child of the level, so its parent's position is how far the whole
    // duel was moved.
    const glm::vec3 root = finish->Parent()->transform().Position();
    // With the checkpoint stored at (10, 2), the root has to lie at (-90, -1), since -90 + 100 =
    // 10 and -1 + 3 = 2. On a fresh store the run-in itself serves as the checkpoint and the root
    // stays at the origin.
    const glm::vec2 expected = c.checkPoint.value_or(glm::vec2(runIn));
    EXPECT_FLOAT_EQ(root.x + runIn.x, expected.x);
    EXPECT_FLOAT_EQ(root.y + runIn.y, expected.y);
    EXPECT_FLOAT_EQ(player->transform().Position().x, expected.x);
    EXPECT_FLOAT_EQ(player->transform().Position().y, expected.y);
}

// In both cases the duel is the last template in its list: index 9 of 10 and index 29 of 30.
INSTANTIATE_TEST_SUITE_P(
    Switches, ForcedDuelTest,
    testing::Values(ForcedDuelCase{"SenseiFromAStoredCheckPoint", 10, &GameController::_senseiBoss, 9,
                                   glm::vec2(10.0f, 2.0f)},
                    ForcedDuelCase{"WinterBossOnAFreshStore", 30, &GameController::_winterBoss, 29,
                                   std::nullopt}),
    [](const testing::TestParamInfo<ForcedDuelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Game::test

namespace Game::test {
namespace {

// Each part has its own x, so a name joined with an x tells both which part was built and that it
// kept its place. The parts are assigned in a different order from the expected one, so the order
// must come from the generator.
TEST(LevelGeneratorTest, BuildsBattleFieldsThenCheckPointsThenTheGameFieldInPlace) {
    engine::World world;
    auto part = [&](const char* name, float x) -> engine::Object& {
        // Sources live in the template scene, which lets the loop below tell them from the copies
        // by scene alone.
        engine::Object& o = world.CreateObjectInScene(name, engine::kTemplateScene);
        o.transform().SetPosition({x, 1, 0});
        return o;
    };
    auto& data = world.CreateObject("Level").AddComponent<LevelData>();
    data.GameField = &part("GameField", 1);
    data.BattleFields = &part("BattleFields", 2);
    data.CheckPoints = &part("CheckPoints", 3);
    auto& generator = world.CreateObject("Generator").AddComponent<LevelGenerator>();
    generator.GenerateLevel(data);

    std::vector<std::string> built;
    for (const engine::Object* o : world.Objects()) {
        // Leaves out the templates, the holder of the level data and the generator itself, so that
        // only what was generated is listed.
        if (o->Scene() == engine::kTemplateScene || o->GetComponent<LevelData>() || o == &generator.object())
            continue;
        // The cast drops the decimals, giving "GameField@1" in place of a long fraction.
        built.push_back(o->Name() + "@" + std::to_string(static_cast<int>(o->transform().Position().x)));
    }
    EXPECT_EQ(built, (std::vector<std::string>{"BattleFields@2", "CheckPoints@3", "GameField@1"}));
}

}  // namespace
}  // namespace Game::test

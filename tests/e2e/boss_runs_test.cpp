// Each boss level played whole: the autoplay bot beats its boss from the start of the level,
// reading the arrows off the screen (and, from a fresh install, wins the nine levels before the
// Sensei and then the Sensei), and a player who taps to start and draws nothing loses to the
// boss within a minute.

#include "tests/bosses/duel_fixture.h"

namespace {

using duel_test::DuelTest;
using duel_test::Json;

// The index counts from zero as in the store; analytics and metrics name the same level index + 1,
// so 9 is level 10 there.
struct BossLevel {
    int index;
    const char* boss;  ///< as the trace names it
};

class BossRunTest : public DuelTest, public testing::WithParamInterface<BossLevel> {};

TEST_P(BossRunTest, TheBotBeatsTheBossFromTheStartOfItsLevel) {
    const BossLevel level = GetParam();
    ASSERT_NO_FATAL_FAILURE(LaunchAt(level.index, 1));
    // Taken after the launch, so the comparison below measures only what this level pays.
    const int money = Store().GetInt("money");
    ASSERT_TRUE(RunUntil([&] { return game_->Done(); }, 180)) << "the bot did not win within three minutes";
    EXPECT_EQ(Store().GetInt("money"), money + 100) << "the boss is one kill worth 100";

    const std::vector<Json> duels = TraceLines("duel");
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(duels.empty());
    for (const Json& duel : duels) {
        EXPECT_EQ(duel["boss"], level.boss);
        EXPECT_EQ(duel["drawn"], duel["asked"]) << "every exchange answered right";
    }
    const std::vector<Json> deaths = TraceLines("boss_death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["boss"], level.boss);
}

TEST_P(BossRunTest, DrawingNothingLosesToTheBossWithinAMinute) {
    const BossLevel level = GetParam();
    ASSERT_NO_FATAL_FAILURE(LaunchAt(level.index));
    ASSERT_TRUE(Click("TapToContinue"));
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 60)) << "the boss did not kill a player who drew nothing";

    int fails = 0;
    for (const Json& line : TraceLines("analytics")) {
        // Lines without a status read as empty and are skipped. Exactly one failure must remain,
        // named by the level number as text, such as "10".
        if (line.value("status", "") == "Fail") {
            ++fails;
            EXPECT_EQ(line.value("name", ""), std::to_string(level.index + 1));
        }
    }
    EXPECT_EQ(fails, 1);
    std::vector<Json> finishes;
    for (const Json& m : TraceLines("metrics")) {
        if (m.value("name", "") == "level_finish") finishes.push_back(m);
    }
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["params"]["result"], "lose");
    EXPECT_EQ(finishes[0]["params"]["level"], level.index + 1);
    const std::vector<Json> duels = TraceLines("duel");
    // One duel line means the first unanswered exchange is already fatal; its drawn value is null,
    // not a wrong arrow.
    ASSERT_EQ(duels.size(), 1u);
    EXPECT_TRUE(duels[0]["drawn"].is_null());
}

TEST_F(DuelTest, FromAFreshInstallTheBotWinsTenLevelsTheTenthAgainstTheSensei) {
    ASSERT_NO_FATAL_FAILURE(Launch(10));
    // Minus one marks the amount as not yet taken, since money itself does not go below zero here.
    int moneyBeforeTheDuel = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Evaluated on every check of the run, but stores the money only the first time nine
            // levels are won, before the boss pays. Reading it later would include the 100.
            if (moneyBeforeTheDuel < 0 && Store().GetInt("levelIndex") == 9)
                moneyBeforeTheDuel = Store().GetInt("money");
            return game_->Done();
        },
        15 * 60))
        << "ten levels were not won within fifteen minutes";
    EXPECT_EQ(Store().GetInt("levelIndex"), 10);
    EXPECT_EQ(Store().GetInt("money"), moneyBeforeTheDuel + 100) << "the Sensei pays 100";
    EXPECT_EQ(game_->world().GetModule<app::GameTrace>()->Deaths(), 0);
    const std::vector<Json> duels = TraceLines("duel");
    ASSERT_FALSE(duels.empty());
    for (const Json& duel : duels) {
        // Holds for every duel of the whole run, so the nine levels before the boss must record
        // none of another opponent.
        EXPECT_EQ(duel["boss"], "Sensei");
        EXPECT_EQ(duel["drawn"], duel["asked"]);
    }
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossRunTest,
                         testing::Values(BossLevel{9, "Sensei"}, BossLevel{19, "AngryNinja"},
                                         BossLevel{29, "WinterBoss"}),
                         [](const testing::TestParamInfo<BossLevel>& info) {
                             // The boss name becomes the suffix of the test's name, so it must be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.boss);
                         });

}  // namespace

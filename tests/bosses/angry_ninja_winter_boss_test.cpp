// The angry-ninja duel (level 19) and the winter-boss duel (level 29) played through the
// pointer: their battle stages, the thrown sai and shuriken, the strikes, and the restart.

#include "tests/bosses/duel_fixture.h"

#include <glm/gtc/quaternion.hpp>

#include "bosses/angry_ninja.h"
#include "bosses/boss_slider.h"
#include "bosses/duel_rules.h"
#include "bosses/fighring_trigger_winter_boss.h"
#include "bosses/fighting_trigger_angry_ninja.h"
#include "bosses/winter_boss.h"
#include "gameplay/player_controller.h"

namespace {

using duel_test::DuelTest;
using duel_test::Opposite;
using Game::Direction;
using test_support::kFrame;

/// Plays a duel of trigger type T: finds the open window and answers it across its arrow.
template <typename T>
class LaterDuelTest : public DuelTest {
protected:
    // Steps the game until some trigger of type T has its window open and returns that trigger.
    // The result is null when the time runs out or the run is lost first, so callers check it
    // before use.
    T* NextWindow(double seconds = 15) {
        T* open = nullptr;
        RunUntil(
            [&] {
                for (T* t : World().template FindComponents<T>()) {
                    if (t->WindowOpen()) open = t;
                }
                // A loss ends the wait at once instead of using up the whole time limit; open is
                // then still null.
                return open != nullptr || Lost();
            },
            seconds);
        return open;
    }

    // Looks up the arrow that is active in the scene and swipes from its position. The direction
    // is the caller's, so the same helper gives right and wrong answers. Its assertion only leaves
    // this function, which is why the tests wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Answer(const T& trigger, Direction direction) {
        const engine::Object* arrow = nullptr;
        for (const auto& a : trigger._arrows) {
            if (a && a->ActiveInHierarchy()) arrow = a.Get();
        }
        ASSERT_NE(arrow, nullptr) << "the window shows no arrow";
        Swipe(arrow->transform().Position(), direction);
    }
};

using AngryNinjaDuelTest = LaterDuelTest<Game::FightingTriggerAngryNinja>;
using WinterBossDuelTest = LaterDuelTest<Game::FighringTriggerWinterBoss>;

// Follows one full round: stage 0 throws the right sai, stage 1 the left one, and stage 2 is the
// contact that costs the ninja a hit point. Each right answer moves battleStage on by one.
TEST_F(AngryNinjaDuelTest, RightAnswersRunTheStagesTheNinjaJumpsAndTheStrikeTakesAHitPoint) {
    ASSERT_NO_FATAL_FAILURE(LaunchAt(19));
    Game::AngryNinja* ninja = World().FindComponent<Game::AngryNinja>();
    ASSERT_NE(ninja, nullptr);
    ASSERT_TRUE(Click("TapToContinue"));

    Game::FightingTriggerAngryNinja* first = NextWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(TimeScale(), 0.4f);
    EXPECT_EQ(Game::DuelStateOf(World(), "AngryNinja").battleStage, 0);
    // A sai counts as thrown once it is no longer a child of its holder; having no parent at all
    // counts too.
    EXPECT_FALSE(ninja->_saiRight->Parent() && ninja->_saiRight->Parent() == ninja->_parentForSaiRight.Get())
        << "stage 0 throws the right-hand sai";
    ASSERT_NO_FATAL_FAILURE(Answer(*first, first->CurrentDir()));
    // The stage has already advanced when the swipe ends, before the jump is over.
    EXPECT_EQ(Game::DuelStateOf(World(), "AngryNinja").battleStage, 1);
    RunFor(0.4 + 1.0 + 0.1);
    // The comparison is exact, so after these 1.5 s the ninja must stand on the point itself and
    // not merely near it.
    EXPECT_EQ(ninja->transform().Position(), first->_triggerPosForAngryNinja->transform().Position())
        << "the ninja jumped to the trigger's point";

    Game::FightingTriggerAngryNinja* second = NextWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(ninja->_saiLeft->Parent() && ninja->_saiLeft->Parent() == ninja->_parentForSaiLeft.Get())
        << "stage 1 throws the left-hand sai";
    ASSERT_NO_FATAL_FAILURE(Answer(*second, second->CurrentDir()));
    EXPECT_EQ(Game::DuelStateOf(World(), "AngryNinja").battleStage, 2);

    // The ninja starts with 3 hit points, so 2 means exactly one strike.
    ASSERT_TRUE(RunUntil([&] { return ninja->AngryNinjaHealth() == 2; }, 5))
        << "the stage-2 contact strikes the ninja";
    EXPECT_FALSE(Lost());
}

TEST_F(AngryNinjaDuelTest, AWrongAnswerLetsTheSaiKillAndARestartBringsTheDuelBack) {
    ASSERT_NO_FATAL_FAILURE(LaunchAt(19));
    Game::AngryNinja* ninja = World().FindComponent<Game::AngryNinja>();
    ASSERT_NE(ninja, nullptr);
    // Taken before the tap that starts the duel, because the restart has to bring the ninja back
    // to this place.
    const glm::vec3 start = ninja->transform().Position();
    ASSERT_TRUE(Click("TapToContinue"));
    Game::FightingTriggerAngryNinja* first = NextWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_NO_FATAL_FAILURE(Answer(*first, Opposite(first->CurrentDir())));
    EXPECT_TRUE(ninja->CanHit());
    // The test takes canJump turning false as the moment of the hit and times the loss from there.
    ASSERT_TRUE(RunUntil([&] { return !Game::DuelStateOf(World(), "AngryNinja").canJump; }, 5))
        << "the sai never hit";
    const double hit = Now();
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 2));
    // Now() reads real time, so the slow motion does not stretch the 0.5 s. The game advances in
    // whole frames, hence the tolerance of two.
    EXPECT_NEAR(Now() - hit, 0.5, 2 * kFrame) << "the run is lost 0.5 s after the hit";
    EXPECT_EQ(test_support::LoseReasonLine(), "hit by the boss");
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Game::DuelStateOf(World(), "AngryNinja").cameraIsRight);

    ASSERT_TRUE(Click("RestartButton"));
    EXPECT_EQ(Game::DuelStateOf(World(), "AngryNinja").battleStage, 0);
    EXPECT_TRUE(Game::DuelStateOf(World(), "AngryNinja").canJump);
    EXPECT_EQ(Game::DuelStateOf(World(), "AngryNinja").currentBossPoint.Get(), ninja->_currentPosStart.Get());
    EXPECT_EQ(ninja->AngryNinjaHealth(), 3);
    EXPECT_EQ(ninja->transform().Position(), start);
    // Pairs each sai with its own holder, so a sai returned to the wrong hand fails as well.
    for (const auto& [sai, holder] : {std::pair{ninja->_saiLeft, ninja->_parentForSaiLeft},
                                      std::pair{ninja->_saiRight, ninja->_parentForSaiRight}}) {
        EXPECT_TRUE(sai->ActiveInHierarchy()) << "both sais are back in the ninja's hands";
        EXPECT_EQ(sai->Parent(), holder.Get());
    }
}

// What the duel's triggers share belongs to their world: a game closed in the middle of the duel
// leaves nothing behind for the next game made in the same process.
TEST_F(AngryNinjaDuelTest, TheNextGameInTheSameProcessStartsTheDuelAfresh) {
    ASSERT_NO_FATAL_FAILURE(LaunchAt(19));
    ASSERT_TRUE(Click("TapToContinue"));
    Game::FightingTriggerAngryNinja* first = NextWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_NO_FATAL_FAILURE(Answer(*first, first->CurrentDir()));
    // The first game must be past stage 0 when it closes; otherwise state carried over to the next
    // game would look the same as a fresh start.
    ASSERT_EQ(Game::DuelStateOf(World(), "AngryNinja").battleStage, 1);
    // The next game starts on a fresh data folder, so the duel is the first level it builds.
    game_.reset();
    // The scratch folder lives as long as the fixture, so the second launch uses the same data
    // path and would find the first game's progress there.
    std::filesystem::remove_all(scratch_.Path() / "data");

    ASSERT_NO_FATAL_FAILURE(LaunchAt(19));
    Game::AngryNinja* ninja = World().FindComponent<Game::AngryNinja>();
    ASSERT_NE(ninja, nullptr);
    ASSERT_TRUE(Click("TapToContinue"));
    ASSERT_NE(NextWindow(), nullptr);
    // A stage left over from the first game would read 1 here, and the left sai would be thrown in
    // place of the right one.
    EXPECT_EQ(Game::DuelStateOf(World(), "AngryNinja").battleStage, 0);
    EXPECT_FALSE(ninja->_saiRight->Parent() && ninja->_saiRight->Parent() == ninja->_parentForSaiRight.Get())
        << "the first exchange throws the right-hand sai, as stage 0 does";
}

// The stages form a cycle of four: 0 to 2 each throw a shuriken, the third right answer leads to
// the strike on the boss, and stage 3 is the sword attack, after which the count returns to 0.
TEST_F(WinterBossDuelTest, ThreeThrowsLeadToAMiddlePointWhereTheStrikeTakesAHitPoint) {
    ASSERT_NO_FATAL_FAILURE(LaunchAt(29));
    Game::WinterBoss* boss = World().FindComponent<Game::WinterBoss>();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(Click("TapToContinue"));
    const engine::Object* lastShuriken = nullptr;
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Game::FighringTriggerWinterBoss* trigger = NextWindow();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(Game::DuelStateOf(World(), "WinterBoss").battleStage, stage);
        ASSERT_NE(boss->Shuriken(), nullptr) << "each of the first three stages throws";
        // Each stage must throw a new object and not show the previous one again. In the first
        // round lastShuriken is null, so any shuriken passes.
        EXPECT_NE(boss->Shuriken(), lastShuriken);
        lastShuriken = boss->Shuriken();
        if (stage == 0) {
            // Spun by a fixed angle per frame, whatever the time scale (0.4 now).
            const glm::quat before = lastShuriken->transform().Rotation();
            game_->Step(kFrame);
            const glm::quat after = lastShuriken->transform().Rotation();
            // inverse(before) * after is the turn made in that single frame. Scaled by the time
            // scale it would be 7.6 * 0.4 = 3.04 degrees, far outside the tolerance.
            EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(before) * after)), 7.6f, 0.05f);
        }
        ASSERT_NO_FATAL_FAILURE(Answer(*trigger, trigger->CurrentDir()));
    }
    // The third somersault ends on a middle point beside the boss; the contact strikes it.
    ASSERT_TRUE(RunUntil([&] { return boss->WinterBossHealth() == 2; }, 5));
    // Any trigger will do here, since it is needed only for its two middle points.
    const Game::FighringTriggerWinterBoss* anyTrigger =
        World().FindComponent<Game::FighringTriggerWinterBoss>();
    // The position is tested after every frame, so it is enough that the player is exactly on
    // either point at some moment within 1.2 s.
    EXPECT_TRUE(RunUntil(
        [&] {
            const glm::vec3 at = Player().transform().Position();
            return at == anyTrigger->_middlePoses[0]->transform().Position() ||
                   at == anyTrigger->_middlePoses[1]->transform().Position();
        },
        1.2))
        << "the somersault ends on a middle point";
    EXPECT_EQ(Game::DuelStateOf(World(), "WinterBoss").battleStage, 3);

    // A right answer to the sword attack sends the player on and the stages round to 0.
    Game::FighringTriggerWinterBoss* strike = NextWindow();
    ASSERT_NE(strike, nullptr);
    ASSERT_NO_FATAL_FAILURE(Answer(*strike, strike->CurrentDir()));
    EXPECT_EQ(Game::DuelStateOf(World(), "WinterBoss").battleStage, 0);
    // Leaves the sword attack time to land; a hit would show as a lost run.
    RunFor(1.5);
    EXPECT_FALSE(Lost()) << "the sword attack finds the player gone";
}

TEST_F(WinterBossDuelTest, ARestartAfterALossBringsTheDuelBack) {
    ASSERT_NO_FATAL_FAILURE(LaunchAt(29));
    Game::WinterBoss* boss = World().FindComponent<Game::WinterBoss>();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(Click("TapToContinue"));
    Game::FighringTriggerWinterBoss* first = NextWindow();
    ASSERT_NE(first, nullptr);
    // One right answer first, so the duel is past stage 0 when it is lost and the reset to 0 after
    // the restart can be seen.
    ASSERT_NO_FATAL_FAILURE(Answer(*first, first->CurrentDir()));
    Game::FighringTriggerWinterBoss* second = NextWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_NO_FATAL_FAILURE(Answer(*second, Opposite(second->CurrentDir())));
    // The limit covers both the flight of the shuriken and the delay between the hit and the lose
    // panel.
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 8)) << "the shuriken did not kill";
    EXPECT_EQ(test_support::LoseReasonLine(), "hit by the boss");
    ASSERT_TRUE(Click("RestartButton"));
    EXPECT_EQ(Game::DuelStateOf(World(), "WinterBoss").battleStage, 0);
    EXPECT_TRUE(Game::DuelStateOf(World(), "WinterBoss").canJump);
    EXPECT_TRUE(Game::DuelStateOf(World(), "WinterBoss").cameraIsRight);
    EXPECT_EQ(boss->WinterBossHealth(), 3);
    // The bar holds a fraction, so 1.0 is full and matches the 3 hit points checked above.
    EXPECT_FLOAT_EQ(Controller().UI()->_bossSlider->bossSlider->FillAmount(), 1.0f);
}

}  // namespace

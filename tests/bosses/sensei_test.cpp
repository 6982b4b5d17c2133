// The Sensei duel (level index 9) played through the pointer in the game scene: a right swipe
// wounds, a wrong one or none lets the Sensei kill, only the first release of an exchange
// counts, a restart brings the duel back to its start, and the last hit lets the player run on
// to a win worth 100 coins.

#include "tests/bosses/duel_fixture.h"

#include "bosses/boss_slider.h"
#include "bosses/duel_rules.h"
#include "bosses/duel_support.h"
#include "bosses/fighting_trigger.h"
#include "bosses/sensei.h"
#include "engine/animation/animator.h"
#include "engine/render/renderers.h"
#include "gameplay/player_controller.h"
#include "gameplay/pointers_controller.h"
#include "ui/ui_manager.h"

namespace {

using duel_test::DuelTest;
using duel_test::Opposite;
using Game::Direction;
using test_support::kFrame;

// Counted from zero: LaunchAt takes the checkpoint from the finish of the template at index 8.
constexpr int kSenseiLevel = 9;

// The members are filled by Start, so each test has to call it before using them.
class SenseiDuelTest : public DuelTest {
protected:
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(LaunchAt(kSenseiLevel));
        sensei_ = World().FindComponent<Game::Sensei>();
        ASSERT_NE(sensei_, nullptr);
        // Taken before the tap sets the level going; the restart test compares against it exactly.
        start_ = sensei_->transform().Position();
        ASSERT_TRUE(Click("TapToContinue"));
    }

    /// Runs until a trigger's swipe window opens; nullptr when none opens within `seconds`.
    Game::FightingTrigger* NextWindow(double seconds = 15) {
        // The search looks at the present state, not at the moment of opening, so a window that is
        // still open would be found again. Callers answer or wait out one exchange before asking
        // for the next.
        Game::FightingTrigger* open = nullptr;
        RunUntil(
            [&] {
                for (Game::FightingTrigger* t : World().FindComponents<Game::FightingTrigger>()) {
                    if (t->WindowOpen()) open = t;
                }
                // A lost duel ends the wait early, so the caller gets nullptr without sitting out
                // the whole time limit.
                return open != nullptr || Lost();
            },
            seconds);
        return open;
    }

    /// The arrow shown by the open window of `trigger`.
    engine::Object* ShownArrow(const Game::FightingTrigger& trigger) {
        // Empty slots are skipped. Once the arrow has been hidden the result is nullptr, so a test
        // that checks the arrow later must keep the pointer.
        for (const auto& arrow : trigger._arrows) {
            if (arrow && arrow->ActiveInHierarchy()) return arrow.Get();
        }
        return nullptr;
    }

    /// Answers the open window of `trigger` with a swipe `direction` drawn across its arrow.
    void Answer(const Game::FightingTrigger& trigger, Direction direction) {
        engine::Object* arrow = ShownArrow(trigger);
        ASSERT_NE(arrow, nullptr) << "the window shows no arrow";
        // The default length of 4.5 units gives a diagonal two legs of about 3.18, clearly above
        // the limit of 2, so every asked direction is drawn unmistakably.
        Swipe(arrow->transform().Position(), direction);
    }

    // Health left as a share of the full three points: 1 at the start, 2/3 after one hit, 0 after
    // the last.
    float BarFill() { return Controller().UI()->_bossSlider->bossSlider->FillAmount(); }

    // Owned by the world. The restart test goes on using this pointer, so it relies on a restart
    // resetting the same Sensei instead of building another.
    Game::Sensei* sensei_ = nullptr;
    glm::vec3 start_{0};
};

TEST_F(SenseiDuelTest, ARightSwipeLetsTheSenseiArriveHarmlessAndTakesAHitPoint) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Game::FightingTrigger* first = NextWindow();
    ASSERT_NE(first, nullptr) << "no duel window opened";
    // Game time is slowed while the window is open, which stretches the time to answer.
    EXPECT_FLOAT_EQ(TimeScale(), 0.3f);
    engine::Object* arrow = ShownArrow(*first);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetComponent<engine::SpriteRenderer>()->Sprite(), first->_redArrowSprite);

    ASSERT_NO_FATAL_FAILURE(Answer(*first, first->CurrentDir()));
    EXPECT_FALSE(first->WindowOpen());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "the release closes the window";
    EXPECT_EQ(arrow->GetComponent<engine::SpriteRenderer>()->Sprite(), first->_greenArrowSprite);
    // A right answer takes away the Sensei's power to hurt before it arrives; the hit on it comes
    // later, when it gets there.
    EXPECT_FALSE(sensei_->CanHit());

    ASSERT_TRUE(RunUntil([&] { return sensei_->SenseiHealth() == 2; }, 5)) << "the Sensei took no hit";
    EXPECT_FALSE(arrow->ActiveInHierarchy()) << "the answered arrow hides at the hit";
    // The 0.1 s beyond the bar's 1 s fall keeps the check clear of frame rounding.
    RunFor(1.1);
    EXPECT_NEAR(BarFill(), 2.0f / 3, 1e-3f) << "the bar falls to the health left in 1 s";

    Game::FightingTrigger* second = NextWindow();
    ASSERT_NE(second, nullptr) << "the somersault led to no next exchange";
    // Each exchange has its own trigger, so the same one opening again would mean the duel did not
    // move on.
    EXPECT_NE(second, first);
    EXPECT_FALSE(Lost());

    const std::vector<duel_test::Json> duels = TraceLines("duel");
    // The second window is already open here, yet there is one line: an exchange is recorded when
    // it is decided, not when its window opens.
    ASSERT_EQ(duels.size(), 1u);
    EXPECT_EQ(duels[0]["boss"], "Sensei");
    EXPECT_EQ(duels[0]["asked"], Game::DirectionName(first->CurrentDir()));
    EXPECT_EQ(duels[0]["drawn"], duels[0]["asked"]);
    // The recorded health is the value before the hit, 3, although the Sensei is down to 2 by now.
    EXPECT_EQ(duels[0]["health"], 3);
}

// The first duel says its one rule while the first window is open (and never again), and the
// arrowhead drawn at the swipe's end points the way the swipe went, then fades with it.
TEST_F(SenseiDuelTest, TheFirstWindowTeachesTheRuleOnceAndTheArrowheadFollowsTheSwipe) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const engine::UIText& hint = *Controller().UI()->_tutorialText;
    Game::FightingTrigger* first = NextWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(hint.object().ActiveSelf());
    EXPECT_EQ(hint.Text(), "swipe the way the arrow points");
    EXPECT_EQ(Store().GetInt("hintDuelShown"), 1) << "kept, so it shows once";

    const Direction asked = first->CurrentDir();
    ASSERT_NO_FATAL_FAILURE(Answer(*first, asked));
    EXPECT_FALSE(hint.object().ActiveSelf()) << "the answer takes the hint down";
    const PointersController* pointers = PointersController::Instance();
    ASSERT_NE(pointers, nullptr);
    const glm::vec3 head = pointers->_end->transform().Rotation() * glm::vec3(1, 0, 0);
    EXPECT_GT(glm::dot(head, duel_test::Along(asked)), 0.98f)
        << "a swipe " << Game::DirectionName(asked) << " gets a head pointing (" << head.x << ", " << head.y
        << ")";
    EXPECT_GT(pointers->Visibility(), 0);
    RunFor(PointersController::kFadeSeconds + 2 * kFrame);
    EXPECT_EQ(pointers->Visibility(), 0) << "the marks go once the swipe is over";

    Game::FightingTrigger* second = NextWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(hint.object().ActiveSelf()) << "the hint is not repeated";
}

TEST_F(SenseiDuelTest, WithoutASwipeTheSenseiArrivesAfterAbout3Point3SecondsAndKills) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NE(NextWindow(), nullptr);
    const double opened = Now();
    // Nothing is released in this test, so the time scale returning to 1 can only mark the
    // arrival.
    ASSERT_TRUE(RunUntil([&] { return TimeScale() == 1.0f; }, 6)) << "the Sensei never arrived";
    EXPECT_NEAR(Now() - opened, 1.0 / 0.3, 0.1) << "a 1 s move at time scale 0.3";
    const double arrived = Now();
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 4));
    EXPECT_NEAR(Now() - arrived, 2.5, 0.1) << "the kill takes 2.5 s of real time";
    EXPECT_EQ(test_support::LoseReasonLine(), "hit by the boss");
    EXPECT_EQ(sensei_->SenseiHealth(), 3);

    const std::vector<duel_test::Json> duels = TraceLines("duel");
    ASSERT_EQ(duels.size(), 1u);
    // An exchange without a swipe is still recorded, with null in place of a direction.
    EXPECT_TRUE(duels[0]["drawn"].is_null());
    std::vector<duel_test::Json> finishes;
    for (const duel_test::Json& m : TraceLines("metrics")) {
        // Metric lines carry different names, and the default text keeps a line without a name
        // from raising an error. The count below proves that the loss is reported once.
        if (m.value("name", "") == "level_finish") finishes.push_back(m);
    }
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["params"]["result"], "lose");
}

TEST_F(SenseiDuelTest, AWrongSwipeKillsAndALaterRightOneInTheSameExchangeDoesNotCount) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Game::FightingTrigger* trigger = NextWindow();
    ASSERT_NE(trigger, nullptr);
    // Kept before the first answer, so that the late swipe and the trace check use the same
    // direction.
    const Direction asked = trigger->CurrentDir();
    ASSERT_NO_FATAL_FAILURE(Answer(*trigger, Opposite(asked)));
    EXPECT_TRUE(sensei_->CanHit());
    // The arrow is still up and the Sensei still on its way: the right swipe now comes too late.
    ASSERT_NO_FATAL_FAILURE(Answer(*trigger, asked));
    // The first release has settled the exchange. Had the second one counted, CanHit would now be
    // false and the Sensei would arrive harmless.
    EXPECT_TRUE(sensei_->CanHit());
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 8)) << "the Sensei did not kill";
    EXPECT_EQ(sensei_->SenseiHealth(), 3);

    const std::vector<duel_test::Json> duels = TraceLines("duel");
    ASSERT_EQ(duels.size(), 1u) << "one line per exchange";
    EXPECT_EQ(duels[0]["drawn"], Game::DirectionName(Opposite(asked)));
}

TEST_F(SenseiDuelTest, ARestartInTheMiddleOfTheDuelBringsItBackToItsStart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Game::FightingTrigger* first = NextWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_NO_FATAL_FAILURE(Answer(*first, first->CurrentDir()));
    ASSERT_NE(NextWindow(), nullptr);
    ASSERT_EQ(sensei_->SenseiHealth(), 2);
    // The second exchange goes unanswered; the restart comes from the lose panel.
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 8));
    ASSERT_TRUE(Click("RestartButton"));

    EXPECT_EQ(sensei_->SenseiHealth(), 3);
    EXPECT_EQ(sensei_->transform().Position(), start_) << "the Sensei is back at its start";
    EXPECT_FALSE(Game::DuelStateOf(World(), "Sensei").startFight);
    EXPECT_TRUE(Game::DuelStateOf(World(), "Sensei").cameraIsRight);
    EXPECT_FLOAT_EQ(BarFill(), 1.0f) << "a full bar";
    for (Game::FightingTrigger* t : World().FindComponents<Game::FightingTrigger>()) {
        EXPECT_FALSE(t->WindowOpen());
        for (const auto& arrow : t->_arrows) EXPECT_FALSE(arrow->ActiveInHierarchy());
    }

    // The duel plays again from its first exchange.
    ASSERT_TRUE(Click("TapToContinue"));
    Game::FightingTrigger* again = NextWindow();
    EXPECT_EQ(again, first);
}

TEST_F(SenseiDuelTest, TheLastHitPlaysDyingEmptiesTheBarAndTheWinPays100) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const int money = Store().GetInt("money");
    engine::Animator* animator = sensei_->_senseiAnimator.Get();
    ASSERT_NE(animator, nullptr);
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE("exchange " + std::to_string(hit));
        Game::FightingTrigger* trigger = NextWindow();
        ASSERT_NE(trigger, nullptr);
        ASSERT_NO_FATAL_FAILURE(Answer(*trigger, trigger->CurrentDir()));
        ASSERT_TRUE(RunUntil([&] { return sensei_->SenseiHealth() == 3 - hit; }, 5));
    }
    // The fall has its beat: slow motion for a moment of real time, then normal time again.
    const double hit = ScaledNow(), hitReal = Now();
    EXPECT_FLOAT_EQ(World().time().TimeScale(), Game::kBossFallTimeScale);
    RunFor(0.2);
    EXPECT_EQ(animator->CurrentStateName(), "Dying");
    ASSERT_TRUE(RunUntil([&] { return World().time().TimeScale() == 1; }, 3));
    EXPECT_NEAR(Now() - hitReal, Game::kBossFallSlowSeconds, 2 * kFrame);
    // The duel's own times are those of scaled time, however slow the beat made them.
    ASSERT_TRUE(RunUntil([&] { return ScaledNow() - hit >= 1.0; }, 3));
    EXPECT_FLOAT_EQ(BarFill(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !Player().GetComponent<Game::PlayerController>()->IsKinematic(); }, 2));
    EXPECT_NEAR(ScaledNow() - hit, 2.0, 0.1) << "the player runs on 2 s after the hit";
    // By then the emptied bar has faded out; the flash has come and gone.
    const auto* bar = Controller().UI()->_bossSlider.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(RunUntil([&] { return bar->Visibility() == 0; }, 2)) << "the empty bar stays on screen";
    ASSERT_TRUE(RunUntil([&] { return Won(); }, 10)) << "the player did not reach the finish";
    EXPECT_EQ(Controller().EnemyCountOnLevel(), 1);
    EXPECT_EQ(Store().GetInt("money"), money + 100);
    ASSERT_EQ(TraceLines("boss_death").size(), 1u);
    EXPECT_EQ(TraceLines("duel").size(), 3u);
    // The bar is whole again the next time a duel shows it.
    Controller().UI()->BossPanel(true);
    EXPECT_EQ(bar->Visibility(), 1);
}

}  // namespace

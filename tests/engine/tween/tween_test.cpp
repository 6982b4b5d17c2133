/*
 * Exercises the tween engine through its public handles: each test builds tweens on local
 * variables, advances time by hand and checks the values written, the handle's state and the
 * callback counts. Update takes scaled seconds and real seconds separately. The fixture's Step
 * passes the same amount to both, so tests about clocks call Update themselves. Getters, setters
 * and callbacks capture locals by reference, so those locals have to outlive the last update that
 * uses them. Most expected values come from linear easing, where progress is simply elapsed time
 * divided by duration.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using Tweens = testing::TweenFixture;

TEST_F(Tweens, DefaultsAreOutQuadOnScaledTimeForOneLoop) {
    // Neither ease nor clock is set here, so the defaults are what is measured. Half-way through,
    // out-quad gives 1 - (1 - 0.5)^2 = 0.75, where linear would give 0.5.
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    tweens.Update(0, 1);  // real time only: a scaled tween stays put
    EXPECT_EQ(value, 0);
    tweens.Update(0.5f, 0);
    EXPECT_FLOAT_EQ(value, 0.75f);
    tweens.Update(0.5f, 0);
    EXPECT_EQ(value, 1);
    // A value the tween would never write: if it were still playing, the next update would
    // overwrite the 5.
    value = 5;
    tweens.Update(1, 1);
    EXPECT_EQ(value, 5) << "a single loop does not play again";
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, VectorColourAndRotationTweensInterpolateAndLandExactlyOnTheEnd) {
    glm::vec2 v2(0);
    glm::vec3 v3(0);
    // 0.7 to 0.1 is a pair on which start + (end - start) * 1 misses the end by a rounding step.
    glm::vec4 colour(0.7f, 0.6f, 1, 1);
    glm::quat rotation(1, 0, 0, 0);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    tweens.To([&] { return v2; }, [&](const glm::vec2& v) { v2 = v; }, glm::vec2(2, 4), 1)
        .SetEase(Ease::Linear);
    tweens.To([&] { return v3; }, [&](const glm::vec3& v) { v3 = v; }, glm::vec3(2, 4, 6), 1)
        .SetEase(Ease::Linear);
    tweens.To([&] { return colour; }, [&](const glm::vec4& v) { colour = v; }, glm::vec4(0.1f, 0.1f, 0, 0), 1)
        .SetEase(Ease::Linear);
    tweens.To([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; }, quarterTurn, 1)
        .SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(v2, glm::vec2(1, 2));
    EXPECT_EQ(v3, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    // Half of the 90 degree turn. The angle is compared with a tolerance because it goes through
    // trigonometric functions.
    EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45, 1e-3);
    Step(0.5f);
    EXPECT_EQ(v3, glm::vec3(2, 4, 6));
    // Exact comparison on purpose: the last update has to write the end value itself, not the
    // result of the interpolation formula.
    EXPECT_EQ(colour, glm::vec4(0.1f, 0.1f, 0, 0));
    EXPECT_EQ(rotation, quarterTurn);
}

TEST_F(Tweens, DelayIsConsumedFirstAndTheStartValueIsReadWhenItEnds) {
    Tween t = Linear(10, 1).SetDelay(1);
    Step(0.5f);
    value = 4;  // changed during the delay: the tween starts from here
    // Total time is now 1.5 s. The delay uses up 1 s and the remaining 0.5 s moves the tween
    // half-way from 4 to 10, which is 7. Elapsed and Duration both leave the delay out.
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(t.Duration(), 1);
}

TEST_F(Tweens, RelativeAndFromChooseTheEnds) {
    value = 2;
    // With SetRelative the 3 is an offset from the start value, so the end is 2 + 3 = 5.
    Linear(3, 1).SetRelative();
    Step(1);
    EXPECT_EQ(value, 5);

    value = 10;
    // From swaps the ends: the tween runs from 0 to the current 10, so a quarter of the way is
    // 2.5.
    Linear(0, 1).From();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f) << "starts at the given value, heads for the current one";
    // Brings the time to 1.25 s for a 1 s tween. The surplus must not push the value past 10.
    Step(1);
    EXPECT_EQ(value, 10);
}

TEST_F(Tweens, CustomEaseCurveReplacesTheNamedOne) {
    // A step function makes the custom curve easy to tell from a named one: at 0.4 it still gives
    // 0, and at 0.6 it already gives 1 although the tween has not finished.
    Linear(1, 1).SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
    Step(0.4f);
    EXPECT_EQ(value, 0);
    Step(0.2f);
    EXPECT_EQ(value, 1);
}

// Each line is a series of control calls on a running tween, at half-way.
struct EndCase {
    const char* name;
    // Receives the handle by reference and may chain several calls, so a row can show that later
    // calls on an ended tween have no effect.
    std::function<void(Tween&)> calls;
    TweenState state;
    // Stays at 0.5 when the tween is killed where it stands, and is 1 when it is completed, which
    // jumps to the end.
    float value;
    // In each row exactly one of completes and kills is 1: a tween ends in one way, and Kill(true)
    // counts as completing.
    int completes;
    int kills;
};

TEST_F(Tweens, KillAndCompleteEndTheTweenExactlyOnce) {
    const EndCase cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, TweenState::Killed, 0.5f, 0, 1},
        {"Kill twice", [](Tween& t) { t.Kill(), t.Kill(true); }, TweenState::Killed, 0.5f, 0, 1},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, TweenState::Completed, 1, 1, 0},
        {"Kill(true) twice", [](Tween& t) { t.Kill(true), t.Kill(true); }, TweenState::Completed, 1, 1, 0},
        {"Complete then Kill", [](Tween& t) { t.Complete(), t.Kill(), t.Kill(true); }, TweenState::Completed,
         1, 1, 0},
        {"Complete while paused", [](Tween& t) { t.Pause().Complete(); }, TweenState::Completed, 1, 1, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int completes = 0;
        int kills = 0;
        // The callbacks refer to counters that belong to this pass of the loop, so the tween has
        // to be over before the pass ends.
        Tween t = Linear(1, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Step(0.5f);
        c.calls(t);
        Step(1);  // a finished tween does not come back
        EXPECT_EQ(t.State(), c.state);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, c.kills);
    }
}

TEST_F(Tweens, CompleteBeforeTheFirstUpdateSkipsTheDelayAndReadsTheStart) {
    value = 3;
    int completes = 0;
    // No update has run, so Complete itself has to skip the 5 s delay, write the end value and
    // call OnComplete.
    Linear(1, 2).SetDelay(5).OnComplete([&] { ++completes; }).Complete();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweens, KillTargetKillsOnlyThatTargetsTweensAndSequences) {
    int a = 0;
    int b = 0;
    float other = 0;
    Tween first = Linear(1, 1).SetTarget(&a);
    Sequence seq = tweens.Sequence().SetTarget(&a);
    // The appended tween has no target of its own. It ends with its sequence and is not counted
    // separately, which is why KillTarget reports 2 and not 3.
    seq.Append(Linear(other, 1, 1));
    Tween kept = Linear(other, 1, 1).SetTarget(&b);

    EXPECT_EQ(tweens.KillTarget(&a), 2);
    EXPECT_EQ(first.State(), TweenState::Killed);
    EXPECT_EQ(seq.State(), TweenState::Killed);
    EXPECT_EQ(tweens.KillTarget(&a), 0);
    Step(0.5f);
    // The killed sequence and the kept tween both drive this variable. A value of 0.5 after half a
    // second is the kept tween's progress alone.
    EXPECT_FLOAT_EQ(other, 0.5f);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(tweens.KillAll(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, KillTargetWithCompleteSetsTheEnds) {
    int key = 0;
    float other = 0;
    int completes = 0;
    Linear(4, 1).SetTarget(&key).OnComplete([&] { ++completes; });
    // Still inside its 3 s delay when KillTarget runs, so completing must also work for a tween
    // that has not started to move.
    Linear(other, 8, 1).SetTarget(&key).SetDelay(3).OnComplete([&] { ++completes; });
    Step(0.25f);
    EXPECT_EQ(tweens.KillTarget(&key, true), 2);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(other, 8);
    EXPECT_EQ(completes, 2);
}

TEST_F(Tweens, PauseHoldsTheValueAndPlayResumes) {
    Tween t = Linear(1, 1);
    Step(0.25f);
    t.Pause();
    EXPECT_EQ(t.State(), TweenState::Paused);
    EXPECT_TRUE(t.IsActive());
    // Ten times the duration: paused time must not be stored up and released by Play. After
    // resuming, 0.25 + 0.5 gives 0.75.
    Step(10);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Play();
    EXPECT_EQ(t.State(), TweenState::Running);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(Tweens, LoopTypesFollowTheirTrajectory) {
    struct Case {
        LoopType type;
        const char* name;
        // Values at 0.25 s, 1.25 s and 2.25 s. In the second loop Restart is back at 0.25, Yoyo
        // runs backwards and is at 1 - 0.25 = 0.75, and Incremental builds on the first loop's end
        // and is at 1.25.
        float atQuarterOfEachLoop[3];
        // Yoyo ends at 1 because the third of three passes runs forward. Incremental adds 1 per
        // loop and ends at 3.
        float end;
    };
    const Case cases[] = {
        {LoopType::Restart, "Restart", {0.25f, 0.25f, 0.25f}, 1},
        {LoopType::Yoyo, "Yoyo", {0.25f, 0.75f, 0.25f}, 1},
        {LoopType::Incremental, "Incremental", {0.25f, 1.25f, 2.25f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int completes = 0;
        Linear(1, 1).SetLoops(3, c.type).OnComplete([&] { ++completes; });
        Step(0.25f);
        for (int loop = 0; loop < 3; ++loop) {
            EXPECT_FLOAT_EQ(value, c.atQuarterOfEachLoop[loop]) << "loop " << loop;
            Step(1);
        }
        // The loop above has already reached 3.25 s, past the total of 3 s. This further step
        // shows that the end value holds and OnComplete is not repeated.
        Step(1);
        EXPECT_FLOAT_EQ(value, c.end);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(Tweens, YoyoWithAnEvenLoopCountEndsWhereItStarted) {
    Tween t = Linear(1, 1).SetLoops(2, LoopType::Yoyo);
    // One full pass forward and half a pass back, so the value is 0.5 again on its way down to 0.
    Step(1.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Step(0.5f);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(t.State(), TweenState::Completed);
}

TEST_F(Tweens, HugeStepFinishesAllLoopsAndEndlessLoopsKeepPhase) {
    int completes = 0;
    // Seven passes of 0.5 s take 3.5 s, far less than the single step below. The count is odd, so
    // the last pass runs forward and ends at 1.
    Tween finite = Linear(1, 0.5f).SetLoops(7, LoopType::Yoyo).OnComplete([&] { ++completes; });
    float endless = 0;
    // A loop count of -1 means no end, so this tween is still active after any step and only
    // Complete finishes it.
    Tween forever = Linear(endless, 1, 1).SetLoops(-1, LoopType::Yoyo);
    Step(1000.25f);
    EXPECT_EQ(finite.State(), TweenState::Completed);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_FLOAT_EQ(endless, 0.25f) << "1000 s is an even number of 1 s passes";
    forever.Complete();  // on a forward pass: ends at the end value
    EXPECT_EQ(endless, 1);
}

TEST_F(Tweens, ZeroDurationCompletesOnTheFirstUpdate) {
    int completes = 0;
    Tween t = Linear(7, 0).OnComplete([&] { ++completes; });
    EXPECT_TRUE(t.IsActive()) << "nothing happens before an update";
    // Even an update that adds no time is enough, because a zero duration is already used up.
    tweens.Update(0, 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t.State(), TweenState::Completed);
}

TEST_F(Tweens, DelayedCallsRunOnTheirOwnClock) {
    int scaled = 0;
    int real = 0;
    tweens.DelayedCall(1, [&] { ++scaled; });
    Tween r = tweens.DelayedCall(
        1, [&] { ++real; }, TweenClock::Real);
    // Adds up to 1.5 s of real time and no scaled time. Only the real-time call falls due, and it
    // runs once although updates continue after it.
    for (int i = 0; i < 3; ++i) tweens.Update(0, 0.5f);  // time scale 0
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(r.State(), TweenState::Completed);
    tweens.Update(1, 0);
    EXPECT_EQ(scaled, 1);
}

TEST_F(Tweens, ThrowingCallbackIsLoggedWithItsTargetAndKillsOnlyItsTween) {
    struct Case {
        const char* name;
        // Builds a tween that throws from one particular place, so each row tests a different path
        // from user code back into the engine.
        std::function<Tween(TweenEngine&)> make;
    };
    const auto boom = [] { throw std::runtime_error("boom"); };
    float scratch = 0;
    const Case cases[] = {
        {"setter",
         [&](TweenEngine& e) { return e.To([] { return 0.0f; }, [&](float) { boom(); }, 1.0f, 1.0f); }},
        {"getter",
         [&](TweenEngine& e) {
             return e.To(
                 [&] {
                     // The return after this is not reached. It is there to give the lambda its
                     // float return type, which the engine's getter needs.
                     boom();
                     return 0.0f;
                 },
                 [](float) {}, 1.0f, 1.0f);
         }},
        {"OnUpdate", [&](TweenEngine&) { return Linear(scratch, 1, 1).OnUpdate(boom); }},
        {"OnComplete", [&](TweenEngine& e) { return e.DelayedCall(0, [] {}).OnComplete(boom); }},
        {"delayed call", [&](TweenEngine& e) { return e.DelayedCall(0.1f, boom); }},
    };
    int enemy = 0;
    // The engine knows targets only as addresses. This hook turns one into a name for the log, and
    // the test looks for that name in the message.
    tweens.describeTarget = [&](const void* key) { return key == &enemy ? "enemy" : "?"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        value = 0;
        Tween bad = c.make(tweens).SetTarget(&enemy);
        // Runs next to the failing tween and must reach 0.5 in the same update in which the other
        // one throws.
        Tween good = Linear(1, 1);
        // Half a second is past both delayed calls in the table, 0 s and 0.1 s, so every case has
        // thrown once by the end of this step.
        Step(0.5f);
        // Stops here on a wrong count, because the next lines read the last log entry and need it
        // to exist.
        ASSERT_EQ(Count(LogLevel::Error), 1);
        EXPECT_THAT(log.back().second, HasSubstr("enemy"));
        EXPECT_THAT(log.back().second, HasSubstr("boom"));
        EXPECT_EQ(bad.State(), TweenState::Killed);
        EXPECT_FLOAT_EQ(value, 0.5f);
        Step(0.5f);
        EXPECT_EQ(good.State(), TweenState::Completed);
        // Still one error after a second update: the killed tween's callback is not tried again.
        EXPECT_EQ(Count(LogLevel::Error), 1);
    }
}

TEST_F(Tweens, ExpiredLifeWatchKillsWithoutTouchingTheTargetOrCallingBack) {
    // This is the only owner of the token, so resetting it expires the watch, just as the death of
    // a target would.
    auto life = std::make_shared<LifeToken>();
    int calls = 0;
    Tween t =
        Linear(1, 1).SetLifeWatch(life).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] {
            ++calls;
        });
    Step(0.5f);
    // OnUpdate has already run in the first half-second. From zero, any further callback shows up.
    calls = 0;
    life.reset();
    Step(0.25f);
    EXPECT_EQ(t.State(), TweenState::Killed);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(calls, 0);

    // Killing or completing a tween whose target died is quiet too (the World kills all its
    // tweens on shutdown, after its objects are gone).
    auto second = std::make_shared<LifeToken>();
    Tween completed = Linear(9, 1).SetLifeWatch(second).OnComplete([&] { ++calls; });
    Tween killed = Linear(9, 1).SetLifeWatch(second).OnKill([&] { ++calls; });
    second.reset();
    // Completing would normally write 9. With the watch expired the value stays at 0.5 and
    // OnComplete is not called.
    completed.Kill(true);
    // Only one is left to count, because the call above has already ended the other tween.
    EXPECT_EQ(tweens.KillAll(), 1);
    EXPECT_EQ(killed.State(), TweenState::Killed);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Count(LogLevel::Error), 0);
}

TEST_F(Tweens, CallbacksMayCreateKillAndCompleteTweensDuringUpdate) {
    float created = 0;
    float later = 0;
    Tween spawned;
    Tween victim;
    Tween finisher;
    // This tween is created first, so its callback runs before the two below have moved. The
    // handles are captured by reference and filled in later, but before the first update.
    Linear(1, 1).OnUpdate([&] {
        // An empty handle tests false, so a tween is spawned only on the first of the two updates.
        // The kill and complete calls below repeat on the second and then find tweens that have
        // already ended.
        if (!spawned) spawned = Linear(created, 1, 1);
        victim.Kill();
        finisher.Complete();
        tweens.Update(1, 1);  // refused: would run inside this callback
    });
    victim = Linear(later, 1, 1);
    float finished = 0;
    finisher = Linear(finished, 5, 1);
    Step(0.5f);
    EXPECT_EQ(created, 0) << "a tween created during Update first moves on the next one";
    EXPECT_EQ(victim.State(), TweenState::Killed);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(finished, 5);
    // The one error comes from the nested Update, which is refused and logged, not run.
    EXPECT_EQ(Count(LogLevel::Error), 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(created, 0.5f);
}

TEST_F(Tweens, KillAllFromACallbackStopsTheRestOfThatUpdate) {
    float other = 0;
    // The callback also kills the tween it belongs to, while the engine is still going through its
    // tweens. The second one must not move afterwards, so its variable stays 0.
    Linear(1, 1).OnUpdate([&] { tweens.KillAll(); });
    Tween second = Linear(other, 1, 1);
    Step(0.5f);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(second.State(), TweenState::Killed);
}

struct Lamp : Trackable {
    float Brightness() const { return brightness; }
    void SetBrightness(float b) { brightness = b; }
    // Ends the tracked life while the object itself still exists, so the test can read brightness
    // afterwards.
    void Break() { EndLife(); }
    float brightness = 1;
};

TEST_F(Tweens, ToPropertyUsesTheTargetAsKeyAndWatchesItsLife) {
    Lamp lamp;
    Lamp other;
    Tween t = tweens.ToProperty(lamp, &Lamp::Brightness, &Lamp::SetBrightness, 0.0f, 1).SetEase(Ease::Linear);
    // Keeps the default out-quad ease: half-way from 1 to 0 it is at 1 - 0.75 = 0.25, the value it
    // must still have after its life ends.
    tweens.ToProperty(other, &Lamp::Brightness, &Lamp::SetBrightness, 0.0f, 1);
    EXPECT_EQ(t.Target(), &lamp);
    Step(0.5f);
    EXPECT_FLOAT_EQ(lamp.brightness, 0.5f);
    EXPECT_EQ(tweens.KillTarget(&lamp), 1);
    other.Break();
    Step(0.5f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_FLOAT_EQ(other.brightness, 0.25f) << "untouched once its life ended";
}

TEST(TweenHandle, IsSafeAfterItsTweenAndEngineAreGone) {
    Tween empty;
    EXPECT_EQ(empty.State(), TweenState::Killed);
    // Setters on an empty handle still return a handle, so a chain of calls does nothing and needs
    // no check first.
    empty.SetDuration(1).Kill(true);

    int calls = 0;
    Tween t;
    {
        // Lives only inside this block, so the handle outside it outlasts its engine with the
        // tween half played.
        TweenEngine tweens;
        float v = 0;
        t = tweens.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                .OnKill([&] { ++calls; })
                .OnComplete([&] { ++calls; });
        tweens.Update(0.5f, 0.5f);
    }
    EXPECT_EQ(t.State(), TweenState::Killed);
    t.Complete();
    t.Kill();
    // Neither the engine's destruction nor the later Complete and Kill calls may run a callback.
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine

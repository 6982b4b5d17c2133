/*
 * Checks how a sequence places tweens, pauses and callbacks on one timeline and plays them. The
 * tests build a sequence, advance it by chosen steps and compare values and callback counts with
 * the times reached. Once a tween is part of a sequence, the sequence alone drives it, including
 * its delay, clock, loops and end. Later tests cover completing, killing, refused parts, nesting
 * and a part that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace engine {
namespace {

using Sequences = testing::TweenFixture;

TEST_F(Sequences, AppendedPartsRunInTurnAndAStepCarriesIntoTheNextPart) {
    int completes = 0;
    Sequence seq = tweens.Sequence().OnComplete([&] { ++completes; });
    seq.Append(Linear(1, 1)).Append(Linear(3, 1));
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    // The first part uses 1 s and the remaining 0.5 s goes to the second, which is then halfway
    // from 1 to 3, at 2.
    Step(1.5f);
    EXPECT_FLOAT_EQ(value, 2) << "the second part started from 1, where the first ended";
    Step(0.5f);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(seq.State(), TweenState::Completed);
    EXPECT_EQ(completes, 1);
}

TEST_F(Sequences, JoinAndInsertPlacePartsOnTheTimeline) {
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;
    Sequence seq = tweens.Sequence();
    seq.Append(Linear(a, 1, 1))
        .Join(Linear(b, 1, 2))    // runs with a: 0 to 2
        .Append(Linear(c, 1, 1))  // after the longest so far: 2 to 3
        .Insert(0.5f, Linear(d, 1, 1));
    EXPECT_FLOAT_EQ(seq.Duration(), 3);
    // At 1 s, b is halfway through its 2 s, and d, which began at 0.5 s, is halfway through its 1
    // s.
    Step(1);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_EQ(c, 0);
    // The timeline is now at 2.5 s, halfway through c, which began at 2 s when b ended.
    Step(1.5f);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(d, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(Sequences, IntervalsDelayLaterPartsAndCallbacksRunOnceWhenReached) {
    int calls = 0;
    float b = 0;
    Sequence seq = tweens.Sequence();
    // The tween fills 0 to 1 s and the interval 1 to 2 s, so the callback sits at 2 s and takes no
    // time. Stepping to 1.9 s stays just short of it, and 2.5 s is past it with b half done.
    seq.Append(Linear(1, 1)).AppendInterval(1).AppendCallback([&] { ++calls; }).Append(Linear(b, 1, 1));
    EXPECT_FLOAT_EQ(seq.Duration(), 3);
    Step(1.9f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(b, 0);
    Step(0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seq.State(), TweenState::Completed);
}

TEST_F(Sequences, LoopsRestartOrPlayBackAndCallbacksRunOnForwardPasses) {
    struct Case {
        LoopType type;
        const char* name;
        float at1_25;
        float at2_25;
        int callsAt2_25;
        int calls;
    };
    // One pass lasts 1 s. At 1.25 s Restart is 0.25 into a new forward pass, while Yoyo is 0.25
    // into the way back, at 0.75. At 2.25 s both play forward again, but Restart has finished two
    // forward passes and Yoyo one. By the end that makes 3 and 2 callbacks.
    const Case cases[] = {
        {LoopType::Restart, "Restart", 0.25f, 0.25f, 2, 3},
        {LoopType::Yoyo, "Yoyo", 0.75f, 0.25f, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int calls = 0;
        int partCompletes = 0;
        Sequence seq = tweens.Sequence().SetLoops(3, c.type);
        // The part's own OnComplete and the callback after it are counted separately, as both
        // should run once per forward pass.
        seq.Append(Linear(1, 1).OnComplete([&] { ++partCompletes; })).AppendCallback([&] { ++calls; });
        Step(1.25f);
        EXPECT_FLOAT_EQ(value, c.at1_25);
        EXPECT_EQ(calls, 1);
        Step(1);
        EXPECT_FLOAT_EQ(value, c.at2_25);
        EXPECT_EQ(calls, c.callsAt2_25);
        Step(1);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(partCompletes, c.calls) << "a part completes each time a forward pass ends it";
        EXPECT_EQ(seq.State(), TweenState::Completed);
    }
}

TEST_F(Sequences, YoyoRewindsLaterPartsBeforeEarlierOnes) {
    Sequence seq = tweens.Sequence().SetLoops(2, LoopType::Yoyo);
    seq.Append(Linear(1, 1)).Append(Linear(3, 1));
    Step(2.5f);  // backward, 1.5 s into the timeline
    EXPECT_FLOAT_EQ(value, 2);
    // Both parts write the same variable. Rewinding the first part before the second would let the
    // second overwrite it with its start value, 1.
    Step(1);  // backward, 0.5 s in: the second part went back to 1, then the first to 0.5
    EXPECT_FLOAT_EQ(value, 0.5f);
    Step(1);
    EXPECT_EQ(value, 0);
}

TEST_F(Sequences, HugeStepPlaysEveryLoopOfASequence) {
    int calls = 0;
    int completes = 0;
    Sequence seq = tweens.Sequence().SetLoops(5).OnComplete([&] { ++completes; });
    seq.Append(Linear(1, 1)).AppendCallback([&] { ++calls; });
    // One step covers the five 1 s loops many times over, yet the callback runs once per loop and
    // the completion once in total.
    Step(1000);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 1);
}

TEST_F(Sequences, PartsAreDrivenOnlyByTheirSequence) {
    // The part's own clock has no effect once it is in the sequence: the update below, with real
    // time only, moves nothing.
    Tween part = Linear(1, 1).SetClock(TweenClock::Real);
    Sequence seq = tweens.Sequence().SetDelay(0.5f);
    seq.Append(part);
    // The part is no longer counted by itself, just the sequence.
    EXPECT_EQ(tweens.ActiveCount(), 1);
    tweens.Update(0, 1);  // the sequence runs on scaled time
    EXPECT_EQ(value, 0);
    // Pause and Kill on a part are refused with one warning apiece, and it stays active.
    part.Pause();
    part.Kill();
    EXPECT_EQ(Count(LogLevel::Warning), 2);
    EXPECT_TRUE(part.IsActive());
    // Of this second, 0.5 s goes to the sequence's delay, so the part is halfway.
    tweens.Update(1, 0);
    EXPECT_FLOAT_EQ(value, 0.5f);
    tweens.Update(1, 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(part.State(), TweenState::Completed);
}

TEST_F(Sequences, CompleteAndKillEndEveryPart) {
    float b = 0;
    int partCompletes = 0;
    int calls = 0;
    int completes = 0;
    int kills = 0;
    // Builds the same sequence twice. The values are reset but the counters are not, so the checks
    // after the second run include the counts of the first.
    auto build = [&] {
        value = 0;
        b = 0;
        Sequence seq = tweens.Sequence().OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        seq.Append(Linear(1, 1).OnComplete([&] { ++partCompletes; }))
            .AppendCallback([&] { ++calls; })
            .Append(Linear(b, 1, 1));
        return seq;
    };
    Sequence completed = build();
    Step(0.5f);
    // Completing also finishes what had not begun: b reaches its end and the pending callback
    // runs. OnKill does not run.
    completed.Complete();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(partCompletes, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 0);

    Sequence killed = build();
    Step(0.5f);
    // Killing leaves the values where they were, at 0.5 and 0, and later steps change nothing. The
    // completion count is still the 1 from the first sequence.
    killed.Kill();
    Step(5);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(Sequences, RefusesPartsItCannotTake) {
    Sequence seq = tweens.Sequence();
    Sequence other = tweens.Sequence();
    Tween running = Linear(1, 1);
    Tween shared = Linear(1, 1);
    other.Append(shared);
    Step(0.1f);  // both sequences and `running` have started now
    Sequence fresh = tweens.Sequence();
    // Four refusals: a tween already running, one owned by another sequence, the sequence itself
    // and an empty handle. The fifth warning comes from seq, which has started and takes no more
    // parts. Refused parts add nothing to the duration.
    fresh.Append(running).Append(shared).Append(fresh).Append(Tween());
    seq.Append(Linear(1, 1));
    EXPECT_EQ(fresh.Duration(), 0);
    EXPECT_EQ(seq.Duration(), 0);
    EXPECT_EQ(Count(LogLevel::Warning), 5);
}

TEST_F(Sequences, SequencesNest) {
    float x = 0;
    float y = 0;
    float z = 0;
    Sequence inner = tweens.Sequence();
    inner.Append(Linear(x, 1, 1)).Append(Linear(y, 1, 1));
    Sequence outer = tweens.Sequence();
    // The inner sequence takes up its full 2 s as one part, so z runs from 2 to 3 s. At 1.5 s x is
    // done and y is halfway.
    outer.Append(inner).Append(Linear(z, 1, 1));
    EXPECT_FLOAT_EQ(outer.Duration(), 3);
    Step(1.5f);
    EXPECT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_EQ(z, 0);
    Step(1.5f);
    EXPECT_EQ(z, 1);
    EXPECT_EQ(outer.State(), TweenState::Completed);
    EXPECT_EQ(inner.State(), TweenState::Completed);
}

TEST_F(Sequences, APartThatThrowsIsKilledAndTheSequenceGoesOn) {
    // The setter throws at its first write. Two steps give a single error, so the part is not
    // driven again after being killed.
    Tween bad = tweens.To([] { return 0.0f; }, [](float) { throw std::runtime_error("broken"); }, 1.0f, 1.0f);
    Sequence seq = tweens.Sequence();
    // The sound part is joined after the bad one and covers the same second, so reaching 1 shows
    // that the exception did not cost it a step.
    seq.Append(bad).Join(Linear(1, 1));
    Step(0.5f);
    Step(0.5f);
    EXPECT_EQ(Count(LogLevel::Error), 1);
    EXPECT_EQ(bad.State(), TweenState::Killed);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(seq.State(), TweenState::Completed);
}

}  // namespace
}  // namespace engine

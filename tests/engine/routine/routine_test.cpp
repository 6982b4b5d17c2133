/*
 * Checks when coroutines started on a component resume, and what ends them. A routine runs at once
 * up to its first wait, and after that only inside World::Step, so the tests step frame by frame
 * and look at a log or flag the routine writes to. Such targets are passed by reference and must
 * outlive every step that can resume the routine. Other tests end routines from outside, by
 * stopping them, deactivating or destroying their object, or ending the world, and check that
 * nothing runs on or leaks.
 */
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include "engine/object/world.h"
#include "tests/support/frames.h"

namespace {

using test_support::kFrame;

class Host : public engine::Component {};

// The order of the members matters: the object and host are made from the world. The log is
// destroyed before the world, so a routine still waiting at that point must not write to it while
// its frame is freed.
struct Fixture {
    engine::World world;
    engine::Object& object = world.CreateObject("Host");
    Host& host = object.AddComponent<Host>();
    std::vector<std::string> log;

    // Frames (of 1/60 s real time) until `done` holds, at most `limit`.
    int FramesUntil(const bool& done, int limit) {
        // The flag is set by a routine during Step, so it is read again after each one. Counting
        // from 1 makes the result the number of frames stepped.
        for (int i = 1; i <= limit; ++i) {
            world.Step(kFrame);
            if (done) return i;
        }
        // The limit was reached without the flag being set.
        return -1;
    }
};

engine::Routine WaitScaled(float seconds, bool& done) {
    co_await engine::WaitSeconds{seconds};
    done = true;
}

engine::Routine WaitReal(float seconds, bool& done) {
    co_await engine::WaitRealSeconds{seconds};
    done = true;
}

TEST(Routines, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    struct Row {
        float timeScale;
        bool scaled;
        int expectedFrames;  // -1: never within the limit
    };
    // One second at scale 0.1 takes ten real seconds, or 600 frames, and at scale 0 it never
    // passes. The real wait takes 60 frames at either scale.
    for (Row row : {Row{1.0f, true, 60}, Row{0.1f, true, 600}, Row{0.0f, true, -1}, Row{0.0f, false, 60},
                    Row{0.1f, false, 60}}) {
        // A new world for each row keeps the time scale and any routine left waiting out of the
        // next one.
        Fixture f;
        f.world.time().SetTimeScale(row.timeScale);
        bool done = false;
        f.host.StartRoutine(row.scaled ? WaitScaled(1.0f, done) : WaitReal(1.0f, done));
        // The limit is twice the longest expected wait, so a result of -1 does not come from
        // giving up early.
        const int frames = f.FramesUntil(done, 1200);
        if (row.expectedFrames < 0) {
            EXPECT_EQ(frames, -1) << "scale " << row.timeScale;
        } else {
            // One frame of slack, because 60 summed steps of 1/60 s may land just short of a full
            // second.
            EXPECT_NEAR(frames, row.expectedFrames, 1)
                << "scale " << row.timeScale << " scaled " << row.scaled;
        }
    }
}

engine::Routine Steps(std::vector<std::string>& log, bool& condition) {
    log.push_back("start");  // runs inside StartRoutine
    co_await engine::NextFrame{};
    log.push_back("next frame");
    // The lambda refers to the caller's flag, so a change made between two steps is seen at the
    // next check.
    co_await engine::WaitUntil{[&] { return condition; }};
    log.push_back("condition");
    co_await engine::EndOfFrame{};
    log.push_back("end of frame");
}

TEST(Routines, EachWaitResumesInItsPass) {
    Fixture f;
    bool condition = false;
    f.host.StartRoutine(Steps(f.log, condition));
    EXPECT_EQ(f.log, (std::vector<std::string>{"start"}));
    f.world.Step(kFrame);
    EXPECT_EQ(f.log.back(), "next frame");
    // The condition is still false, so this step must add nothing.
    f.world.Step(kFrame);
    EXPECT_EQ(f.log.back(), "next frame");
    condition = true;
    f.world.Step(kFrame);  // condition seen in the resume pass, end of frame in the same frame
    EXPECT_EQ(f.log, (std::vector<std::string>{"start", "next frame", "condition", "end of frame"}));
}

engine::Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await engine::NextFrame{};
    log.push_back("child end");
}

engine::Routine Parent(std::vector<std::string>& log) {
    co_await Child(log);
    log.push_back("parent after child");
}

// Has no end of its own, so it runs until something stops it, and its log grows by one entry per
// resume.
engine::Routine Forever(std::vector<std::string>& log, const char* tick) {
    for (;;) {
        log.push_back(tick);
        co_await engine::NextFrame{};
    }
}

TEST(Routines, AwaitingANestedRoutineOrAHandleWaitsForItsEnd) {
    Fixture f;
    f.host.StartRoutine(Parent(f.log));
    // The child has already started inside StartRoutine. This single step ends the child and also
    // resumes the parent, with no extra frame between them.
    f.world.Step(kFrame);
    EXPECT_EQ(f.log, (std::vector<std::string>{"child start", "child end", "parent after child"}));

    f.log.clear();
    auto ticking = f.host.StartRoutine(Forever(f.log, "tick"));
    bool waiterDone = false;
    // Handle and flag are parameters, not captures: parameters are stored in the coroutine's
    // frame, while captures stay in the lambda object.
    auto waiter = [](engine::RoutineHandle h, bool& done) -> engine::Routine {
        co_await h;
        done = true;
    };
    f.host.StartRoutine(waiter(ticking, waiterDone));
    f.world.Step(kFrame);
    EXPECT_FALSE(waiterDone);
    f.host.StopRoutine(ticking);
    // The status changes at once, but the waiter gets a step to resume in before it is checked.
    // Being stopped counts as an end for those waiting.
    EXPECT_EQ(ticking.Status(), engine::RoutineStatus::Stopped);
    f.world.Step(kFrame);
    EXPECT_TRUE(waiterDone);
}

TEST(Routines, DeactivatingOrDestroyingTheObjectEndsItsRoutines) {
    Fixture f;
    auto h = f.host.StartRoutine(Forever(f.log, "tick"));
    f.world.Step(kFrame);
    f.object.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Counted after the deactivation, so any later tick would show as a difference.
    const size_t ticks = f.log.size();
    f.world.Step(kFrame);
    f.object.SetActive(true);  // does not come back
    f.world.Step(kFrame);
    EXPECT_EQ(f.log.size(), ticks);

    // The component can start new routines after its object is active again; only the old one
    // stays ended.
    auto h2 = f.host.StartRoutine(Forever(f.log, "tock"));
    f.world.Destroy(f.object);
    f.world.Step(kFrame);
    // The handle is still asked after its host is gone, so it must answer without the host.
    EXPECT_FALSE(h2.IsRunning());
    EXPECT_EQ(f.world.routines().RunningCount(), 0u);
}

/// Counts its own destruction, as a local of a routine's frame.
struct FrameLocal {
    int& destroyed;
    ~FrameLocal() { ++destroyed; }
};

engine::Routine HoldsALocalForever(int& destroyed) {
    // Built in place with no copy, so each frame adds exactly one to the count when it is freed.
    const FrameLocal local{destroyed};
    for (;;) co_await engine::NextFrame{};
}

engine::Routine AwaitsAChildHoldingALocal(int& destroyed) {
    const FrameLocal local{destroyed};
    co_await HoldsALocalForever(destroyed);
}

// A routine that nobody owns (as an asset load is) or whose owner outlives the world still
// waits when its world goes: its frame, and a parent's waiting on it, must be freed then.
TEST(Routines, TheWorldsEndFreesTheFramesOfRoutinesStillWaiting) {
    // Lives outside the block, since the frames still write to it while the world is being
    // destroyed.
    int destroyed = 0;
    {
        engine::World world;
        world.routines().Start(HoldsALocalForever(destroyed), engine::RoutineOwner{nullptr, {}, "unowned"});
        world.routines().Start(AwaitsAChildHoldingALocal(destroyed),
                               engine::RoutineOwner{nullptr, {}, "parent"});
        world.Step(kFrame);
        // The unowned routine, the parent and the child it awaits each count as running.
        EXPECT_EQ(world.routines().RunningCount(), 3u);
        EXPECT_EQ(destroyed, 0);
    }
    // One local from the single routine, one from the parent and one from its child.
    EXPECT_EQ(destroyed, 3);
}

engine::Routine StopsItself(Host& host, std::vector<std::string>& log) {
    log.push_back("before");
    co_await engine::NextFrame{};
    // Called from inside a routine it stops, so the running frame must stay valid until its next
    // wait.
    host.StopAllRoutines();
    log.push_back("after stop");  // the current step finishes; nothing resumes later
    co_await engine::NextFrame{};
    log.push_back("never");
}

engine::Routine Throws() {
    co_await engine::NextFrame{};
    // Thrown after a wait, so it comes up inside World::Step and not in the StartRoutine call.
    throw std::runtime_error("routine boom");
}

TEST(Routines, StoppingItselfAndThrowingEndOnlyThatRoutine) {
    engine::SetLogToStderr(false);
    std::vector<std::string> errors;
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    Fixture f;
    f.host.StartRoutine(StopsItself(f.host, f.log));
    // The first step performs the stop; the other two would log "never" if the routine could still
    // resume.
    for (int i = 0; i < 3; ++i) f.world.Step(kFrame);
    EXPECT_EQ(f.log, (std::vector<std::string>{"before", "after stop"}));

    // A second object with its own name lets the test check that the error names the owner of the
    // failed routine.
    auto& other = f.world.CreateObject("Other").AddComponent<Host>();
    auto thrower = other.StartRoutine(Throws());
    auto ticker = f.host.StartRoutine(Forever(f.log, "tick"));
    for (int i = 0; i < 3; ++i) f.world.Step(kFrame);
    EXPECT_FALSE(thrower.IsRunning());
    EXPECT_TRUE(ticker.IsRunning());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Other"), std::string::npos);
    EXPECT_NE(errors[0].find("routine boom"), std::string::npos);
    engine::SetLogToStderr(true);
}

}  // namespace

/*
 * Feeds pointer events into a world frame by frame and checks which of the touched, hold and
 * released events InputController raises and what the MouseData passed with them holds. The
 * fixture subscribes to all three and appends each call to `raised`, so tests compare both order
 * and content, often clearing the list first to look at a single frame. Events take effect when
 * the world steps, so feeding two before one step puts them in the same frame. Later tests cover
 * pausing, time scale, records kept after their touch, secondary pointers, and creation with or
 * without an input module.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input_controller.h"
#include "core/time_manager.h"
#include "core_test_support.h"
#include "engine/input/input.h"

namespace AppCore::test {
namespace {

// One event as it was heard, with its own copy of the record, so later frames do not change the
// drag values in it.
struct Raised {
    std::string kind;  // "touched", "hold" or "released"
    MouseData data;
};

// A world with pointer input and an input controller whose events are recorded with their
// records.
class InputControllerTest : public testing::Test {
protected:
    // The input module has to exist before the controller, which without one only warns and stays
    // quiet. The step at the end gives each test a controller that has already run one idle frame.
    InputControllerTest() : input(world.AddModule<engine::Input>()) {
        controller = &world.CreateObject("InputController").AddComponent<InputController>();
        Record("touched", controller->OnMouseTouchedEvent());
        Record("hold", controller->OnMouseHoldEvent());
        Record("released", controller->OnMouseReleasedEvent());
        world.Step(kFrame);
    }

    void Record(std::string kind, engine::Event<MouseData>& event) {
        // `kind` is captured by value because the parameter is gone by the time the event is
        // raised.
        event.SubscribeKey(this, [this, kind](MouseData d) { raised.push_back({kind, d}); });
    }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const Raised& r : raised) out.push_back(r.kind);
        return out;
    }

    // Hands over an event without running a frame; Frame() adds the step. Use Feed for the earlier
    // events when several must fall into one frame.
    void Feed(engine::PointerEventKind kind, glm::vec2 position) { input.FeedPointer({kind, position}); }
    void Frame(engine::PointerEventKind kind, glm::vec2 position) {
        Feed(kind, position);
        world.Step(kFrame);
    }

    // Leaves out the touch times, which are stamped even on a default record, and Position(),
    // which follows the live pointer.
    static void ExpectDefault(const MouseData& d) {
        EXPECT_FALSE(d.IsTouching());
        EXPECT_FALSE(d.PrevMousePos().has_value());
        EXPECT_EQ(d.SummaryDragDistance(), 0);
        EXPECT_EQ(d.SummaryDragDelta(), glm::vec2(0));
        EXPECT_EQ(d.FrameDragDelta(), glm::vec2(0));
    }

    engine::World world;
    // Refers to a module owned by `world`, so it must stay declared after it: members are
    // initialized in declaration order.
    engine::Input& input;
    InputController* controller = nullptr;
    std::vector<Raised> raised;
};

TEST_F(InputControllerTest, HeldPressAdvancesTheRecordEveryFrame) {
    Frame(engine::PointerEventKind::Down, {100, 200});
    // The press frame raises both events. The touched one still carries the default record; the
    // hold that follows is the first to show the touch, with the press position as its previous
    // position and no drag.
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"touched", "hold"}));
    ExpectDefault(raised[0].data);
    const MouseData& first = raised[1].data;
    EXPECT_TRUE(first.IsTouching());
    EXPECT_EQ(first.FrameDragDelta(), glm::vec2(0));
    EXPECT_EQ(first.PrevMousePos(), glm::vec2(100, 200));
    // Copied out as a number because `first` points into `raised`, which the loop below clears.
    const float pressTime = first.TouchTimeUnscaled();
    EXPECT_FLOAT_EQ(pressTime, static_cast<float>(world.time().RealTime()));

    // A target position and what the hold record must say after moving there; the summary values
    // run on from one entry to the next.
    struct Move {
        glm::vec2 to;
        glm::vec2 frameDelta;
        glm::vec2 summaryDelta;
        float distance;
    };
    // From (100, 200) the first move adds (3, 4), length 5. Staying put adds nothing but still
    // raises a hold. Going back adds (-3, -4), so the summed delta is zero while the distance
    // grows to 10.
    for (const Move& m : {Move{{103, 204}, {3, 4}, {3, 4}, 5}, Move{{103, 204}, {0, 0}, {3, 4}, 5},
                          Move{{100, 200}, {-3, -4}, {0, 0}, 10}}) {
        raised.clear();
        Frame(engine::PointerEventKind::Move, m.to);
        ASSERT_EQ(Kinds(), std::vector<std::string>{"hold"});
        const MouseData& d = raised[0].data;
        EXPECT_EQ(d.FrameDragDelta(), m.frameDelta);
        EXPECT_EQ(d.SummaryDragDelta(), m.summaryDelta);
        EXPECT_FLOAT_EQ(d.SummaryDragDistance(), m.distance);
        EXPECT_EQ(d.PrevMousePos(), m.to);
        EXPECT_FLOAT_EQ(d.TouchTimeUnscaled(), pressTime) << "touch times stay those of the press";
    }
}

TEST_F(InputControllerTest, RightAndBackLeftCancelsTheDeltaButNotTheDistance) {
    Frame(engine::PointerEventKind::Down, {50, 50});
    Frame(engine::PointerEventKind::Move, {60, 50});
    Frame(engine::PointerEventKind::Move, {50, 50});
    const MouseData d = controller->MouseData();
    // Ten right and ten left: the delta is the sum of the steps and cancels out, the distance is
    // the sum of their lengths, 10 + 10 = 20.
    EXPECT_EQ(d.SummaryDragDelta(), glm::vec2(0));
    EXPECT_FLOAT_EQ(d.SummaryDragDistance(), 20);
}

TEST_F(InputControllerTest, ReleaseReportsTheLastHoldRecordThenResets) {
    Frame(engine::PointerEventKind::Down, {10, 10});
    Frame(engine::PointerEventKind::Move, {40, 50});
    raised.clear();
    Frame(engine::PointerEventKind::Up, {40, 50});

    ASSERT_EQ(Kinds(), std::vector<std::string>{"released"});
    const MouseData& last = raised[0].data;
    // The released event passes on the record of the last hold, so it still says touching. The
    // move from (10, 10) to (40, 50) gives the delta (30, 40), whose length is 50. The
    // controller's own record is already back to its default when the frame ends.
    EXPECT_TRUE(last.IsTouching());
    EXPECT_EQ(last.SummaryDragDelta(), glm::vec2(30, 40));
    EXPECT_FLOAT_EQ(last.SummaryDragDistance(), 50);
    ExpectDefault(controller->MouseData());

    // Between touches the durations count from the release.
    for (int i = 0; i < 6; ++i) world.Step(kFrame);
    EXPECT_NEAR(controller->MouseData().TouchDurationUnscaled(), 6 * kFrame, 1e-4);
    raised.clear();
    world.Step(kFrame);
    EXPECT_TRUE(raised.empty()) << "nothing is raised while idle";
}

TEST_F(InputControllerTest, TapWithinOneFrameGivesTouchedAndReleasedWithDefaultRecords) {
    // Press and lift reach the controller in one step. No hold comes in between to advance the
    // record, so the released event has only default values to report.
    Feed(engine::PointerEventKind::Down, {70, 80});
    Frame(engine::PointerEventKind::Up, {70, 80});
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"touched", "released"}));
    ExpectDefault(raised[0].data);
    ExpectDefault(raised[1].data);
}

TEST_F(InputControllerTest, WhilePausedTheGameHearsNothingAndAPausedTouchStaysIgnoredUntilLifted) {
    auto& time = world.CreateObject("TimeManager").AddComponent<TimeManager>();
    Frame(engine::PointerEventKind::Down, {10, 10});
    raised.clear();

    // A stroke in progress ends when the pause begins; moves and a release in the pause say
    // nothing, nor does a new press there.
    time.SetIsPaused(true);
    Frame(engine::PointerEventKind::Move, {30, 10});
    // The move would have been a hold; under the pause it becomes the release that closes the
    // stroke. The real lift in the next frame is therefore silent, and listeners hear one release
    // per touch.
    EXPECT_EQ(Kinds(), std::vector<std::string>{"released"});
    raised.clear();
    Frame(engine::PointerEventKind::Up, {30, 10});
    Frame(engine::PointerEventKind::Down, {50, 50});
    Frame(engine::PointerEventKind::Move, {60, 50});
    EXPECT_TRUE(raised.empty());

    // The finger pressed in the pause (say on the resume button) is still ignored after it.
    time.SetIsPaused(false);
    Frame(engine::PointerEventKind::Move, {70, 50});
    // Even the lift after the pause raises nothing, because its press was never announced. It does
    // end the ignoring, so the press below counts.
    Frame(engine::PointerEventKind::Up, {70, 50});
    EXPECT_TRUE(raised.empty());
    Frame(engine::PointerEventKind::Down, {80, 80});
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"touched", "hold"})) << "the next press is a new touch";
}

TEST_F(InputControllerTest, ScaledDurationRunsAtTheTimeScale) {
    for (float scale : {0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        // Set before the press, so the whole touch runs at one scale. At 0.5 ten frames last five
        // on the scaled clock, at 0 none, while the unscaled duration is ten frames both times.
        world.time().SetTimeScale(scale);
        Frame(engine::PointerEventKind::Down, {0, 0});
        for (int i = 0; i < 10; ++i) world.Step(kFrame);
        const MouseData d = controller->MouseData();
        EXPECT_NEAR(d.TouchDurationUnscaled(), 10 * kFrame, 1e-4);
        EXPECT_NEAR(d.TouchDurationScaled(), scale * 10 * kFrame, 1e-4);
        // Lifts the pointer so that the next scale starts with a fresh press and new touch times.
        Frame(engine::PointerEventKind::Up, {0, 0});
    }
}

TEST_F(InputControllerTest, KeptRecordKeepsItsDragsButReadsTheLivePointer) {
    Frame(engine::PointerEventKind::Down, {0, 0});
    Frame(engine::PointerEventKind::Move, {20, 0});
    Frame(engine::PointerEventKind::Up, {20, 0});
    // The record of the release: it holds the drag of the first stroke, (20, 0), and its last
    // position.
    const MouseData kept = raised.back().data;

    Frame(engine::PointerEventKind::Down, {300, 400});
    Frame(engine::PointerEventKind::Move, {330, 440});
    // Position() is not stored in the record but asked for at the time of the call, so the old
    // record answers with the second stroke's pointer. Code that needs the place of a past touch
    // has to use PrevMousePos().
    EXPECT_EQ(kept.Position(), glm::vec2(330, 440));
    EXPECT_EQ(kept.SummaryDragDelta(), glm::vec2(20, 0));
    EXPECT_EQ(kept.PrevMousePos(), glm::vec2(20, 0));
    // A copy taken from the controller does not follow later frames either.
    const MouseData snapshot = controller->MouseData();
    Frame(engine::PointerEventKind::Move, {340, 440});
    // The snapshot stays at (330, 440) - (300, 400) = (30, 40), while the controller moves on to
    // (40, 40).
    EXPECT_EQ(snapshot.SummaryDragDelta(), glm::vec2(30, 40));
    EXPECT_EQ(controller->MouseData().SummaryDragDelta(), glm::vec2(40, 40));
}

TEST_F(InputControllerTest, OnlyThePrimaryPointerCounts) {
    EXPECT_FALSE(input.MultiTouchEnabled());
    Frame(engine::PointerEventKind::Down, {10, 10});
    // The trailing 1 marks a second pointer; the events sent through Feed() leave that field at
    // its default.
    input.FeedPointer({engine::PointerEventKind::Down, {500, 500}, 1});
    input.FeedPointer({engine::PointerEventKind::Move, {600, 600}, 1});
    world.Step(kFrame);
    EXPECT_EQ(raised.back().data.FrameDragDelta(), glm::vec2(0));
    EXPECT_EQ(raised.back().data.Position(), glm::vec2(10, 10));
}

TEST(InputControllerCreation, SwitchesMultiTouchOffAndLaterCopiesRemoveThemselves) {
    engine::World world;
    auto& input = world.AddModule<engine::Input>();
    // Switched on first, so that finding it off afterwards can only be the controller's doing.
    input.SetMultiTouchEnabled(true);
    auto& first = world.CreateObject("InputController").AddComponent<InputController>();
    EXPECT_FALSE(input.MultiTouchEnabled());
    EXPECT_EQ(InputController::Instance(), &first);

    auto& second = world.CreateObject("InputController (2)");
    second.AddComponent<InputController>();
    // Unlike the data manager's copy, checked without a step: the object is marked as destroyed as
    // soon as the component has been added.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(InputController::Instance(), &first);
}

TEST(InputControllerCreation, WithoutPointerInputItWarnsAndStaysQuiet) {
    LogRecorder log;
    engine::World world;
    auto& controller = world.CreateObject("InputController").AddComponent<InputController>();
    int raisedCount = 0;
    controller.OnMouseTouchedEvent().SubscribeKey(&raisedCount, [&](MouseData) { ++raisedCount; });
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    // One warning over three frames: it must not be repeated on each update.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_EQ(raisedCount, 0);
    EXPECT_EQ(controller.MouseData().Position(), glm::vec2(0));
}

TEST(MouseDataDefaults, StampedWithTheGivenOrCurrentTimes) {
    engine::World world;
    // At half speed the scaled and the real clock drift apart, so a record that swapped the two
    // would fail the checks below.
    world.time().SetTimeScale(0.5f);
    for (int i = 0; i < 4; ++i) world.Step(kFrame);
    const MouseData now = MouseData::GetDefaultFromUpdate();
    EXPECT_FLOAT_EQ(now.TouchTimeScaled(), static_cast<float>(world.time().ScaledTime()));
    EXPECT_FLOAT_EQ(now.TouchTimeUnscaled(), static_cast<float>(world.time().RealTime()));

    // The scaled time comes first, the unscaled one second.
    const MouseData given = MouseData::GetDefault(1.5f, 2.5f);
    EXPECT_FALSE(given.IsTouching());
    EXPECT_FLOAT_EQ(given.TouchTimeScaled(), 1.5f);
    EXPECT_FLOAT_EQ(given.TouchTimeUnscaled(), 2.5f);
}

}  // namespace
}  // namespace AppCore::test

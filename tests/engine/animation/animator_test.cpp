/*
 * Steps a world in fixed frames of 0.05 s and checks what an animator with the sample controller
 * does: which state it is in, how far its clip has played, how it fades and which pose results.
 * Each test gets a fresh world and an animator that starts in Idle. Tests set parameters first and
 * then step, because transitions are taken during a step. The step that enters a state leaves its
 * time at 0, so playback is counted from the step after it.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "tests/engine/animation/sample_assets.h"

namespace {

using engine::Joint;

constexpr float kFrame = 0.05f;  // a round frame length keeps clip times exact enough to count frames

// For a rotation by angle a about X alone, x is sin(a/2) and w is cos(a/2), so twice their atan2
// gives a back. At 90°, x and w are equal, atan2 gives 45° and the result is 90. A turn about
// another axis would make the number meaningless.
double DegreesAboutX(const glm::quat& q) {
    return glm::degrees(2.0 * std::atan2(static_cast<double>(q.x), static_cast<double>(q.w)));
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogToStderr(false);
        // The world owns the component; the fixture keeps a plain pointer to it, valid while the
        // object exists.
        animator_ = &world_.CreateObject("Ninja").AddComponent<engine::Animator>();
        animator_->SetController(animation_test::SampleControllerRef());
    }
    // Runs even after a failed ASSERT in the test body, so logging is switched back on for the
    // tests that follow.
    void TearDown() override { engine::SetLogToStderr(true); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Step(kFrame);
    }

    engine::World world_;
    engine::Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, TriggerEntersAttackAndIsConsumed) {
    ASSERT_EQ(animator_->CurrentStateName(), "Idle");
    animator_->SetTrigger("Attack");
    Frames(1);
    EXPECT_EQ(animator_->CurrentStateName(), "Attack");
    // Had the trigger stayed set, Idle would go straight back to Attack.
    animator_->Play("Idle");
    Frames(1);
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");

    // Both calls fall between two steps, so no step ever sees the trigger set.
    animator_->SetTrigger("Attack");
    animator_->ResetTrigger("Attack");
    Frames(1);
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeFadesBackToIdleAfterTheClipLength) {
    animator_->SetTrigger("Attack");
    Frames(1);
    ASSERT_EQ(animator_->CurrentStateName(), "Attack");
    // 0.5 s / 0.05 s is 10 frames. Rounding guards against a float quotient just below 10, which a
    // plain cast would cut to 9.
    const int attackFrames = static_cast<int>(std::lround(animator_->GetClipLength("Attack") / kFrame));
    // Nine frames after entry the clip stands at 0.45 of 0.5 s, normalized 0.9, so the exit time
    // is not reached yet.
    Frames(attackFrames - 1);
    EXPECT_EQ(animator_->CurrentStateName(), "Attack");
    EXPECT_FALSE(animator_->IsInTransition());

    Frames(1);  // normalized time reaches 1: the 0.1 s fade to Idle starts
    EXPECT_TRUE(animator_->IsInTransition());
    EXPECT_EQ(animator_->NextStateName(), "Idle");

    // Halfway through the fade: the arm is halfway between Attack's end (rest) and Idle at 0.05 s (9°).
    Frames(1);
    EXPECT_NEAR(DegreesAboutX(animator_->CurrentPose()[Joint::UpperArmR]), 4.5, 0.01);

    // The second frame of 0.05 s completes the 0.1 s fade, and Idle becomes the current state.
    Frames(1);
    EXPECT_FALSE(animator_->IsInTransition());
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
    EXPECT_EQ(animator_->NextStateName(), "");
}

TEST_F(AnimatorTest, BoolConditionsSwitchBothWays) {
    animator_->SetBool("Running", true);
    EXPECT_TRUE(animator_->GetBool("Running"));
    Frames(1);
    EXPECT_EQ(animator_->CurrentStateName(), "Run");
    Frames(5);  // 0.25 s at the state's double speed: half of the 1 s clip
    EXPECT_NEAR(animator_->NormalizedTime(), 0.5f, 1e-4);
    // The pose follows the clip at that time: Idle's arm at 0.5 s.
    EXPECT_NEAR(DegreesAboutX(animator_->CurrentPose()[Joint::UpperArmR]), 90, 0.01);

    animator_->SetBool("Running", false);
    // One step is enough although the clip is only half played: this way back does not wait for an
    // exit time.
    Frames(1);
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

// The second field follows from the first: while the condition holds, a state that may enter
// itself is entered again every frame.
struct AnyStateCase {
    bool canTransitionToSelf;
    bool restartsEachFrame;
};

class AnyStateTransition : public AnimatorTest, public ::testing::WithParamInterface<AnyStateCase> {};

TEST_P(AnyStateTransition, IntConditionEntersFromAnyStateAndReentersOnlyWhenAllowed) {
    nlohmann::json json = animation_test::kController;
    // Only the local copy of the controller is changed, and only its transitions into Hold, so the
    // other tests keep the sample as it is.
    for (auto& t : json["transitions"]) {
        if (t["to"] == "Hold") t["canTransitionToSelf"] = GetParam().canTransitionToSelf;
    }
    animator_->SetController(animation_test::SampleControllerRef(json));
    // Leaving from Attack rather than the starting state shows that the transition is not tied to
    // Idle.
    animator_->Play("Attack");
    EXPECT_EQ(animator_->GetInteger("Weapon"), 1);  // the default

    animator_->SetInteger("Weapon", 2);
    Frames(1);
    EXPECT_EQ(animator_->CurrentStateName(), "Hold");
    Frames(4);
    EXPECT_EQ(animator_->CurrentStateName(), "Hold");
    // With re-entry each frame puts the time back to 0; without it four frames add up to 0.2.
    if (GetParam().restartsEachFrame) {
        EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0);
    } else {
        EXPECT_NEAR(animator_->NormalizedTime(), 4 * kFrame, 1e-4);
    }

    animator_->SetInteger("Weapon", 3);
    Frames(1);
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

INSTANTIATE_TEST_SUITE_P(Self, AnyStateTransition,
                         ::testing::Values(AnyStateCase{false, false}, AnyStateCase{true, true}));

// Run plays the Idle clip as well, yet Clips() lists that clip once: the list is of clips, not of
// states.
TEST_F(AnimatorTest, ClipLengthsByName) {
    EXPECT_FLOAT_EQ(animator_->GetClipLength("Idle"), 1.0f);
    EXPECT_FLOAT_EQ(animator_->GetClipLength("Attack"), 0.5f);
    std::vector<std::string> names;
    for (const engine::AnimationClip* clip : animator_->Clips()) names.push_back(clip->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Attack"}));
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndAreIgnored) {
    std::vector<std::string> warnings;
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    animator_->SetTrigger("Jump");
    animator_->SetTrigger("Jump");
    EXPECT_EQ(animator_->GetInteger("Jump"), 0);
    // Three calls used the unknown name, two setters and a getter, and only the first of them
    // warned.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Ninja'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("unknown parameter 'Jump'"), std::string::npos) << warnings[0];

    animator_->SetInteger("Running", 1);  // wrong type
    EXPECT_FALSE(animator_->GetBool("Running"));
    EXPECT_FLOAT_EQ(animator_->GetClipLength("Slide"), 0);
    animator_->Play("Slide");
    // The one warning for Jump plus three more: the wrong type, Slide as a clip and Slide as a
    // state. The same name is reported separately for each of the last two.
    EXPECT_EQ(warnings.size(), 4u);
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 1.5f);
}

// Idle's clip is 1 s long, so the expected normalized time equals the seconds played.
struct ClockCase {
    bool unscaledTime;
    float expectedNormalizedTime;
};

class AnimatorClock : public AnimatorTest, public ::testing::WithParamInterface<ClockCase> {};

// Two frames are 0.1 s. At speed 2 the unscaled clock gives 0.2; the scaled one is slowed to a
// tenth first and gives 0.02.
TEST_P(AnimatorClock, FollowsItsClockTimesSpeed) {
    animator_->SetUnscaledTime(GetParam().unscaledTime);
    animator_->SetSpeed(2);
    world_.time().SetTimeScale(0.1f);
    Frames(2);
    EXPECT_NEAR(animator_->NormalizedTime(), GetParam().expectedNormalizedTime, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Clocks, AnimatorClock,
                         ::testing::Values(ClockCase{false, 2 * kFrame * 0.1f * 2},
                                           ClockCase{true, 2 * kFrame * 2}));

TEST_F(AnimatorTest, ClipEventsFireOnceWhenPlaybackPassesThem) {
    std::vector<std::string> events;
    animator_->OnClipEvent.SubscribeKey(this, [&](const std::string& name) { events.push_back(name); });
    animator_->SetTrigger("Attack");
    // One frame enters Attack, ten play it and two fade, which leaves seven in Idle in which a
    // repeated event would show up.
    Frames(20);  // the whole attack, the fade and more Idle
    EXPECT_EQ(events, std::vector<std::string>{"Hit"});
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsState) {
    animator_->SetEnabled(false);
    Frames(3);
    EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0);
    animator_->SetEnabled(true);
    Frames(3);
    // Three frames, not six: the time spent disabled is not caught up afterwards.
    EXPECT_NEAR(animator_->NormalizedTime(), 3 * kFrame, 1e-5);
}

TEST_F(AnimatorTest, JointMatricesFollowThePoseWhateverOrderTheyAreAskedIn) {
    animator_->SetTrigger("Attack");
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        // The reference is worked out afresh from each frame's pose, so a joint matrix kept from
        // the frame before would differ while the arm moves. The comparison is exact, so both ways
        // must give the same floats.
        const auto expected = engine::JointMatrices(animator_->CurrentPose());
        // The last joint first, so its parents are worked out on the way.
        for (int i = engine::kJointCount; i-- > 0;) {
            EXPECT_EQ(animator_->JointMatrix(static_cast<Joint>(i)), expected[i])
                << "frame " << frame << " joint " << i;
        }
    }
}

}  // namespace

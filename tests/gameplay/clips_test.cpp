// The animation clips of the player, the enemies and the hostage (assets/Animations, written by
// tools/make_clips.py): every one loads and keeps the figure sound, loops join up, and the
// moments the game relies on line up with the animation — the blow of each attack with the cut,
// the shuriken's release with the throw.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "gameplay/game_time.h"
#include "tests/gameplay/foes_fixture.h"

namespace Game::test {
namespace {

// Degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2 * std::acos(d));
}

// Largest angle any joint is turned between two poses, in degrees.
float PoseDistance(const engine::Pose& a, const engine::Pose& b) {
    float most = 0;
    for (int i = 0; i < engine::kJointCount; ++i)
        most = std::max(most, AngleBetween(a.rotations[i], b.rotations[i]));
    return most;
}

struct ClipUse {
    const engine::AnimationClip* clip;
    bool loops;          // as the state that plays it says
    bool holdsTheSword;  // the player's clips: the blade in the right hand must clear the floor
};

// The clips of the player's, the enemy's and the hostage's controllers.
std::vector<ClipUse> ControllerClips(std::vector<std::shared_ptr<const engine::AnimatorController>>& keep) {
    std::vector<ClipUse> uses;
    for (const char* path : {"Animations/Player", "Animations/Enemy", "Animations/Hostage"}) {
        std::string error;
        auto controller = engine::Resources::LoadAsset<engine::AnimatorController>(path, &error).Shared();
        EXPECT_TRUE(controller) << error;
        if (!controller) continue;
        keep.push_back(controller);
        for (const engine::AnimatorState& state : controller->states) {
            const bool seen = std::any_of(uses.begin(), uses.end(),
                                          [&](const ClipUse& u) { return u.clip == state.clip.get(); });
            if (!seen)
                uses.push_back({state.clip.get(), state.loop, std::string(path) == "Animations/Player"});
        }
    }
    return uses;
}

// The clips as the game loads them, with the player of its template for the sword it holds.
class ClipsTest : public FoesTest {};

TEST_F(ClipsTest, EveryClipMovesKeepsItsJointsBendingTheRightWayAndStaysAboveTheFloor) {
    // The tip of the player's blade in the frame of the weapon attachment, which the sword follows.
    const engine::Object* blade = player->FindChild("Blade");
    ASSERT_TRUE(blade);
    const glm::vec3 bladeTip =
        blade->transform().LocalPosition() + glm::vec3(0, 0, blade->transform().LocalScale().z / 2);
    std::vector<std::shared_ptr<const engine::AnimatorController>> keep;
    const std::vector<ClipUse> uses = ControllerClips(keep);
    ASSERT_EQ(uses.size(), 23u) << "every state of the three controllers has its own clip";
    // A knee bends the shin back, an elbow the forearm forward: a few degrees the other way at
    // most (their bones point down, -y, in their parent's frame at rest).
    const float kStraight = std::sin(glm::radians(4.0f));
    // Pieces are drawn `radius` around their bone; a little sinking into the ground is not seen.
    constexpr float kSink = 0.03f;

    for (const ClipUse& use : uses) {
        const engine::AnimationClip& clip = *use.clip;
        SCOPED_TRACE(clip.name + (use.holdsTheSword ? " (player)" : ""));
        // The worst moment of each kind over the clip: its value, where and when.
        struct Worst {
            float value = 1e9f;
            std::string what;
            float time = 0;
            void Take(float v, std::string_view w, float t) {
                if (v < value) *this = {v, std::string(w), t};
            }
        } lowest, blade, knee, elbow;
        const engine::Pose start = clip.Sample(0);
        float farthest = 0;
        const int samples = static_cast<int>(clip.length * 60) + 1;
        for (int s = 0; s <= samples; ++s) {
            const float t = clip.length * static_cast<float>(s) / static_cast<float>(samples);
            const engine::Pose pose = clip.Sample(t);
            farthest = std::max(farthest, PoseDistance(start, pose));
            for (engine::Joint shin : {engine::Joint::ShinL, engine::Joint::ShinR})
                knee.Take(-(pose[shin] * glm::vec3(0, -1, 0)).z, engine::JointName(shin), t);
            for (engine::Joint forearm : {engine::Joint::ForearmL, engine::Joint::ForearmR})
                elbow.Take((pose[forearm] * glm::vec3(0, -1, 0)).z, engine::JointName(forearm), t);
            const auto joints = engine::JointMatrices(pose);
            for (int j = 0; j < engine::kJointCount; ++j) {
                const engine::JointInfo& info = engine::JointLayout(static_cast<engine::Joint>(j));
                const glm::vec3 from(joints[j][3]);
                const glm::vec3 to(joints[j] * glm::vec4(info.axis * info.length, 1));
                lowest.Take(std::min(from.y, to.y) - info.radius, info.name, t);
            }
            const glm::vec3 tip(joints[static_cast<int>(engine::Joint::Weapon)] * glm::vec4(bladeTip, 1));
            blade.Take(tip.y, "blade", t);
        }
        EXPECT_GE(farthest, 6.0f) << "the clip hardly moves";
        EXPECT_GE(knee.value, -kStraight) << knee.what << " bends backwards at " << knee.time << " s";
        EXPECT_GE(elbow.value, -kStraight) << elbow.what << " bends backwards at " << elbow.time << " s";
        EXPECT_GE(lowest.value, -kSink) << lowest.what << " below the floor at " << lowest.time << " s";
        if (use.holdsTheSword) {
            EXPECT_GE(blade.value, -kSink) << "the blade's tip below the floor at " << blade.time << " s";
        }
        if (use.loops) {
            EXPECT_LT(PoseDistance(start, clip.Sample(clip.length)), 0.5f) << "the loop jumps";
            EXPECT_LT(glm::length(start.hipsOffset - clip.Sample(clip.length).hipsOffset), 1e-3f);
        }
    }
}

class ClipTimingTest : public FoesTest {
protected:
    struct Frame {
        bool hit = false;   // the player's animator passed a "Hit" event
        bool cut = false;   // the enemy's intact model is gone
        std::string state;  // the player's state, or the one it fades to
        engine::Pose pose;  // the player's pose
    };

    /// Runs the player into a selected enemy of `type` and records every frame until the cut
    /// and a little after.
    std::vector<Frame> Attack(AttackType type, float x) {
        Enemy& enemy = SpawnEnemy({x, 0, 0});
        enemy.SetAttackType(type);
        enemy.EnemySelected();
        engine::Animator& animator = *playerController->PlayerAnimator();
        bool hit = false;
        animator.OnClipEvent.SubscribeKey(this, [&](const std::string& name) { hit = hit || name == "Hit"; });
        MovePlayer(enemy.transform().Position() + glm::vec3(-0.3f, 0, 0));
        std::vector<Frame> frames;
        int afterCut = 0;
        for (int i = 0; i < 150 && afterCut < 10; ++i) {
            Step();
            // Frames are counted on the game's clock: the hit-stop's frames, in which it stands
            // still, are not recorded (a blow then lands with the frame that ends the stop).
            if (world.time().DeltaTime() == 0) continue;
            const std::string& next = animator.NextStateName();
            frames.push_back({hit, !enemy._mainModel->ActiveSelf(),
                              next.empty() ? animator.CurrentStateName() : next, animator.CurrentPose()});
            hit = false;
            if (frames.back().cut) ++afterCut;
        }
        animator.OnClipEvent.UnsubscribeKey(this);
        MovePlayer(kPlayerStart);
        Step();
        return frames;
    }
};

// The blow of each attack lands on the frame the enemy falls in two; when the cut comes after
// the attack's clip has ended, the blow ends the clip and the figure holds it until the cut.
TEST_F(ClipTimingTest, EachAttackStrikesWhenTheEnemyIsCut) {
    const AttackType types[] = {AttackType::ComboAttackFirst,  AttackType::ComboAttackSecond,
                                AttackType::ComboAttackThird,  AttackType::AttackFromTop,
                                AttackType::SingleAttackFirst, AttackType::SingleAttackSecond,
                                AttackType::SingleAttackThird};
    float x = 0;
    for (AttackType type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        const std::vector<Frame> frames = Attack(type, x);
        x += 10;
        const auto find = [&](auto&& holds) {
            return static_cast<int>(std::find_if(frames.begin(), frames.end(), holds) - frames.begin());
        };
        const int start = find([](const Frame& f) { return f.state.rfind("Attack_", 0) == 0; });
        const int hit = find([](const Frame& f) { return f.hit; });
        const int cut = find([](const Frame& f) { return f.cut; });
        ASSERT_LT(start, static_cast<int>(frames.size())) << "no attack played";
        ASSERT_LT(cut, static_cast<int>(frames.size())) << "no cut";
        ASSERT_LT(hit, static_cast<int>(frames.size()))
            << "no blow in " << frames[start].state << ", cut at " << cut - start;
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return f.hit; }), 1);

        const float length = playerController->_attackClips[static_cast<size_t>(type)]->length;
        const int clipEnd = start + static_cast<int>(std::lround(length / kFrame));
        if (cut <= clipEnd + 1) {
            EXPECT_NEAR(hit, cut, 1) << "blow at frame " << hit - start << ", cut at " << cut - start;
        } else {
            EXPECT_NEAR(hit, clipEnd, 1) << "the blow ends the clip";
            int still = hit;
            while (still < cut && frames[still].state == frames[start].state &&
                   PoseDistance(frames[hit].pose, frames[still].pose) < 0.5f)
                ++still;
            EXPECT_EQ(still, cut) << "the figure moves " << still - hit << " frames after the blow, in "
                                  << frames[still].state;
        }
    }
}

// In slow motion the enemy aims, and half a second of real time later the zone has it throw
// (SlowMotionMode): the throw shows from that very frame, the hand where the shuriken starts.
TEST_F(ClipTimingTest, TheThrowReleasesTheShurikenWhereItStartsTheFrameItIsThrown) {
    Enemy& enemy = SpawnEnemy();
    engine::Animator& animator = *enemy._mainModel->GetComponent<engine::Animator>();
    SetGameTimescale(0.1f);
    enemy.ActiveShuriken(true);
    enemy.EnemyTracking();
    Step(test_support::FramesIn(0.5f));
    EXPECT_EQ(animator.CurrentStateName(), "Aim");
    EXPECT_FALSE(animator.IsInTransition()) << "still drawing the arm back when the throw comes";

    enemy.OpenFire();
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Throw");
    EXPECT_FALSE(animator.IsInTransition());
    const engine::AnimationClip* throwClip = animator.Controller()->FindClip("Throw");
    ASSERT_TRUE(throwClip);
    ASSERT_EQ(throwClip->events.size(), 1u);
    EXPECT_EQ(throwClip->events[0].name, "Release");
    EXPECT_NEAR(animator.NormalizedTime() * throwClip->length, throwClip->events[0].time, 0.01f);

    const glm::vec3 hand(enemy._mainModel->transform().LocalToWorld() *
                         animator.JointMatrix(engine::Joint::HandR)[3]);
    EXPECT_LT(glm::distance(hand, enemy._bulletPoint->transform().Position()), 0.12f);
    SetGameTimescale(1);
}

}  // namespace
}  // namespace Game::test

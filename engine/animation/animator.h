#pragma once
// The Animator component: runs an AnimatorController on its object and produces the Pose the
// front end draws.
//
// Update. Animators advance in the AnimationModule's after-update pass (frame phase 7, after
// every Update, routine and LateUpdate, before drawing), in the order they were enabled. So a
// trigger set anywhere in game code during a frame is seen in that same frame, and
// CurrentPose() is final when the front end draws. The first Animator to start adds an
// AnimationModule to its world if there is none; add one yourself to choose its place among the
// modules.
//
// Each pass, an enabled animator:
//   1. advances by the frame's delta time (scaled, or real in unscaled mode) × speed: the
//      current state plays at its own speed; during a cross-fade both states play and the
//      fade progresses, ending in the target state once its duration has passed;
//   2. when no cross-fade is running, checks the any-state transitions, then the current
//      state's, in file order; the first whose conditions all hold (and exit time is met) fires
//      and consumes the triggers its conditions name. A zero-length transition switches at
//      once, a longer one starts a cross-fade; the target state starts from its beginning;
//   3. samples the pose (blended during a cross-fade);
//   4. raises OnClipEvent for each clip event that playback passed this frame.
// Triggers set during a cross-fade stay set until a transition uses them (or ResetTrigger).
//
// Set-up fields (asset JSON):
//   "controller"    resource path of the controller, e.g. "Animations/Player" for the file
//                   Animations/Player.controller.json (see controller.h)
//   "speed"         playback multiplier, >= 0, default 1
//   "unscaledTime"  advance on real time instead of the scaled game clock, default false
// The controller starts when the component wakes, or earlier if another component sets a
// parameter first. RegisterAnimationComponents must have run for the field to load.
//
// Unknown parameter, state or clip names are logged as a warning once per name and animator,
// and otherwise ignored (getters answer false / 0).

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/controller.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/resources.h"
#include "engine/event/event.h"
#include "engine/object/world.h"

namespace engine {

class Animator : public Component {
public:
    ~Animator() override;

    static void Describe(FieldTable<Animator>& t);

    /// Runs `controller` from its default state with every parameter at its default; an empty
    /// reference stops animating (the pose goes to rest). A controller made in code and put in
    /// the cache with Resources::AddAsset has a path, so Instantiate copies it along.
    void SetController(AssetRef<AnimatorController> controller);
    const AssetRef<AnimatorController>& ControllerAsset() const { return controllerAsset_; }
    const AnimatorController* Controller() const { return controller_.get(); }

    /// Playback multiplier (0 freezes the animator; negative values clamp to 0).
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    /// True: advance on real time, so animation goes on while the game clock is slowed or paused.
    bool UnscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // --- parameters -------------------------------------------------------------------------

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // --- state ------------------------------------------------------------------------------

    /// Name of the current state (the source while cross-fading); "" without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    /// Time in the current state in clip lengths, counting loops (2.5 = halfway through the third loop).
    float NormalizedTime() const;
    bool IsInTransition() const { return fading_; }
    /// Target of the running cross-fade; "" when none runs.
    const std::string& NextStateName() const;
    /// Jumps to a state now, from its beginning, cancelling any cross-fade.
    void Play(std::string_view stateName);

    /// Length in seconds of the controller's clip with this name (the clip's own "name"); 0 and
    /// a warning when there is none.
    float GetClipLength(std::string_view clipName) const;
    /// The distinct clips of the controller's states (empty without a controller).
    std::vector<const AnimationClip*> Clips() const;

    /// The sampled pose, updated in each animation pass (rest pose without a controller).
    const Pose& CurrentPose() const { return pose_; }
    /// Object-space matrix of one joint of CurrentPose() (as JointMatrices gives it), worked
    /// out when first asked for after each pose update, with those of the joints above it.
    const glm::mat4& JointMatrix(Joint joint) const;

    /// Raised with a clip event's name when playback passes it (after the pose is updated).
    Event<const std::string&> OnClipEvent;

    /// Advances by `seconds` of animator time before the speed multiplier (the AnimationModule
    /// passes the frame's delta time); see the steps at the top.
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        double time = 0;          // seconds into the clip, counting loops
        double previousTime = 0;  // time before the last advance
    };

    // Value slots are indexed like the controller's parameters.
    struct Value {
        bool b = false;
        int i = 0;
        float f = 0;
    };

    void Prepare();
    void Restart();
    int Parameter(std::string_view name, ParameterType type) const;
    void WarnOnce(const std::string& key, std::string_view message) const;
    void Enter(Playback& playback, int state) const;
    void Step(Playback& playback, double seconds, std::vector<std::string>& events) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, const Playback& playback) const;
    bool TryTransition();
    void StartTransition(const AnimatorTransition& t);
    Pose SampleState(const Playback& playback) const;
    void UpdatePose();

    AssetRef<AnimatorController> controllerAsset_;
    float speed_ = 1;
    bool unscaledTime_ = false;

    std::shared_ptr<const AnimatorController> controller_;  // the one running: controllerAsset_ once prepared
    std::vector<Value> values_;
    Playback current_;
    Playback next_;
    bool fading_ = false;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    Pose pose_;
    mutable std::array<glm::mat4, kJointCount> jointMatrices_;
    mutable std::uint32_t jointMatricesKnown_ = 0;  // bit i: jointMatrices_[i] is of pose_
    mutable std::set<std::string> warned_;
};

/// Advances every enabled Animator of its world once per frame, in AfterUpdate.
class AnimationModule : public Module {
public:
    void AfterUpdate(World& world) override;
};

/// Registers the Animator component and the clip and controller asset loaders.
void RegisterAnimationComponents();

}  // namespace engine

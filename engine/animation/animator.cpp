/*
 * Plays animation clips through a state machine and produces a pose for each enabled animator.
 * Once per update the module advances a snapshot of its world's animators: each one moves its
 * playback time, collects the clip events passed, finishes or starts a transition, samples the
 * pose and then raises the events. Parameters set by game code wait in values_ until a transition
 * tests them. Controller, parameter values and playback belong together, so a change of controller
 * resets them all through Restart.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"

namespace engine {

namespace {

// Enabled animators of every world, in the order they were enabled.
std::vector<Animator*>& EnabledAnimators() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised. The pointers are raw, so an animator must leave the list before its memory
    // goes.
    static std::vector<Animator*> list;
    return list;
}

void Unlist(Animator* animator) {
    auto& list = EnabledAnimators();
    // Does nothing when the animator is not listed, so both OnDisable and the destructor can call
    // it.
    list.erase(std::remove(list.begin(), list.end(), animator), list.end());
}

// Number of points exitTime + k (k = 0, 1, ...) at or before normalized time `x`.
double PassedPoints(double x, double exitTime) {
    // With exitTime 0.8 and x 2.3 the points 0.8 and 1.8 have passed: floor(1.5) + 1 = 2.
    return x >= exitTime ? std::floor(x - exitTime) + 1 : 0;
}

ClipSource ClipsFromResources() {
    return [](const std::string& path, std::string& error) {
        std::string canonical;
        // The non-logging form: a broken clip is reported once, inside the controller's error.
        return std::static_pointer_cast<const AnimationClip>(
            detail::LoadErasedAsset(std::type_index(typeid(AnimationClip)), path, canonical, error));
    };
}

// Most loops of one clip whose events are reported in a single advance; a longer step (a
// hitch, a huge time scale) reports the last ones only rather than flooding handlers.
constexpr double kMaxEventLoops = 8;

// The name getters return references, so the empty result needs an object that outlives the call.
const std::string kNoState;

}  // namespace

Animator::~Animator() {
    Unlist(this);
}

void Animator::Describe(FieldTable<Animator>& t) {
    t.Field("controller", &Animator::controllerAsset_)
        .Field("speed", &Animator::speed_)
        .Field("unscaledTime", &Animator::unscaledTime_);
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
    controllerAsset_ = std::move(controller);
    Restart();
}

// The asset loader sets the controller field without telling the component; whatever runs
// first (Awake, a setter called from another component's Awake, the animation pass) starts it.
void Animator::Prepare() {
    // Compares the controller objects themselves, so this is cheap to repeat and restarts playback
    // just when the field refers to another controller than the one in use.
    if (controllerAsset_.Shared() != controller_) Restart();
}

void Animator::Restart() {
    controller_ = controllerAsset_.Shared();
    values_.clear();
    fading_ = false;
    current_ = Playback{};
    next_ = Playback{};
    if (controller_) {
        // values_ runs parallel to the controller's parameters: an index found by name, or stored
        // in a condition, is used directly on both.
        for (const AnimatorParameter& p : controller_->parameters)
            values_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
        Enter(current_, controller_->defaultState);
    }
    UpdatePose();
}

// --- parameters -----------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, std::string_view message) const {
    // The insert fails for a key already present, so a mistake repeated every frame is logged a
    // single time per animator.
    if (!warned_.insert(key).second) return;
    LogWarning("Animator on '{}': {}", ObjectName(), message);
}

// Resolves a name to its index in values_, or returns -1 after a warning when there is no
// controller, the name is unknown or the type differs. Callers must test for i >= 0 before
// indexing.
int Animator::Parameter(std::string_view name, ParameterType type) const {
    if (!controller_) {
        WarnOnce("no controller", fmt::format("no controller; parameter '{}' ignored", name));
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        WarnOnce(fmt::format("parameter {}", name),
                 fmt::format("unknown parameter '{}' in '{}' (ignored)", name, controller_->path));
        return -1;
    }
    const ParameterType actual = controller_->parameters[index].type;
    if (actual != type) {
        WarnOnce(fmt::format("parameter {} as {}", name, ParameterTypeName(type)),
                 fmt::format("parameter '{}' is a {}, not a {} (ignored)", name, ParameterTypeName(actual),
                             ParameterTypeName(type)));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    Prepare();
    // The trigger stays set until a transition that has it as a condition starts, or until
    // ResetTrigger clears it.
    if (int i = Parameter(name, ParameterType::Trigger); i >= 0) values_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Prepare();
    if (int i = Parameter(name, ParameterType::Trigger); i >= 0) values_[i].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    Prepare();
    if (int i = Parameter(name, ParameterType::Bool); i >= 0) values_[i].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Bool);
    return i >= 0 && values_[i].b;
}

void Animator::SetInteger(std::string_view name, int value) {
    Prepare();
    if (int i = Parameter(name, ParameterType::Int); i >= 0) values_[i].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    Prepare();
    if (int i = Parameter(name, ParameterType::Float); i >= 0) values_[i].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Float);
    return i >= 0 ? values_[i].f : 0;
}

// --- state ----------------------------------------------------------------------------------

const std::string& Animator::CurrentStateName() const {
    return controller_ && current_.state >= 0 ? controller_->states[current_.state].name : kNoState;
}

float Animator::NormalizedTime() const {
    if (!controller_ || current_.state < 0) return 0;
    // Not wrapped or capped: 2.5 seconds into a 1 second clip gives 2.5, so the whole part counts
    // completed lengths.
    return static_cast<float>(current_.time / controller_->states[current_.state].clip->length);
}

const std::string& Animator::NextStateName() const {
    // During a fade CurrentStateName still gives the state being left; the next state becomes
    // current when the fade ends.
    return fading_ ? controller_->states[next_.state].name : kNoState;
}

void Animator::Play(std::string_view stateName) {
    Prepare();
    if (!controller_) {
        WarnOnce("no controller", fmt::format("no controller; Play('{}') ignored", stateName));
        return;
    }
    const int state = controller_->FindState(stateName);
    if (state < 0) {
        WarnOnce(fmt::format("state {}", stateName),
                 fmt::format("unknown state '{}' in '{}' (ignored)", stateName, controller_->path));
        return;
    }
    // Drops a running fade and cuts to the start of the state, even if that state is already
    // playing. Parameters and set triggers are left alone.
    fading_ = false;
    Enter(current_, state);
    UpdatePose();
}

float Animator::GetClipLength(std::string_view clipName) const {
    if (const AnimationClip* clip = controller_ ? controller_->FindClip(clipName) : nullptr)
        return clip->length;
    WarnOnce(fmt::format("clip {}", clipName), fmt::format("no clip named '{}' in the controller", clipName));
    return 0;
}

std::vector<const AnimationClip*> Animator::Clips() const {
    return controller_ ? controller_->Clips() : std::vector<const AnimationClip*>{};
}

// --- playback -------------------------------------------------------------------------------

void Animator::Enter(Playback& playback, int state) const {
    playback.state = state;
    // Starting from exactly 0 is what lets Step report an event placed at the start of the clip.
    playback.time = 0;
    playback.previousTime = 0;
}

void Animator::Step(Playback& playback, double seconds, std::vector<std::string>& events) const {
    const AnimatorState& state = controller_->states[playback.state];
    const AnimationClip& clip = *state.clip;
    const double from = playback.time;
    // Kept for ExitTimeReached, which compares the times before and after this step.
    playback.previousTime = from;
    playback.time += seconds * state.speed;
    const double to = playback.time;
    if (to <= from || clip.events.empty()) return;

    // An event fires when playback moves past its time: (from, to], with the clip start
    // included on the first step of a state.
    auto passes = [&](double t) { return (t > from || (from == 0 && t == 0)) && t <= to; };
    const double length = clip.length;
    // Time keeps running past the end of a clip that does not loop. Events already behind `from`
    // are not reported again.
    if (!state.loop) {
        for (const ClipEvent& e : clip.events) {
            if (passes(e.time)) events.push_back(e.name);
        }
        return;
    }
    // Each loop repeats the events one clip length later. With length 2 and a step from 3.5 to
    // 6.5, loops 1 to 3 are checked; an event at 1 falls at 3, 5 and 7, and just 5 lies in the
    // step. A jump from loop 0 to loop 20 checks loops 12 to 20.
    const double lastLoop = std::floor(to / length);
    for (double loop = std::max(std::floor(from / length), lastLoop - kMaxEventLoops); loop <= lastLoop;
         ++loop) {
        for (const ClipEvent& e : clip.events) {
            if (passes(loop * length + e.time)) events.push_back(e.name);
        }
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, so an empty list lets the transition pass on its exit time alone.
    for (const TransitionCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const ParameterType type = controller_->parameters[c.parameter].type;
        // For a Bool or Trigger x is meaningless; those types are tested with Op::Set, which reads
        // v.b.
        const double x = type == ParameterType::Int ? v.i : v.f;
        bool holds = false;
        switch (c.op) {
            case TransitionCondition::Op::Set:
                holds = v.b == (c.value != 0);
                break;
            case TransitionCondition::Op::Equals:
                holds = x == c.value;
                break;
            case TransitionCondition::Op::NotEqual:
                holds = x != c.value;
                break;
            case TransitionCondition::Op::Greater:
                holds = x > c.value;
                break;
            case TransitionCondition::Op::Less:
                holds = x < c.value;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const Playback& playback) const {
    if (!t.exitTime) return true;
    const AnimatorState& state = controller_->states[playback.state];
    const double length = state.clip->length;
    const double now = playback.time / length;
    const double exit = *t.exitTime;
    // In a looping state an exit time below 1 comes round in every loop and is true just in the
    // step that passes it. With exit 0.75, going from 1.7 to 1.8 raises the count from 1 to 2;
    // going on to 1.9 leaves it at 2, so conditions that become true then wait for the next loop.
    // Other exit times stay reached once passed.
    if (state.loop && exit < 1)
        return PassedPoints(now, exit) > PassedPoints(playback.previousTime / length, exit);
    return now >= exit;
}

bool Animator::TryTransition() {
    // Transitions from any state are tried before those of the current state, and within a list
    // the first match wins, so the order in the controller sets the priority.
    for (const AnimatorTransition& t : controller_->anyStateTransitions) {
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (ExitTimeReached(t, current_) && ConditionsHold(t)) {
            StartTransition(t);
            return true;
        }
    }
    for (const AnimatorTransition& t : controller_->states[current_.state].transitions) {
        if (ExitTimeReached(t, current_) && ConditionsHold(t)) {
            StartTransition(t);
            return true;
        }
    }
    return false;
}

void Animator::StartTransition(const AnimatorTransition& t) {
    // Uses up just the triggers this transition names. Other triggers stay set for a later
    // transition, and Bool conditions keep their value.
    for (const TransitionCondition& c : t.conditions) {
        if (controller_->parameters[c.parameter].type == ParameterType::Trigger)
            values_[c.parameter].b = false;
    }
    // A cut replaces the current state at once. It also keeps zero durations out of the fade,
    // where UpdatePose divides by fadeDuration_.
    if (t.duration <= 0) {
        Enter(current_, t.to);
        return;
    }
    Enter(next_, t.to);
    fading_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
}

Pose Animator::SampleState(const Playback& playback) const {
    const AnimatorState& state = controller_->states[playback.state];
    const double length = state.clip->length;
    // A looping clip wraps and any other holds its last frame: at 2.5 seconds a 1 second clip is
    // sampled at 0.5 or at 1.
    const double t = state.loop ? std::fmod(playback.time, length) : std::min(playback.time, length);
    return state.clip->Sample(static_cast<float>(t));
}

static_assert(kJointCount <= 32, "jointMatricesKnown_ holds one bit per joint");

// Computed on first request after a pose change and then cached. The recursion multiplies the
// parent's matrix by the local one up to a joint without a parent, filling the cache for the
// ancestors on the way.
const glm::mat4& Animator::JointMatrix(Joint joint) const {
    const int i = static_cast<int>(joint);
    const std::uint32_t bit = 1u << i;
    if (!(jointMatricesKnown_ & bit)) {
        const glm::mat4 local = JointLocalMatrix(pose_, joint);
        const std::optional<Joint> parent = JointLayout(joint).parent;
        jointMatrices_[i] = parent ? JointMatrix(*parent) * local : local;
        jointMatricesKnown_ |= bit;
    }
    return jointMatrices_[i];
}

void Animator::UpdatePose() {
    // Every cached joint matrix belongs to the old pose, so code that changes pose_ must clear
    // these bits too.
    jointMatricesKnown_ = 0;
    if (!controller_) {
        pose_ = Pose();
        return;
    }
    pose_ = SampleState(current_);
    if (fading_)
        pose_ = BlendPoses(pose_, SampleState(next_), std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f));
}

void Animator::Advance(float seconds) {
    Prepare();
    if (!controller_) return;
    // A negative step or animator speed counts as 0 and holds the playback still.
    const double dt = static_cast<double>(std::max(seconds, 0.0f)) * std::max(speed_, 0.0f);
    std::vector<std::string> events;
    Step(current_, dt, events);
    // Both states run during a fade, so events of either clip are reported. The fade itself
    // follows the animator's speed but not the speed of a state.
    if (fading_) {
        Step(next_, dt, events);
        fadeElapsed_ += static_cast<float>(dt);
        if (fadeElapsed_ >= fadeDuration_) {
            // The new state keeps the time it gained while fading in, so the motion does not jump.
            current_ = next_;
            fading_ = false;
        }
    }
    // No transition starts during a fade; a trigger set meanwhile stays set and is tested in the
    // advance that ends the fade.
    if (!fading_) TryTransition();
    UpdatePose();
    // Handlers are game code: they may change this animator or destroy its object.
    for (const std::string& name : events) {
        // Raised after the pose update, so handlers see the new state. The names are copies and
        // stay valid if a handler changes the controller; once a handler destroys the animator,
        // the remaining events are dropped.
        world().Guard(&object(), "animation event", [&] { OnClipEvent.Raise(name); });
        if (IsDestroyed()) break;
    }
}

// --- life cycle -----------------------------------------------------------------------------

void Animator::Awake() {
    Prepare();
}

void Animator::OnEnable() {
    EnabledAnimators().push_back(this);
}

void Animator::Start() {
    if (!world().GetModule<AnimationModule>()) world().AddModule<AnimationModule>();
}

void Animator::OnDisable() {
    // Playback, parameters and a running fade are kept, so an animator enabled again continues
    // where it stopped.
    Unlist(this);
}

void AnimationModule::AfterUpdate(World& world) {
    // A snapshot, as event handlers may enable, disable or destroy animators.
    std::vector<Ref<Animator>> batch;
    for (Animator* a : EnabledAnimators()) {
        // The list is shared by all worlds, so those of other worlds are filtered out. An animator
        // enabled during this pass is first advanced in the next one.
        if (&a->world() == &world) batch.emplace_back(a);
    }
    const float scaled = world.time().DeltaTime();
    const float real = world.time().UnscaledDeltaTime();
    for (const Ref<Animator>& ref : batch) {
        Animator* a = ref.Get();
        // An earlier animator's event handler may have destroyed or disabled this one since the
        // snapshot was taken.
        if (!a || !a->IsActiveAndEnabled()) continue;
        world.Guard(&a->object(), "Animator", [&] { a->Advance(a->UnscaledTime() ? real : scaled); });
    }
}

void RegisterAnimationComponents() {
    RegisterJsonAssetLoader<AnimationClip>(kClipExtension,
                                           [](const std::string&, const Json& json, std::string& error) {
                                               // The registry puts the file name in front of the message.
                                               return LoadAnimationClip(json, "", error);
                                           });
    RegisterJsonAssetLoader<AnimatorController>(
        kControllerExtension, [](const std::string& path, const Json& json, std::string& error) {
            auto controller = LoadAnimatorController(json, "", ClipsFromResources(), error);
            // The loader is given an empty name, so the path is filled in here; the warnings about
            // unknown parameters and states print it.
            if (controller) controller->path = path;
            return controller;
        });
    RegisterComponent<Animator>("Animator");
}

}  // namespace engine

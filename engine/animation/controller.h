#pragma once
// Animator controllers: the state machine an Animator runs (parameters, states, transitions).
//
// File format (JSON). Controllers are assets of extension kControllerExtension: the resource
// path "Animations/Player" is the file <asset root>/Animations/Player.controller.json (loaded
// through Resources::LoadAsset<AnimatorController> once RegisterAnimationComponents has run).
//
//   {
//     "parameters": [
//       {"name": "Attack",  "type": "trigger"},
//       {"name": "Running", "type": "bool",  "default": false},
//       {"name": "Weapon",  "type": "int",   "default": 0},
//       {"name": "Speed",   "type": "float", "default": 1.0}
//     ],
//     "states": [
//       {"name": "Idle",   "clip": "Animations/Idle"},
//       {"name": "Attack", "clip": "Animations/Attack", "speed": 1.5, "loop": false}
//     ],
//     "defaultState": "Idle",
//     "transitions": [
//       {"from": "Idle",   "to": "Attack", "conditions": [{"param": "Attack"}], "duration": 0.1},
//       {"from": "Attack", "to": "Idle",   "exitTime": 1.0, "duration": 0.1},
//       {"from": "*",      "to": "Hold",   "conditions": [{"param": "Weapon", "op": "==", "value": 2}]}
//     ]
//   }
//
// parameters: "type" is trigger, bool, int or float; "default" (optional) matches the type;
//   triggers start unset. Names are unique.
// states: "clip" is the resource path of a clip (see clip.h), required; "speed" (optional, >= 0,
//   default 1) multiplies playback; "loop" (optional) overrides the clip's loop flag. Names are
//   unique; "*" is reserved.
// defaultState: optional, the first state otherwise.
// transitions: "from" is a state name or "*" for any state; "to" a state name.
//   "conditions" (optional) must all hold:
//     trigger  {"param": "Attack"}                   the trigger is set
//     bool     {"param": "Running", "value": true}   the bool equals the value
//     int      {"param": "Weapon", "op": "==", "value": 2}   op is ==, !=, > or <
//     float    {"param": "Speed", "op": ">", "value": 0.1}   op is > or <
//   "exitTime" (optional) is a normalized time of the source state (1 = one clip length):
//     the transition waits until the state's normalized time reaches it; in a looping state an
//     exitTime below 1 is met each loop, at the moment playback passes that fraction.
//   "duration" (optional, seconds of animator time, default 0) cross-fades into the target.
//   "canTransitionToSelf" (optional, any-state transitions only, default false): when false
//     the transition does not fire while its target is already the current state.
//   A transition needs conditions or an exit time.
// Unknown members are errors.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/clip.h"

namespace engine {

constexpr const char* kControllerExtension = "controller.json";

enum class ParameterType { Trigger, Bool, Int, Float };

/// "trigger", "bool", "int" or "float".
std::string_view ParameterTypeName(ParameterType type);

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0;
};

struct TransitionCondition {
    /// Set: a trigger is set, or a bool equals `value` (1 or 0). The rest compare an int or
    /// float parameter with `value`.
    enum class Op { Set, Equals, NotEqual, Greater, Less };
    int parameter = 0;  ///< index into AnimatorController::parameters
    Op op = Op::Set;
    double value = 1;
};

struct AnimatorTransition {
    int to = 0;  ///< index into AnimatorController::states
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime;  ///< normalized time of the source state
    float duration = 0;             ///< cross-fade length, seconds of animator time
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::string clipPath;
    std::shared_ptr<const AnimationClip> clip;  ///< never null in a loaded controller
    float speed = 1;
    bool loop = false;                            ///< the clip's flag unless the state overrides it
    std::vector<AnimatorTransition> transitions;  ///< leaving this state, in file order
};

struct AnimatorController {
    std::string path;  ///< resource path it was loaded from
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  ///< checked before the current state's
    int defaultState = 0;

    /// Index of the state or parameter with this name, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    /// The distinct clips of the states, in state order.
    std::vector<const AnimationClip*> Clips() const;
    /// The clip whose own "name" is `clipName`, or nullptr.
    const AnimationClip* FindClip(std::string_view clipName) const;
};

/// Resolves a clip asset path to a loaded clip; nullptr with `error` set when it can't.
using ClipSource =
    std::function<std::shared_ptr<const AnimationClip>(const std::string& clipPath, std::string& error)>;

/// Parses a controller, resolving its clips through `clips` (a clip used by several states is
/// resolved once). `path` is kept in the controller and names it in errors: on error returns
/// nullptr with `error` set to "<path>: <entry>: <problem>", e.g. "Animations/Player:
/// transitions[2].conditions[0].param: unknown parameter 'Atack'" (without the "<path>: " when
/// `path` is empty, as the asset registry adds the file name itself).
std::shared_ptr<AnimatorController> LoadAnimatorController(const nlohmann::json& json,
                                                           const std::string& path, const ClipSource& clips,
                                                           std::string& error);

}  // namespace engine

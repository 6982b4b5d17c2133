/*
 * Builds an animator state machine from JSON and answers lookups by name on the result. Names
 * become vector indices while loading, so parameters and states are read before the default state
 * and the transitions that refer to them. The Find methods serve both sides: the readers use them
 * to refuse duplicates and resolve references, and callers can use them on the finished
 * controller. Clips come from the supplied ClipSource, and each state ends up holding a non-null
 * one. The first failed check abandons the load and yields nullptr.
 */
#include "engine/animation/controller.h"

#include <algorithm>

#include "engine/animation/internal/json_read.h"

namespace engine {

using namespace animation_detail;

namespace {

// ReadStates refuses this as a state name, so it can't be ambiguous in "from". In "to" or
// "defaultState" it fails as an unknown state, because those go straight to ReadStateName.
constexpr std::string_view kAnyState = "*";

ParameterType ReadParameterType(const Json& j, const std::string& where) {
    const std::string name = ReadString(j, where);
    // Compares against ParameterTypeName, so the spelling of each type is kept in one place. A new
    // ParameterType has to be added to this list as well, or files can't use it.
    for (ParameterType t :
         {ParameterType::Trigger, ParameterType::Bool, ParameterType::Int, ParameterType::Float}) {
        if (ParameterTypeName(t) == name) return t;
    }
    // Nothing is returned after this, so Fail must not return; the checks in the other readers
    // depend on that too.
    Fail(where, "unknown parameter type '" + name + "' (trigger, bool, int or float)");
}

void ReadParameters(const Json& list, AnimatorController& c) {
    ExpectArray(list, "parameters");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = IndexPath("parameters", i);
        const Json& j = list[i];
        CheckMembers(j, at, {"name", "type", "default"});
        AnimatorParameter p;
        p.name = ReadString(Require(j, "name", at), MemberPath(at, "name"));
        if (p.name.empty()) Fail(MemberPath(at, "name"), "must not be empty");
        // Looks only at the parameters already added, which is enough: of two equal names, the
        // second one is reported.
        if (c.FindParameter(p.name) >= 0)
            Fail(MemberPath(at, "name"), "duplicate parameter '" + p.name + "'");
        p.type = ReadParameterType(Require(j, "type", at), MemberPath(at, "type"));
        if (const Json* d = Find(j, "default")) {
            const std::string where = MemberPath(at, "default");
            switch (p.type) {
                case ParameterType::Trigger:
                    // Needs no break, as Fail leaves the function. A trigger without "default"
                    // skips this switch.
                    Fail(where, "a trigger has no default");
                case ParameterType::Bool:
                    p.defaultBool = ReadBool(*d, where);
                    break;
                case ParameterType::Int:
                    p.defaultInt = ReadInt(*d, where);
                    break;
                case ParameterType::Float:
                    p.defaultFloat = ReadFloat(*d, where);
                    break;
            }
        }
        c.parameters.push_back(std::move(p));
    }
}

void ReadStates(const Json& list, const ClipSource& clips, AnimatorController& c) {
    ExpectArray(list, "states");
    if (list.empty()) Fail("states", "a controller needs at least one state");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = IndexPath("states", i);
        const Json& j = list[i];
        CheckMembers(j, at, {"name", "clip", "speed", "loop"});
        AnimatorState s;
        s.name = ReadString(Require(j, "name", at), MemberPath(at, "name"));
        if (s.name.empty() || s.name == kAnyState) Fail(MemberPath(at, "name"), "not a usable state name");
        if (c.FindState(s.name) >= 0) Fail(MemberPath(at, "name"), "duplicate state '" + s.name + "'");
        const std::string clipAt = MemberPath(at, "clip");
        s.clipPath = ReadString(Require(j, "clip", at), clipAt);
        // States sharing a clip share one loaded copy.
        for (const AnimatorState& other : c.states) {
            // Matches on the path text. Besides saving a load, this gives such states the same
            // pointer, which is how Clips() recognises duplicates.
            if (other.clipPath == s.clipPath) s.clip = other.clip;
        }
        if (!s.clip) {
            // Keeps the failures apart in the message: calling an empty ClipSource would throw, so
            // it is reported as "no clip source", and a source that returns null without a message
            // becomes "not found".
            std::string clipError;
            if (clips) s.clip = clips(s.clipPath, clipError);
            if (!clips) clipError = "no clip source";
            if (!s.clip)
                Fail(clipAt, "cannot load clip '" + s.clipPath +
                                 "': " + (clipError.empty() ? "not found" : clipError));
        }
        // Has to follow the clip lookup and precede the "loop" member below, so that the state's
        // own value wins when it is given.
        s.loop = s.clip->loop;
        if (const Json* speed = Find(j, "speed")) {
            s.speed = ReadFloat(*speed, MemberPath(at, "speed"));
            if (s.speed < 0) Fail(MemberPath(at, "speed"), "must not be negative");
        }
        if (const Json* loop = Find(j, "loop")) s.loop = ReadBool(*loop, MemberPath(at, "loop"));
        c.states.push_back(std::move(s));
    }
}

int ReadStateName(const Json& j, const std::string& where, const AnimatorController& c) {
    const std::string name = ReadString(j, where);
    const int index = c.FindState(name);
    if (index < 0) Fail(where, "unknown state '" + name + "'");
    return index;
}

// The parameter's type decides which members are allowed, so it is looked up before "op" and
// "value" are judged. Trigger and bool conditions keep the default op Set; a bool stores its
// wanted value as 1 or 0, so {"param": "Running", "value": false} becomes Set with value 0. An int
// condition such as "Weapon" == 2 becomes Equals with value 2.
TransitionCondition ReadCondition(const Json& j, const std::string& at, const AnimatorController& c) {
    CheckMembers(j, at, {"param", "op", "value"});
    const std::string paramAt = MemberPath(at, "param");
    const std::string name = ReadString(Require(j, "param", at), paramAt);
    TransitionCondition cond;
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) Fail(paramAt, "unknown parameter '" + name + "'");
    const ParameterType type = c.parameters[cond.parameter].type;
    const Json* op = Find(j, "op");
    const Json* value = Find(j, "value");
    const std::string opAt = MemberPath(at, "op");
    const std::string valueAt = MemberPath(at, "value");
    switch (type) {
        case ParameterType::Trigger:
            if (op || value) Fail(at, "a trigger condition takes only \"param\"");
            break;
        case ParameterType::Bool:
            if (op) Fail(opAt, "a bool condition takes only \"value\"");
            if (!value) Fail(valueAt, "missing");
            cond.value = ReadBool(*value, valueAt) ? 1 : 0;
            break;
        case ParameterType::Int:
        case ParameterType::Float: {
            if (!op) Fail(opAt, "missing");
            if (!value) Fail(valueAt, "missing");
            const std::string o = ReadString(*op, opAt);
            const bool isInt = type == ParameterType::Int;
            if (o == ">")
                cond.op = TransitionCondition::Op::Greater;
            else if (o == "<")
                cond.op = TransitionCondition::Op::Less;
            else if (isInt && o == "==")
                cond.op = TransitionCondition::Op::Equals;
            else if (isInt && o == "!=")
                cond.op = TransitionCondition::Op::NotEqual;
            else
                Fail(opAt, isInt ? "expected ==, !=, > or <"
                                 : "expected > or < (floats are not compared for equality)");
            cond.value = isInt ? ReadInt(*value, valueAt) : ReadFloat(*value, valueAt);
            break;
        }
    }
    return cond;
}

void ReadTransitions(const Json& list, AnimatorController& c) {
    ExpectArray(list, "transitions");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = IndexPath("transitions", i);
        const Json& j = list[i];
        CheckMembers(j, at, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
        const Json& from = Require(j, "from", at);
        // The is_string test comes first because get<std::string>() throws on another JSON type. A
        // "from" that isn't a string then goes to ReadStateName, which reads it with its entry
        // path for the error.
        const bool fromAny = from.is_string() && from.get<std::string>() == kAnyState;
        // The -1 is a placeholder and never used as an index: the last step below reads `source`
        // only when `fromAny` is false.
        const int source = fromAny ? -1 : ReadStateName(from, MemberPath(at, "from"), c);
        AnimatorTransition t;
        t.to = ReadStateName(Require(j, "to", at), MemberPath(at, "to"), c);
        if (const Json* conds = Find(j, "conditions")) {
            const std::string where = MemberPath(at, "conditions");
            ExpectArray(*conds, where);
            for (size_t k = 0; k < conds->size(); ++k)
                t.conditions.push_back(ReadCondition((*conds)[k], IndexPath(where, k), c));
        }
        if (const Json* exit = Find(j, "exitTime")) {
            t.exitTime = ReadFloat(*exit, MemberPath(at, "exitTime"));
            if (*t.exitTime < 0) Fail(MemberPath(at, "exitTime"), "must not be negative");
        }
        if (const Json* d = Find(j, "duration")) {
            t.duration = ReadFloat(*d, MemberPath(at, "duration"));
            if (t.duration < 0) Fail(MemberPath(at, "duration"), "must not be negative");
        }
        if (const Json* self = Find(j, "canTransitionToSelf")) {
            if (!fromAny) Fail(MemberPath(at, "canTransitionToSelf"), "only for transitions from \"*\"");
            t.canTransitionToSelf = ReadBool(*self, MemberPath(at, "canTransitionToSelf"));
        }
        // With neither, nothing would hold the transition back and it would fire at the first
        // check.
        if (t.conditions.empty() && !t.exitTime) Fail(at, "a transition needs conditions or an exit time");
        // Appending keeps file order within each list, which sets priority when several
        // transitions could fire. Order between the two lists is lost: a "*" entry written last in
        // the file is still checked before those of the current state.
        if (fromAny)
            c.anyStateTransitions.push_back(std::move(t));
        else
            c.states[source].transitions.push_back(std::move(t));
    }
}

}  // namespace

std::string_view ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Trigger:
            return "trigger";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Int:
            return "int";
        case ParameterType::Float:
            return "float";
    }
    // Reached only by a value outside the enumerators, for example one made by a cast.
    return "?";
}

// Compares whole names, case included, in a linear scan. The index is what transitions and
// defaultState store, so reordering `states` after loading would redirect them.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Compares clip pointers, not names: states using clips A, B, A give A, B, while two separately
// loaded clips with equal names both appear. The pointers are non-owning and stay valid while the
// states, or another owner, hold the clips.
std::vector<const AnimationClip*> AnimatorController::Clips() const {
    std::vector<const AnimationClip*> out;
    for (const AnimatorState& s : states) {
        if (std::find(out.begin(), out.end(), s.clip.get()) == out.end()) out.push_back(s.clip.get());
    }
    return out;
}

// Matches the name inside the clip, not the state name or the resource path. If two clips share a
// name, the one of the earlier state is returned. Each state must have a clip, as it is
// dereferenced unchecked.
const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    for (const AnimatorState& s : states) {
        if (s.clip->name == clipName) return s.clip.get();
    }
    return nullptr;
}

std::shared_ptr<AnimatorController> LoadAnimatorController(const Json& json, const std::string& path,
                                                           const ClipSource& clips, std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->path = path;
    const bool ok = Guarded(path, error, [&] {
        CheckMembers(json, "", {"parameters", "states", "defaultState", "transitions"});
        if (const Json* params = Find(json, "parameters")) ReadParameters(*params, *c);
        // Reads the whole state list before any transition, so a transition may name a state that
        // appears anywhere in it. Without "defaultState" the index stays 0, which is valid because
        // an empty list is refused.
        ReadStates(Require(json, "states", ""), clips, *c);
        if (const Json* def = Find(json, "defaultState"))
            c->defaultState = ReadStateName(*def, "defaultState", *c);
        if (const Json* transitions = Find(json, "transitions")) ReadTransitions(*transitions, *c);
    });
    return ok ? c : nullptr;
}

}  // namespace engine

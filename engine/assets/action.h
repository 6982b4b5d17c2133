#pragma once
// Action calls: a method of a component named in asset data, run later (interface clicks).
//
// JSON form (a field of type ActionCall, or an element of std::vector<ActionCall>):
//   { "target": {"ref": "<object id>", "component": "<type name>"}, "method": "RunStart", "arg": 3 }
// Without "component" the target is the object's first component that has the method.
// The method is one of the target type's actions (FieldTable::Action). "arg" is left out for
// an action without an argument and is an integer, a bool or a string otherwise. A target of
// null is allowed (the call then does nothing); a method the target's type does not have, or
// an argument of the wrong kind, is a load error.

#include <memory>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {

struct ActionCall {
    Ref<Component> target;
    std::string method;
    /// Held by pointer so this header compiles without the JSON library; empty for actions
    /// without an argument.
    std::shared_ptr<const Json> argument;
};

/// Runs the call inside World::Guard: an exception is logged with the target object's name and
/// does not propagate. Returns false (logged) when the target is gone or the method unknown.
bool Invoke(const ActionCall& call);

template <>
struct FieldCodec<ActionCall> {
    static Json Write(const ActionCall& call, WriteContext& ctx);
    static bool Read(ActionCall& call, const Json& j, ReadContext& ctx, std::string& error);
};

}  // namespace engine

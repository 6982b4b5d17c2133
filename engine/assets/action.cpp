/*
 * Loads, saves and runs calls to component methods that asset data names as text. Read resolves
 * the target, then checks the method and argument kind against the target's registered TypeInfo,
 * so mistakes surface at load. Invoke looks up the target and action again when the call runs,
 * because the target may have gone since. A missing argument and a JSON null count as the same
 * thing.
 */
#include "engine/assets/action.h"

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/world.h"

namespace engine {
namespace {

bool ArgumentFits(ActionInfo::Arg kind, const Json& arg) {
    switch (kind) {
        case ActionInfo::Arg::None:
            // Callers pass a null Json for a missing argument, so this accepts both an absent and
            // a null "arg".
            return arg.is_null();
        case ActionInfo::Arg::Int:
            return arg.is_number_integer();
        case ActionInfo::Arg::Bool:
            return arg.is_boolean();
        case ActionInfo::Arg::String:
            return arg.is_string();
    }
    return false;
}

// Phrased to follow "takes" in the error that Read builds.
const char* ArgumentName(ActionInfo::Arg kind) {
    switch (kind) {
        case ActionInfo::Arg::None:
            return "no argument";
        case ActionInfo::Arg::Int:
            return "an integer argument";
        case ActionInfo::Arg::Bool:
            return "a bool argument";
        case ActionInfo::Arg::String:
            return "a string argument";
    }
    return "?";
}

/// The first component of `o` whose type has the action `method`.
Component* WithAction(const Object& o, const std::string& method) {
    for (const auto& c : o.Components()) {
        // Destroyed components are passed over, and an unregistered type has no TypeInfo and so
        // offers no actions.
        const TypeInfo* type = c->IsDestroyed() ? nullptr : ComponentTypes::Of(*c);
        if (type && type->FindAction(method)) return c.get();
    }
    return nullptr;
}

}  // namespace

bool Invoke(const ActionCall& call) {
    Component* target = call.target.Get();
    if (!target) {
        LogWarning("action '{}' not run: its target is gone", call.method);
        return false;
    }
    const TypeInfo* type = ComponentTypes::Of(*target);
    const ActionInfo* action = type ? type->FindAction(call.method) : nullptr;
    if (!action) {
        LogError("action '{}' not run: component on '{}' has no such action", call.method,
                 target->ObjectName());
        return false;
    }
    // The true returned below means the action was found and started; an exception inside it ends
    // in Guard and does not change the result.
    target->world().Guard(&target->object(), "action '" + call.method + "'",
                          [&] { action->invoke(*target, call.argument ? *call.argument : Json()); });
    return true;
}

Json FieldCodec<ActionCall>::Write(const ActionCall& call, WriteContext& ctx) {
    Json j = {{"target", ctx.WriteComponent(call.target.Get())}, {"method", call.method}};
    // A null argument is left out, so it reads back as no argument.
    if (call.argument && !call.argument->is_null()) j["arg"] = *call.argument;
    return j;
}

bool FieldCodec<ActionCall>::Read(ActionCall& call, const Json& j, ReadContext& ctx, std::string& error) {
    if (!j.is_object()) {
        error = "expected an action {\"target\": ..., \"method\": ..., \"arg\": ...}";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "method" && key != "arg") {
            error = "unknown key \"" + key + "\" in an action";
            return false;
        }
    }
    auto method = j.find("method");
    if (method == j.end() || !method->is_string()) {
        error = "an action needs a \"method\" name";
        return false;
    }
    // Built aside and moved into `call` only at the end, so a failed read leaves the caller's
    // value as it was.
    ActionCall out;
    out.method = method->get<std::string>();
    if (auto arg = j.find("arg"); arg != j.end()) out.argument = std::make_shared<const Json>(*arg);
    if (auto target = j.find("target"); target != j.end()) {
        std::string err;
        bool ok = true;
        // Without "component" the method name picks the component, which is why the method is read
        // first. A null target, or one naming its component, goes to the ordinary reference codec.
        if (target->is_object() && !target->contains("component")) {
            Object* o = nullptr;
            if ((ok = ctx.ReadObject(*target, o, err)) && o) {
                out.target = WithAction(*o, out.method);
                if (!out.target) {
                    ok = false;
                    err = "no component of '" + o->Name() + "' has this action";
                }
            }
        } else {
            ok = FieldCodec<Ref<Component>>::Read(out.target, *target, ctx, err);
        }
        if (!ok) {
            error = "action \"" + out.method + "\": target: " + err;
            return false;
        }
    }
    // An empty target has no type to check against, so its method name and argument are accepted
    // unchecked.
    if (Component* target = out.target.Get()) {
        const TypeInfo* type = ComponentTypes::Of(*target);
        const ActionInfo* action = type ? type->FindAction(out.method) : nullptr;
        if (!action) {
            error = "unknown action \"" + out.method + "\" on " +
                    (type ? "component type \"" + type->name + "\""
                          : std::string("an unregistered component type"));
            return false;
        }
        // For an Int action, "arg": 3 passes, while "3", 3.0 or no argument is an error.
        if (!ArgumentFits(action->arg, out.argument ? *out.argument : Json())) {
            error = "action \"" + out.method + "\" takes " + ArgumentName(action->arg);
            return false;
        }
    }
    call = std::move(out);
    return true;
}

}  // namespace engine

#pragma once
// Field tables: each component type declares its set-up fields and its actions once.
//
// The same table loads components from asset JSON, clones a live tree for Instantiate (with
// references inside the tree remapped to the copies) and wires interface actions by name.
//
//   class Spinner : public engine::Component {
//   public:
//       static void Describe(engine::FieldTable<Spinner>& t) {
//           t.Field("_speed", &Spinner::_speed);        // float, int, bool, string, glm, enums…
//           t.Field("_target", &Spinner::_target);      // Ref<Object> / Ref<SomeComponent>
//           t.Field("_points", &Spinner::_points);      // std::vector of any field type
//           t.Action("Reverse", &Spinner::Reverse);     // void(), void(int), void(bool), void(string)
//       }
//       float _speed = 1;
//       engine::Ref<engine::Object> _target;
//       ...
//   };
//   engine::RegisterComponent<Spinner>("Spinner");     // once, at start-up
//
// JSON forms of field values:
//   numbers, booleans, strings as themselves; enums as their integer value;
//   glm::vec2/vec3/vec4 as [x, y(, z(, w))]; glm::quat as Euler degrees [x, y, z];
//   std::vector<T> as an array;
//   Ref<Object> as {"ref": "<object id>"} (ids are the "id" of objects in the same file) or
//     {"asset": "<resource path>"} for the root of a template, or null;
//   Ref<T> of a component as {"ref": "<object id>", "component": "<type name>"} (the first
//     component of that registered type, or a type derived from it, on the object); without
//     "component" the first component of type T (or derived); or {"asset": …, "component": …};
//   asset handles (AssetRef<T>) as the resource path string.
// A new field type plugs in by specialising FieldCodec<T>.

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace engine {

using Json = nlohmann::json;

struct TypeInfo;

/// Turns references into JSON while saving or cloning.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json WriteObject(const Object* object) = 0;
    virtual Json WriteComponent(const Component* component) = 0;
};

/// Resolves references while loading or cloning. Errors are reported through the return
/// value of the codec's Read; the context knows the file and object for the message.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// Resolves {"ref": id} / {"asset": path} / null; false with `error` set when it can't.
    virtual bool ReadObject(const Json& j, Object*& out, std::string& error) = 0;
    /// Resolves a component reference of the given registered type (nullptr = any).
    virtual bool ReadComponent(const Json& j, const std::type_index& type, Component*& out,
                               std::string& error) = 0;
};

/// How one field type converts. Specialise for new types.
template <typename T, typename Enable>
struct FieldCodec;

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static Json Write(const T& v, WriteContext&) { return v; }
    static bool Read(T& v, const Json& j, ReadContext&, std::string& error) {
        if (!j.is_number()) {
            error = "expected a number";
            return false;
        }
        v = j.get<T>();
        return true;
    }
};

template <>
struct FieldCodec<bool> {
    static Json Write(const bool& v, WriteContext&) { return v; }
    static bool Read(bool& v, const Json& j, ReadContext&, std::string& error) {
        if (!j.is_boolean()) {
            error = "expected true or false";
            return false;
        }
        v = j.get<bool>();
        return true;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json Write(const T& v, WriteContext&) { return static_cast<long long>(v); }
    static bool Read(T& v, const Json& j, ReadContext&, std::string& error) {
        if (!j.is_number_integer()) {
            error = "expected an enumeration value (integer)";
            return false;
        }
        v = static_cast<T>(j.get<long long>());
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static Json Write(const std::string& v, WriteContext&) { return v; }
    static bool Read(std::string& v, const Json& j, ReadContext&, std::string& error) {
        if (!j.is_string()) {
            error = "expected a string";
            return false;
        }
        v = j.get<std::string>();
        return true;
    }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static Json Write(const V& v, WriteContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static bool Read(V& v, const Json& j, ReadContext&, std::string& error) {
        if (!j.is_array() || j.size() != N) {
            error = "expected an array of " + std::to_string(N) + " numbers";
            return false;
        }
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) {
                error = "expected an array of " + std::to_string(N) + " numbers";
                return false;
            }
            v[i] = j[i].get<float>();
        }
        return true;
    }
};

template <>
struct FieldCodec<glm::quat> {
    static Json Write(const glm::quat& q, WriteContext& ctx);
    static bool Read(glm::quat& q, const Json& j, ReadContext& ctx, std::string& error);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
    static bool Read(std::vector<T>& v, const Json& j, ReadContext& ctx, std::string& error) {
        if (!j.is_array()) {
            error = "expected an array";
            return false;
        }
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(out[i], j[i], ctx, error)) {
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
};

template <>
struct FieldCodec<Ref<Object>> {
    static Json Write(const Ref<Object>& r, WriteContext& ctx) { return ctx.WriteObject(r.Get()); }
    static bool Read(Ref<Object>& r, const Json& j, ReadContext& ctx, std::string& error) {
        Object* o = nullptr;
        if (!ctx.ReadObject(j, o, error)) return false;
        r = Ref<Object>(o);
        return true;
    }
};

template <typename C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static Json Write(const Ref<C>& r, WriteContext& ctx) { return ctx.WriteComponent(r.Get()); }
    static bool Read(Ref<C>& r, const Json& j, ReadContext& ctx, std::string& error) {
        if (j.is_object() && !j.contains("component")) {
            // No type named: the field's own type picks the component, so a field may refer to
            // an unregistered base type (any collider, say).
            Object* o = nullptr;
            if (!ctx.ReadObject(j, o, error)) return false;
            C* found = o ? o->GetComponent<C>() : nullptr;
            if (o && !found) {
                error = "object '" + o->Name() + "' has no component of the field's type";
                return false;
            }
            r = Ref<C>(found);
            return true;
        }
        Component* c = nullptr;
        if (!ctx.ReadComponent(j, std::type_index(typeid(C)), c, error)) return false;
        C* typed = dynamic_cast<C*>(c);
        if (c && !typed) {
            error = "the referenced component has the wrong type";
            return false;
        }
        r = Ref<C>(typed);
        return true;
    }
};

/// One set-up field of a component type.
struct FieldInfo {
    std::string name;
    std::function<Json(const Component&, WriteContext&)> write;
    std::function<bool(Component&, const Json&, ReadContext&, std::string&)> read;
};

/// An action wired by name (interface clicks): no argument, or one int, bool or string.
struct ActionInfo {
    enum class Arg { None, Int, Bool, String };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(Component&, const Json& argument)> invoke;
};

/// Everything the engine knows about a registered component type.
struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;  ///< empty when not default-constructible
    /// True when the component is of this type or a type derived from it.
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    const FieldInfo* FindField(std::string_view field) const;
    const ActionInfo* FindAction(std::string_view action) const;
};

/// Builder handed to a component type's Describe.
template <typename C>
class FieldTable {
public:
    explicit FieldTable(TypeInfo& info) : info_(info) {}

    /// Adds the field `name`. A name already taken in this type (an inherited one included)
    /// throws std::logic_error: the second table entry could never be read.
    template <typename T>
    FieldTable& Field(std::string name, T C::*member) {
        if (info_.FindField(name)) ThrowTaken("field", name);
        info_.fields.push_back(
            FieldInfo{std::move(name),
                      [member](const Component& c, WriteContext& ctx) {
                          return FieldCodec<T>::Write(static_cast<const C&>(c).*member, ctx);
                      },
                      [member](Component& c, const Json& j, ReadContext& ctx, std::string& err) {
                          return FieldCodec<T>::Read(static_cast<C&>(c).*member, j, ctx, err);
                      }});
        return *this;
    }

    /// Adds the fields and actions of a base component type B of C.
    template <typename B>
    requires std::is_base_of_v<B, C> FieldTable& Inherit() {
        FieldTable<B> base(info_);
        B::Describe(base);
        return *this;
    }

    FieldTable& Action(std::string name, void (C::*method)()) {
        info_.actions.push_back({std::move(name), ActionInfo::Arg::None,
                                 [method](Component& c, const Json&) { (static_cast<C&>(c).*method)(); }});
        return *this;
    }
    FieldTable& Action(std::string name, void (C::*method)(int)) {
        info_.actions.push_back(
            {std::move(name), ActionInfo::Arg::Int, [method](Component& c, const Json& a) {
                 (static_cast<C&>(c).*method)(a.is_number() ? a.get<int>() : 0);
             }});
        return *this;
    }
    FieldTable& Action(std::string name, void (C::*method)(bool)) {
        info_.actions.push_back(
            {std::move(name), ActionInfo::Arg::Bool, [method](Component& c, const Json& a) {
                 (static_cast<C&>(c).*method)(a.is_boolean() && a.get<bool>());
             }});
        return *this;
    }
    FieldTable& Action(std::string name, void (C::*method)(const std::string&)) {
        info_.actions.push_back(
            {std::move(name), ActionInfo::Arg::String, [method](Component& c, const Json& a) {
                 (static_cast<C&>(c).*method)(a.is_string() ? a.get<std::string>() : "");
             }});
        return *this;
    }

private:
    [[noreturn]] void ThrowTaken(std::string_view what, std::string_view name) const {
        throw std::logic_error(
            fmt::format("component type '{}': {} '{}' is registered twice", info_.name, what, name));
    }

    TypeInfo& info_;
};

/// The registry of component types.
class ComponentTypes {
public:
    /// Looks a type up by its registered name, or nullptr.
    static const TypeInfo* Find(std::string_view name);
    /// The registered type of a live component, or nullptr when its type was not registered.
    static const TypeInfo* Of(const Component& component);
    static const TypeInfo* Of(const std::type_index& type);
    /// Adds a type. Registering a name again for the same C++ type returns the first
    /// registration; a name taken by another type throws std::logic_error.
    static TypeInfo& Add(TypeInfo info);
};

/// Registers T under `name`, with T::Describe(FieldTable<T>&) when T has one. Registering the
/// same type under the same name again is harmless (start-up code may run more than once in
/// a process); a name taken by another type throws std::logic_error, as does a field name
/// taken twice in one type.
template <typename C>
const TypeInfo& RegisterComponent(std::string name) {
    if (const TypeInfo* existing = ComponentTypes::Find(name); existing && existing->type == typeid(C))
        return *existing;
    TypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(C));
    info.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    if constexpr (std::is_default_constructible_v<C>) {
        info.create = [] {
            auto c = std::make_unique<C>();
            c->NarrowFrameHooks(FrameHooksOf<C>());
            return std::unique_ptr<Component>(std::move(c));
        };
    }
    if constexpr (requires(FieldTable<C> & t) { C::Describe(t); }) {
        FieldTable<C> table(info);
        C::Describe(table);
    }
    return ComponentTypes::Add(std::move(info));
}

}  // namespace engine

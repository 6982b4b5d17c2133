/*
 * Keeps the process-wide table of component types, found by name or by C++ type, and converts
 * quaternions to and from Euler degrees. Add stores one TypeInfo and indexes it in both maps,
 * which hold plain pointers into the deque. Entries are not removed, so pointers handed out stay
 * valid as more types are added.
 */
#include "engine/assets/fields.h"

#include <deque>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/object/transform.h"

namespace engine {
namespace {

struct Registry {
    std::deque<TypeInfo> types;  // a deque keeps TypeInfo addresses stable as types are added
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& TheRegistry() {
    // Created on first use, so it is ready even when registration runs during static
    // initialisation.
    static Registry registry;
    return registry;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const ActionInfo* TypeInfo::FindAction(std::string_view action) const {
    for (const ActionInfo& a : actions) {
        if (a.name == action) return &a;
    }
    return nullptr;
}

const TypeInfo* ComponentTypes::Find(std::string_view name) {
    const Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* ComponentTypes::Of(const Component& component) {
    // typeid on a reference gives the object's dynamic type, so a component of an unregistered
    // derived type yields nullptr even if its base is registered.
    return Of(std::type_index(typeid(component)));
}

const TypeInfo* ComponentTypes::Of(const std::type_index& type) {
    const Registry& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

TypeInfo& ComponentTypes::Add(TypeInfo info) {
    Registry& r = TheRegistry();
    if (auto it = r.byName.find(info.name); it != r.byName.end()) {
        // The first entry wins and the new `info` is dropped, even if its fields differ.
        if (it->second->type == info.type) return *it->second;
        throw std::logic_error(
            fmt::format("component type name '{}' is already taken by another type", info.name));
    }
    TypeInfo& added = r.types.emplace_back(std::move(info));
    // `info` has been moved from, so the keys come from the stored entry.
    r.byName.emplace(added.name, &added);
    // A type registered under a second name keeps its first name for Of().
    r.byType.emplace(added.type, &added);
    return added;
}

Json FieldCodec<glm::quat>::Write(const glm::quat& q, WriteContext& ctx) {
    return FieldCodec<glm::vec3>::Write(Transform::QuatToEuler(q), ctx);
}

bool FieldCodec<glm::quat>::Read(glm::quat& q, const Json& j, ReadContext& ctx, std::string& error) {
    glm::vec3 degrees;
    if (!FieldCodec<glm::vec3>::Read(degrees, j, ctx, error)) {
        // Replaces the vector codec's message, which would not mention degrees; q is left
        // untouched.
        error = "expected Euler angles in degrees [x, y, z]";
        return false;
    }
    q = Transform::EulerToQuat(degrees);
    return true;
}

}  // namespace engine

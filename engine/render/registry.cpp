/*
 * Tracks the enabled render components of a world in one list per kind, and derives mesh instances
 * and the sun from those lists. Components report themselves from OnEnable and OnDisable when
 * their world has a registry, and Change picks the list by Kind. The lists hold plain pointers, so
 * a component has to leave its list before it is destroyed. The codec that stores sky materials as
 * JSON also lives here.
 */
#include "engine/render/registry.h"

#include <algorithm>
#include <array>

#include "engine/render/internal/codec_util.h"

namespace engine {
namespace {

template <typename T>
void Toggle(std::vector<T*>& list, RenderComponent& c, bool add) {
    // The cast is unchecked, so a component's Kind must match its real class. Adding does not look
    // for duplicates, and removing an item that is not listed does nothing.
    T* item = static_cast<T*>(&c);
    if (add) {
        list.push_back(item);
    } else if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) {
        // Erase, not swap with the last: list order is enable order (Camera::Main relies on it).
        list.erase(it);
    }
}

}  // namespace

void RenderComponent::OnEnable() {
    // Without a registry nothing is recorded; the registry's constructor picks the component up if
    // one is added later.
    if (RenderRegistry* registry = RenderRegistry::Find(world())) registry->Add(*this);
}

void RenderComponent::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::Find(world())) registry->Remove(*this);
}

Json FieldCodec<SkyMaterial>::Write(const SkyMaterial& sky, WriteContext& ctx) {
    // Read refuses keys it does not know, so a key added here must also go into its list.
    return Json{{"name", sky.name},
                {"top", FieldCodec<Rgba>::Write(sky.topColor, ctx)},
                {"horizon", FieldCodec<Rgba>::Write(sky.horizonColor, ctx)},
                {"sunlight", FieldCodec<Rgba>::Write(sky.sunlight, ctx)}};
}

bool FieldCodec<SkyMaterial>::Read(SkyMaterial& sky, const Json& j, ReadContext& ctx, std::string& error) {
    if (!j.is_object()) {
        error = "expected a sky object {\"name\": ..., \"top\": [r, g, b, a], \"horizon\": [r, g, b, a]}";
        return false;
    }
    if (!render_detail::OnlyKnownKeys(j, {"name", "top", "horizon", "sunlight"}, error)) return false;
    // Filled separately so that a failed read leaves `sky` untouched. Absent keys keep the
    // SkyMaterial defaults.
    SkyMaterial out;
    if (auto name = j.find("name");
        name != j.end() && !FieldCodec<std::string>::Read(out.name, *name, ctx, error)) {
        error = "name: " + error;
        return false;
    }
    for (auto [key, color] : {std::pair{"top", &out.topColor}, std::pair{"horizon", &out.horizonColor},
                              std::pair{"sunlight", &out.sunlight}}) {
        if (auto value = j.find(key);
            value != j.end() && !FieldCodec<Rgba>::Read(*color, *value, ctx, error)) {
            // Prefixes the key so that the message shows which colour failed.
            error = std::string(key) + ": " + error;
            return false;
        }
    }
    sky = std::move(out);
    return true;
}

RenderRegistry::RenderRegistry(World& world) {
    // Components enabled before the registry existed could not report to it, so they are gathered
    // here.
    for (Component* c : world.LiveComponents()) {
        auto* r = dynamic_cast<RenderComponent*>(c);
        if (r && r->IsActiveAndEnabled()) Add(*r);
    }
}

RenderRegistry* RenderRegistry::Find(const World& world) {
    return world.GetModule<RenderRegistry>();
}

void RenderRegistry::Change(RenderComponent& c, bool add) {
    // A new RenderKind needs its own case here, or its components end up in no list.
    switch (c.Kind()) {
        case RenderKind::Camera:
            return Toggle(cameras_, c, add);
        case RenderKind::Light:
            return Toggle(lights_, c, add);
        case RenderKind::Mesh:
            return Toggle(meshes_, c, add);
        case RenderKind::SkinnedMesh:
            return Toggle(skinnedMeshes_, c, add);
        case RenderKind::Sprite:
            return Toggle(sprites_, c, add);
        case RenderKind::Line:
            return Toggle(lines_, c, add);
        case RenderKind::Trail:
            return Toggle(trails_, c, add);
        case RenderKind::Particles:
            return Toggle(particleEffects_, c, add);
    }
}

void RenderRegistry::CollectMeshInstances(std::vector<MeshInstance>& out) const {
    // Counting sort by mesh kind: stable and linear.
    std::array<size_t, kPrimitiveMeshCount + 1> start{};
    // Counting one slot higher makes start[k], after the running sum, the first output index of
    // kind k. Kinds 0, 2, 0 give counts 0, 2, 0, 1 and then starts 0, 2, 2, 3: kind 0 fills
    // indices 0 and 1, kind 2 index 2. A kind must be below kPrimitiveMeshCount to stay inside the
    // array.
    for (const MeshRenderer* m : meshes_) ++start[static_cast<size_t>(m->Mesh()) + 1];
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    // Sets the exact size, since the slots are filled out of order; earlier contents of `out` are
    // overwritten.
    out.resize(meshes_.size());
    for (const MeshRenderer* m : meshes_) {
        // The increment moves the kind's start to its next free slot, so each kind ends up as one
        // unbroken run in enable order.
        out[start[static_cast<size_t>(m->Mesh())]++] =
            MeshInstance{m->WorldMatrix(), m->Color(), m->Mesh(), m->Emissive(), m->CastShadows()};
    }
}

DirectionalLight RenderRegistry::Sun() const {
    // The first directional light in the list wins; other light types are passed over, and the
    // scene settings supply the sun when none is found.
    for (const Light* light : lights_) {
        if (light->Type() == LightType::Directional) {
            return {light->Direction(), light->Color(), light->Intensity()};
        }
    }
    return settings_.Sun();
}

}  // namespace engine

#pragma once
// The render registry: the module the front end reads each frame to draw the world.
//
// It keeps, per kind, the list of render components that are enabled on active objects, in the
// order they were enabled; components join and leave it from OnEnable and OnDisable, so the
// front end never scans the world. It also holds the render settings (sky, ambient light, sun).
//
//   world.AddModule<engine::RenderRegistry>(world);   // at start-up; adopts what is enabled
//   auto* render = engine::RenderRegistry::Find(world);
//   render->CollectMeshInstances(instances);          // one instanced draw per mesh kind
//   render->Settings().SetSky(night);
//
// The lists never hold a disabled or destroyed component; read them when drawing and don't keep
// the pointers across frames.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/render_component.h"
#include "engine/render/renderers.h"
#include "engine/render/trail.h"

namespace engine {

/// A sky: a vertical gradient from the horizon colour up to the top colour, and the tint it
/// gives the sun's light (a night sky dims it and turns it blue).
struct SkyMaterial {
    std::string name;
    Rgba topColor{0.25f, 0.45f, 0.85f, 1};
    Rgba horizonColor{0.75f, 0.85f, 0.95f, 1};
    Rgba sunlight{1, 1, 1, 1};  ///< multiplies the directional light's colour
    friend bool operator==(const SkyMaterial&, const SkyMaterial&) = default;
};

/// JSON form: {"name": "night", "top": [r, g, b, a], "horizon": [r, g, b, a], "sunlight": [r, g,
/// b, a]}; keys optional, no others.
template <>
struct FieldCodec<SkyMaterial> {
    static Json Write(const SkyMaterial& sky, WriteContext& ctx);
    static bool Read(SkyMaterial& sky, const Json& j, ReadContext& ctx, std::string& error);
};

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1, 0.5f};  ///< where the light travels, world space
    Rgba color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
};

/// Scene-wide lighting and sky; the game switches them per level (day, night, winter).
class RenderSettings {
public:
    const SkyMaterial& Sky() const { return sky_; }
    void SetSky(SkyMaterial sky) { sky_ = std::move(sky); }
    /// Light added to every lit surface.
    Rgba AmbientColor() const { return ambientColor_; }
    void SetAmbientColor(Rgba color) { ambientColor_ = color; }
    /// The sun used when no directional Light component is enabled.
    const DirectionalLight& Sun() const { return sun_; }
    void SetSun(const DirectionalLight& sun) { sun_ = sun; }

private:
    SkyMaterial sky_;
    Rgba ambientColor_{0.4f, 0.4f, 0.45f, 1};
    DirectionalLight sun_;
};

/// One mesh to draw: what an instanced draw call needs.
struct MeshInstance {
    glm::mat4 world{1};  ///< object to world
    Rgba color{1};
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    bool emissive = false;
    bool castShadows = true;
};

class RenderRegistry : public Module {
public:
    /// Lists every render component already enabled on an active object of `world`.
    explicit RenderRegistry(World& world);

    /// The registry module of `world`, or nullptr when it has none.
    static RenderRegistry* Find(const World& world);

    RenderSettings& Settings() { return settings_; }
    const RenderSettings& Settings() const { return settings_; }

    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<MeshRenderer*>& Meshes() const { return meshes_; }
    const std::vector<SkinnedMeshRenderer*>& SkinnedMeshes() const { return skinnedMeshes_; }
    const std::vector<SpriteRenderer*>& Sprites() const { return sprites_; }
    const std::vector<LineRenderer*>& Lines() const { return lines_; }
    const std::vector<TrailRenderer*>& Trails() const { return trails_; }
    const std::vector<ParticleEffect*>& ParticleEffects() const { return particleEffects_; }

    /// Replaces `out` with one entry per listed mesh renderer, grouped by mesh kind in
    /// PrimitiveMesh order, in list order within a kind.
    void CollectMeshInstances(std::vector<MeshInstance>& out) const;
    /// The first enabled directional Light, else the settings' sun.
    DirectionalLight Sun() const;

private:
    friend class RenderComponent;
    void Add(RenderComponent& c) { Change(c, true); }
    void Remove(RenderComponent& c) { Change(c, false); }
    void Change(RenderComponent& c, bool add);

    RenderSettings settings_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<SkinnedMeshRenderer*> skinnedMeshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<LineRenderer*> lines_;
    std::vector<TrailRenderer*> trails_;
    std::vector<ParticleEffect*> particleEffects_;
};

}  // namespace engine

#pragma once
// What the renderer needs to draw the world for one camera, gathered on the CPU each frame
// from the render registry: the mesh instances grouped for instanced drawing, the lighting,
// and one quad batch with every sprite, line and trail ribbon and particle.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/frontend/meshes.h"
#include "app/frontend/ui_batch.h"
#include "engine/render/registry.h"

namespace app {

/// One mesh instance as the instanced vertex shader reads it.
struct InstanceData {
    glm::mat4 model{1};
    glm::vec4 color{1};
    glm::vec4 params{0};  ///< x: 1 for emissive (unlit)
};

struct InstanceRange {
    int first = 0;
    int count = 0;
};

/// The mesh instances are drawn in passes: opaque ones, then translucent ones (alpha below 1)
/// blended over them. Mirrored instances (a negative scale) have their triangles wound the
/// other way, so they are drawn apart with the other face culled.
enum class MeshPass { Opaque, OpaqueMirrored, Translucent, TranslucentMirrored };
constexpr int kMeshPasses = 4;

/// Directional light and ambient light, ready for the shader.
struct SceneLighting {
    glm::vec3 toLight{0, 1, 0};  ///< unit vector towards the light, world space
    glm::vec3 color{1};          ///< light colour times intensity
    glm::vec3 ambient{0.4f};
};

/// The camera the world is drawn through: the first enabled one tagged "MainCamera", else the
/// first listed; nullptr when there is none.
const engine::Camera* MainCamera(const engine::RenderRegistry& registry);

class SceneBatch {
public:
    /// Rebuilds the batch from `registry` as seen by `camera` on a viewport of `width` ×
    /// `height` pixels.
    void Build(const engine::RenderRegistry& registry, const engine::Camera& camera, float width,
               float height);

    const glm::mat4& ViewProjection() const { return viewProjection_; }
    const SceneLighting& Lighting() const { return lighting_; }

    /// The instances in drawing order: by pass, then by mesh kind in PrimitiveMesh order, then
    /// by level of detail (from the size on the screen).
    const std::vector<InstanceData>& Instances() const { return instances_; }
    /// The instances of one group.
    InstanceRange Range(MeshPass pass, engine::PrimitiveMesh mesh, int detail) const {
        return ranges_[Slot(pass, mesh, detail)];
    }
    /// Number of instances of a kind in a pass, all levels of detail.
    int Count(MeshPass pass, engine::PrimitiveMesh mesh) const;

    /// Sprites (by sorting order), then lines, trails and particles, in world units; alpha
    /// blended, drawn after the meshes.
    const QuadBatch& Flat() const { return flat_; }

private:
    static size_t Slot(MeshPass pass, engine::PrimitiveMesh mesh, int detail) {
        return (static_cast<size_t>(pass) * engine::kPrimitiveMeshCount + static_cast<size_t>(mesh)) *
                   kDetailLevels +
               static_cast<size_t>(detail);
    }
    void AddInstances(const engine::RenderRegistry& registry);
    /// Level of detail for a mesh drawn with `model`.
    int Detail(const glm::mat4& model) const;
    void AddSprites(const engine::RenderRegistry& registry);
    void AddLines(const engine::RenderRegistry& registry);
    void AddTrails(const engine::RenderRegistry& registry);
    void AddParticles(const engine::RenderRegistry& registry);
    /// A camera-facing ribbon through `points_` with per-point widths and colours.
    void AddRibbon();
    const SpriteLook& Look(const std::string& sprite);

    glm::mat4 viewProjection_{1};
    glm::vec3 cameraPosition_{0};
    glm::vec3 cameraForward_{0, 0, 1};
    glm::vec3 cameraRight_{1, 0, 0};
    glm::vec3 cameraUp_{0, 1, 0};
    bool orthographic_ = false;
    float pixelsPerUnit_ = 1;  // at distance 1 (perspective) or anywhere (orthographic)
    SceneLighting lighting_;

    static constexpr size_t kSlots = kMeshPasses * engine::kPrimitiveMeshCount * kDetailLevels;
    std::vector<engine::MeshInstance> collected_;
    std::vector<std::uint8_t> slots_;  // per collected instance
    std::vector<InstanceData> instances_;
    std::array<InstanceRange, kSlots> ranges_{};

    QuadBatch flat_;
    struct RibbonPoint {
        glm::vec3 position;
        float width;
        glm::vec4 color;
    };
    std::vector<RibbonPoint> points_;
    std::vector<const engine::SpriteRenderer*> sprites_;
    std::unordered_map<std::string, SpriteLook> looks_;
};

}  // namespace app

#pragma once
// What the renderer needs to draw the world for one camera, gathered on the CPU each frame
// from the render registry: the mesh instances grouped for instanced drawing, the lighting,
// and one quad batch with the characters' shadows and every sprite, line and trail ribbon and
// particle. Also the sky, and the screen-edge look of slow motion, drawn over the world.
//
// Meshes on the camera's object or below it move with the camera, so on the screen they always
// look the same: they are the backdrop (far hills, the moon). They must lie beyond everything
// else. The renderer draws them, over the sky, into an image that it redraws only when the
// backdrop key changes, and shows that image wherever the world leaves the screen empty.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/frontend/figure.h"
#include "app/frontend/meshes.h"
#include "app/frontend/sprite_looks.h"
#include "engine/render/registry.h"

namespace app {

/// One mesh instance as the instanced vertex shader reads it.
struct InstanceData {
    glm::mat4 model{1};
    glm::vec4 color{1};
    glm::vec4 params{0};  ///< x: 1 for emissive (unlit); y: 1 for a figure's piece (rim lit)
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

/// Where a mesh instance's light is worked out (see mesh_shader.h). Per vertex costs a software
/// renderer nothing per pixel, and on round meshes with no highlight it looks the same to within
/// a level or two. Per pixel is kept for the round pieces of figures, whose rim light along the
/// outline falls off too fast for their few vertices, and for the backdrop's round meshes, large
/// and drawn only when the backdrop's picture changes. Flat meshes are always lit per vertex.
enum class MeshLight { PerVertex, PerPixel };
constexpr int kMeshLights = 2;

/// Mesh instances grouped for instanced drawing: by pass, then by mesh kind in PrimitiveMesh
/// order, then by level of detail (from the size on the screen; cubes, planes and quads, the
/// same at every level, are all at level 0), then by light, then near to far in the opaque
/// passes.
class MeshGroups {
public:
    /// The instances in that order.
    const std::vector<InstanceData>& Instances() const { return instances_; }
    /// The instances of one group.
    InstanceRange Range(MeshPass pass, engine::PrimitiveMesh mesh, int detail, MeshLight light) const {
        return ranges_[Slot(pass, mesh, detail, light)];
    }
    /// Number of instances of a kind in a pass, all levels of detail and lights.
    int Count(MeshPass pass, engine::PrimitiveMesh mesh) const;

    /// One cube lit as `light` in every pass, each placed by a zero matrix, so it covers no
    /// pixel: drawing them readies a program in the states meshes are drawn in (GlRenderer::WarmUp).
    static MeshGroups Unseen(MeshLight light);

private:
    friend class SceneBatch;
    static constexpr size_t kSlots = kMeshPasses * engine::kPrimitiveMeshCount * kDetailLevels * kMeshLights;
    static size_t Slot(MeshPass pass, engine::PrimitiveMesh mesh, int detail, MeshLight light) {
        return ((static_cast<size_t>(pass) * engine::kPrimitiveMeshCount + static_cast<size_t>(mesh)) *
                    kDetailLevels +
                static_cast<size_t>(detail)) *
                   kMeshLights +
               static_cast<size_t>(light);
    }

    std::vector<InstanceData> instances_;
    std::array<InstanceRange, kSlots> ranges_{};
};

/// The light of the scene, ready for the shader: the sun, ambient light from a hemisphere (the
/// sky above, the warm bounce off the ground below), a rim light that lifts the figures off
/// the ground behind them, and haze that fades far things into the horizon colour.
struct SceneLighting {
    glm::vec3 toLight{0, 1, 0};     ///< unit vector towards the light, world space
    glm::vec3 color{1};             ///< light colour times intensity
    glm::vec3 skyAmbient{0.4f};     ///< ambient light on faces turned straight up
    glm::vec3 groundAmbient{0.4f};  ///< ambient light on faces turned straight down
    glm::vec3 rimColor{0};          ///< added at a figure's outline, where it is seen edge-on
    glm::vec3 hazeColor{1};         ///< what far things fade into (the sky's horizon)
    glm::vec3 haze{1e9f, 2e9f, 0};  ///< x: depth where haze begins, y: where it is full (world
                                    ///< units in front of the camera); z: full strength, 0..1
    glm::vec3 toCamera{0, 0, -1};   ///< unit vector against the view direction, world space
    glm::vec3 tint{1};              ///< multiplies every colour drawn (the look of slow motion)
};

/// The lighting for a scene with these render settings and sky: the sun's colour is tinted by the
/// sky's sunlight; the ambient colour of the settings is shared between the hemisphere's halves,
/// tinted by the sky's top colour above and, below, warm and tinted by the sunlight as light
/// bounced off the ground is; the rim and the haze take the horizon colour. A sky with no colour
/// (alpha 0 at both ends) leaves the ambient light above untinted, with no rim light and no haze.
SceneLighting LightingFor(const engine::DirectionalLight& sun, const engine::RenderSettings& settings);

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
    /// Height of the horizon on the screen, as a fraction from the bottom (0) to the top (1);
    /// outside that range when the camera looks far up or down.
    float Horizon() const { return horizon_; }
    const SceneLighting& Lighting() const { return lighting_; }
    /// Sets the tint of the lighting (after Build, which resets it to white).
    void SetTint(glm::vec3 tint) { lighting_.tint = tint; }

    /// The world's mesh instances, and the figures' pieces.
    const MeshGroups& World() const { return world_; }
    /// The meshes on the camera (see the top of this file).
    const MeshGroups& Backdrop() const { return backdrop_; }
    /// Changes whenever the image of the backdrop over the sky would: when its meshes, their
    /// place relative to the camera or their colours change, or the lens, the lighting (but
    /// for its tint), the sky or the viewport do.
    std::uint64_t BackdropKey() const { return backdropKey_; }

    /// Shadows under the figures, sprites (by sorting order), then lines, trails and particles,
    /// in world units; alpha blended, drawn after the meshes.
    const QuadBatch& Flat() const { return flat_; }

    /// How a line is drawn: a wide soft glow of its colour under a narrower core that is
    /// lighter towards white.
    static constexpr float kGlowWidth = 2.6f;   ///< the glow's width over the line's
    static constexpr float kGlowAlpha = 0.35f;  ///< the glow's opacity over the line's
    static constexpr float kCoreWhite = 0.45f;  ///< how far the core's colour goes to white
    /// A trail narrows from its full width at the head to this fraction at the tail.
    static constexpr float kTrailTailWidth = 0.25f;
    /// Particles shrink to this fraction of their size by the end of their life.
    static constexpr float kParticleEndSize = 0.4f;
    /// A figure's shadow: size across (along x) and deep (along z) for a figure of scale 1
    /// standing on the ground, and its opacity there. It shrinks and fades as the figure
    /// rises, and is not drawn once the figure is kShadowReach above the ground.
    static constexpr float kShadowWidth = 0.95f;
    static constexpr float kShadowDepth = 0.7f;
    static constexpr float kShadowAlpha = 0.42f;
    static constexpr float kShadowReach = 3.0f;

private:
    /// Gathers the meshes and figures into world_ and backdrop_, and the backdrop key.
    void AddInstances(const engine::RenderRegistry& registry, const engine::Camera& camera);
    /// Sorts `collected` into `groups`; those from index `figuresFrom` on are figure pieces. The
    /// round ones of `backdrop` meshes are lit per pixel, as are the figures' (see MeshLight).
    void Group(const std::vector<engine::MeshInstance>& collected, size_t figuresFrom, bool backdrop,
               MeshGroups& groups);
    /// The top edges of the boxes tagged "Ground", for the shadows.
    void CollectGround(const engine::RenderRegistry& registry);
    /// A soft dark ellipse on the ground under each figure: on the highest ground top below
    /// its soles within kShadowReach (along the slope of that top), else just under its soles
    /// (it stands on something that is not ground, such as a scaffold).
    void AddShadows();
    /// Level of detail for a round `mesh` drawn with `model`.
    int Detail(engine::PrimitiveMesh mesh, const glm::mat4& model) const;
    /// Drops from collected_ the instances whose bounding sphere lies wholly outside the view
    /// (most of a level is off the screen, and a software renderer shades every vertex it is
    /// sent), keeping the order; `figuresFrom` follows the figures' pieces.
    void DropOutsideView(size_t& figuresFrom);
    void AddSprites(const engine::RenderRegistry& registry);
    void AddLines(const engine::RenderRegistry& registry);
    void AddTrails(const engine::RenderRegistry& registry);
    void AddParticles(const engine::RenderRegistry& registry);
    /// A camera-facing ribbon through `points_` with per-point widths and colours, drawn as
    /// `shape`: Solid, or SoftDot to fade across its width from the middle to nothing at the
    /// edges. The widths are scaled by `widthScale`, the alphas by `alphaScale`, and the colours
    /// taken `whiten` of the way (0 to 1) to white.
    void AddRibbon(Shape shape, float widthScale, float alphaScale, float whiten);
    const SpriteLook& Look(const std::string& sprite);

    glm::mat4 viewProjection_{1};
    /// The view's six sides as planes (xyz unit normal into the view, w offset).
    std::array<glm::vec4, 6> viewPlanes_{};
    float horizon_ = 0.5f;
    glm::vec3 cameraPosition_{0};
    glm::vec3 cameraForward_{0, 0, 1};
    glm::vec3 cameraRight_{1, 0, 0};
    glm::vec3 cameraUp_{0, 1, 0};
    bool orthographic_ = false;
    float pixelsPerUnit_ = 1;  // at distance 1 (perspective) or anywhere (orthographic)
    SceneLighting lighting_;

    std::vector<engine::MeshInstance> collected_, backdropCollected_;
    MeshGroups world_, backdrop_;
    std::uint64_t backdropKey_ = 0;
    std::vector<FigureFootprint> footprints_;
    struct GroundEdge {
        glm::vec3 left, right;  // ends of the top edge, left.x < right.x
        float nearZ, farZ;      // the top face's extent along z
    };
    std::vector<GroundEdge> ground_;
    std::vector<std::uint8_t> slots_;  // per collected instance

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

/// Appends the sky behind the world of `scene` for a screen of `size` pixels to `out`: the
/// horizon colour below the horizon, then a gradient through a colour between the two, which
/// keeps the sky pale low down, to the top colour at the top of the screen. Appends nothing
/// for a sky with no colour (alpha 0 at both ends).
void AppendSky(const engine::SkyMaterial& sky, const SceneBatch& scene, glm::vec2 size, QuadBatch& out);

/// The look of slow motion: a cool tint over the world and a dark blue vignette at the screen
/// edges, fading in while the time scale is between 0 and 1 (exclusive; 0 is a pause, not slow
/// motion) and out otherwise, over kFadeSeconds of real time.
class SlowMotionLook {
public:
    static constexpr float kFadeSeconds = 0.15f;
    /// What the world's colours are multiplied by when fully shown.
    static constexpr glm::vec3 kCoolTint{0.82f, 0.93f, 1.12f};
    /// The vignette fills the screen outside an ellipse this fraction of the half size.
    static constexpr float kClearMiddle = 0.85f;

    /// Advances the fade by one frame of `realSeconds` at `timeScale`.
    void Update(float timeScale, float realSeconds);
    /// 0 (not shown) to 1 (fully shown).
    float Strength() const { return strength_; }
    /// The tint at `strength`: white at 0, kCoolTint at 1. It is applied to the colours of the
    /// meshes and the sky as they are drawn, which costs no pixels of its own.
    static glm::vec3 Tint(float strength);

    /// Appends the vignette at `strength` for a screen of `size` pixels to `batch`: Solid quads
    /// with per-vertex colours in a ring between the clear middle (transparent) and the screen's
    /// edge (darkest in the corners). Appends nothing at strength 0.
    static void Append(float strength, glm::vec2 size, QuadBatch& batch);

private:
    float strength_ = 0;
};

}  // namespace app

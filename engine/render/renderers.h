#pragma once
// Renderers and lights: what the front end draws for an object, as plain data.
//
// Every renderer draws in its object's world space (Transform::LocalToWorld), except where
// noted. The front end reads them through the RenderRegistry (registry.h).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/ref.h"
#include "engine/render/render_component.h"

namespace engine {

/// Built-in meshes, in object units:
///   Cube      edges 1, centred on the origin
///   Sphere    diameter 1, centred
///   Capsule   height 2 along y (caps included), diameter 1, centred
///   Cylinder  height 2 along y, diameter 1, centred
///   Plane     10 × 10 in the x-z plane, facing +y
///   Quad      1 × 1 in the x-y plane, facing −z (towards a camera looking along +z)
enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
constexpr int kPrimitiveMeshCount = 6;

class MeshRenderer : public RenderComponent {
public:
    MeshRenderer() : RenderComponent(RenderKind::Mesh) {}
    static void Describe(FieldTable<MeshRenderer>& t);

    PrimitiveMesh Mesh() const { return mesh_; }
    /// A value outside PrimitiveMesh is logged as an error and replaced by Cube.
    void SetMesh(PrimitiveMesh mesh);
    Rgba Color() const { return color_; }
    void SetColor(Rgba color) { color_ = color; }
    /// Emissive meshes show their colour at full strength, unlit.
    bool Emissive() const { return emissive_; }
    void SetEmissive(bool emissive) { emissive_ = emissive; }
    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }

    /// Object to world matrix of the mesh.
    glm::mat4 WorldMatrix() const;

    /// Checks the mesh kind read from an asset before the registry lists the renderer.
    void OnEnable() override;

private:
    PrimitiveMesh mesh_ = PrimitiveMesh::Cube;
    Rgba color_{1};
    bool emissive_ = false;
    bool castShadows_ = true;
};

/// One material slot of a skinned mesh: a name the front end knows and a tint.
struct Material {
    std::string name;
    Rgba color{1};
    friend bool operator==(const Material&, const Material&) = default;
};

/// JSON form: {"name": "ninja_red", "color": [r, g, b, a]}; both keys optional, no others.
template <>
struct FieldCodec<Material> {
    static Json Write(const Material& m, WriteContext& ctx);
    static bool Read(Material& m, const Json& j, ReadContext& ctx, std::string& error);
};

/// A character figure: a named mesh posed by an animator. The game changes skins by changing
/// the mesh id and the material list.
class SkinnedMeshRenderer : public RenderComponent {
public:
    SkinnedMeshRenderer() : RenderComponent(RenderKind::SkinnedMesh) {}
    static void Describe(FieldTable<SkinnedMeshRenderer>& t);

    /// Name of the figure the front end draws, e.g. "ninja_default".
    const std::string& MeshId() const { return meshId_; }
    void SetMeshId(std::string id) { meshId_ = std::move(id); }
    const std::vector<Material>& Materials() const { return materials_; }
    void SetMaterials(std::vector<Material> materials) { materials_ = std::move(materials); }

    /// The component whose pose this figure shows: the one set, else the first component
    /// registered as "Animator" on this object or the nearest ancestor that has one (looked
    /// up on each call until found); nullptr when there is none.
    Component* PoseSource() const;
    void SetPoseSource(Component* source) { poseSource_ = Ref<Component>(source); }

private:
    std::string meshId_;
    std::vector<Material> materials_;
    Ref<Component> poseSource_;
    mutable Ref<Component> foundPoseSource_;  // the lookup's result; not a set-up field
};

/// A flat image, 1 × 1 object units in the x-y plane, facing −z like the Quad mesh.
class SpriteRenderer : public RenderComponent {
public:
    SpriteRenderer() : RenderComponent(RenderKind::Sprite) {}
    static void Describe(FieldTable<SpriteRenderer>& t);

    /// Resource path or name of the image.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    Rgba Color() const { return color_; }
    void SetColor(Rgba color) { color_ = color; }
    /// Sprites draw in increasing order; equal orders keep the registry order.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    /// Mirrors the image left to right.
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }

private:
    std::string sprite_;
    Rgba color_{1};
    int sortingOrder_ = 0;
    bool flipX_ = false;
};

/// A polyline with width and colour blended from its first to its last point.
class LineRenderer : public RenderComponent {
public:
    LineRenderer() : RenderComponent(RenderKind::Line) {}
    static void Describe(FieldTable<LineRenderer>& t);

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    /// Resizes the point list: points kept keep their value, new points are at the origin.
    void SetPositionCount(int count);
    /// Point `index` as stored (world or object units, see UseWorldSpace). Logs an error and
    /// returns the origin when the index is out of range.
    glm::vec3 Position(int index) const;
    /// Logs an error and changes nothing when the index is out of range.
    void SetPosition(int index, const glm::vec3& position);
    const std::vector<glm::vec3>& Positions() const { return positions_; }
    /// Replaces every point (and so the count).
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    /// Point `index` in world space, whatever the space it is stored in.
    glm::vec3 WorldPosition(int index) const;

    /// Widths at the first and the last point, in world units.
    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    Rgba StartColor() const { return startColor_; }
    Rgba EndColor() const { return endColor_; }
    void SetColors(Rgba start, Rgba end) {
        startColor_ = start;
        endColor_ = end;
    }
    /// A looped line also joins its last point to its first.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// True: points are world positions. False: they are in the object's space and move with it.
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

private:
    bool InRange(int index, const char* what) const;

    std::vector<glm::vec3> positions_;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Rgba startColor_{1};
    Rgba endColor_{1};
    bool loop_ = false;
    bool useWorldSpace_ = true;
};

enum class LightType { Directional, Point };

/// A light. A directional light shines along its object's forward axis; a point light from
/// its object's position out to `range` world units.
class Light : public RenderComponent {
public:
    Light() : RenderComponent(RenderKind::Light) {}
    static void Describe(FieldTable<Light>& t);

    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Rgba Color() const { return color_; }
    void SetColor(Rgba color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    float Range() const { return range_; }
    void SetRange(float range) { range_ = range; }

    /// Direction the light travels (world, unit length).
    glm::vec3 Direction() const;

private:
    LightType type_ = LightType::Directional;
    Rgba color_{1};
    float intensity_ = 1;
    float range_ = 10;
};

}  // namespace engine

/*
 * Holds the field tables of the mesh, skinned mesh, sprite, line and light components, together
 * with the checks and lookups too long for the header. A loaded field lands straight in its
 * member, so a rule kept by a setter has to be applied again when the component is enabled. Line
 * points share one range check, and world-space results are worked out from the object's transform
 * on each call.
 */
#include "engine/render/renderers.h"

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/render/internal/codec_util.h"

namespace engine {

void MeshRenderer::Describe(FieldTable<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh_)
        .Field("color", &MeshRenderer::color_)
        .Field("emissive", &MeshRenderer::emissive_)
        .Field("castShadows", &MeshRenderer::castShadows_);
}

// Kinds 0 to 5 pass; 6 or -1, which a cast can produce, becomes Cube. kPrimitiveMeshCount must
// therefore grow with the enum, or a new last kind would be refused.
void MeshRenderer::SetMesh(PrimitiveMesh mesh) {
    const int kind = static_cast<int>(mesh);
    if (kind < 0 || kind >= kPrimitiveMeshCount) {
        LogError("mesh renderer on \"{}\": unknown mesh kind {}; drawing a cube", ObjectName(), kind);
        mesh = PrimitiveMesh::Cube;
    }
    mesh_ = mesh;
}

void MeshRenderer::OnEnable() {
    // Passing the member through its own setter repairs a bad loaded value. It has to happen
    // before the base call, which puts the renderer where the front end can read it.
    SetMesh(mesh_);
    RenderComponent::OnEnable();
}

glm::mat4 MeshRenderer::WorldMatrix() const {
    return transform().LocalToWorld();
}

Json FieldCodec<Material>::Write(const Material& m, WriteContext& ctx) {
    return Json{{"name", m.name}, {"color", FieldCodec<Rgba>::Write(m.color, ctx)}};
}

bool FieldCodec<Material>::Read(Material& m, const Json& j, ReadContext& ctx, std::string& error) {
    if (!j.is_object()) {
        error = "expected a material object {\"name\": ..., \"color\": [r, g, b, a]}";
        return false;
    }
    // A misspelt key such as "colour" fails the read instead of being ignored.
    if (!render_detail::OnlyKnownKeys(j, {"name", "color"}, error)) return false;
    // Reading into a local leaves the caller's material untouched on failure. A missing key gives
    // the default, not the caller's old value: {"name": "a"} yields a white material.
    Material out;
    if (auto name = j.find("name");
        name != j.end() && !FieldCodec<std::string>::Read(out.name, *name, ctx, error)) {
        error = "name: " + error;
        return false;
    }
    if (auto color = j.find("color");
        color != j.end() && !FieldCodec<Rgba>::Read(out.color, *color, ctx, error)) {
        error = "color: " + error;
        return false;
    }
    m = std::move(out);
    return true;
}

void SkinnedMeshRenderer::Describe(FieldTable<SkinnedMeshRenderer>& t) {
    t.Field("mesh", &SkinnedMeshRenderer::meshId_)
        .Field("materials", &SkinnedMeshRenderer::materials_)
        .Field("poseSource", &SkinnedMeshRenderer::poseSource_);
}

Component* SkinnedMeshRenderer::PoseSource() const {
    if (Component* set = poseSource_.Get()) return set;
    if (Component* found = foundPoseSource_.Get()) return found;
    // The animation module sits beside this one, so the animator is recognised by its
    // registered type name rather than by its C++ type.
    const TypeInfo* animator = ComponentTypes::Find("Animator");
    if (!animator) return nullptr;
    // The object itself is searched before its ancestors, so the nearest animator wins, and the
    // first in component order on one object.
    for (const Object* o = &object(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsDestroyed() && animator->isInstance(*c)) {
                // Later calls return this one for as long as the reference resolves, so a nearer
                // animator added afterwards is not noticed.
                foundPoseSource_ = Ref<Component>(c.get());
                return c.get();
            }
        }
    }
    return nullptr;
}

void SpriteRenderer::Describe(FieldTable<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color_)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder_)
        .Field("flipX", &SpriteRenderer::flipX_);
}

void LineRenderer::Describe(FieldTable<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions_)
        .Field("startWidth", &LineRenderer::startWidth_)
        .Field("endWidth", &LineRenderer::endWidth_)
        .Field("startColor", &LineRenderer::startColor_)
        .Field("endColor", &LineRenderer::endColor_)
        .Field("loop", &LineRenderer::loop_)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace_);
}

void LineRenderer::SetPositionCount(int count) {
    // Must come before the cast: -1 as size_t would ask for an enormous list.
    if (count < 0) {
        LogError("line on \"{}\": position count {} is negative; using 0", ObjectName(), count);
        count = 0;
    }
    positions_.resize(static_cast<size_t>(count), glm::vec3(0));
}

// With three points, indexes 0 to 2 pass; an empty line refuses every index. Callers cast to
// size_t only after this check.
bool LineRenderer::InRange(int index, const char* what) const {
    if (index >= 0 && index < PositionCount()) return true;
    LogError("line on \"{}\": {} index {} is out of range (count {})", ObjectName(), what, index,
             PositionCount());
    return false;
}

glm::vec3 LineRenderer::Position(int index) const {
    return InRange(index, "read of") ? positions_[static_cast<size_t>(index)] : glm::vec3(0);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (InRange(index, "write to")) positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
    const glm::vec3 p = Position(index);
    // For a bad index in object space, the zero point from Position is transformed too, so the
    // result is not the world origin.
    return useWorldSpace_ ? p : transform().TransformPoint(p);
}

void Light::Describe(FieldTable<Light>& t) {
    t.Field("type", &Light::type_)
        .Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_)
        .Field("range", &Light::range_);
}

glm::vec3 Light::Direction() const {
    return transform().Forward();
}

}  // namespace engine

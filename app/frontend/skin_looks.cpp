#include "app/frontend/skin_looks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "app/frontend/icon_painter.h"

namespace app {

namespace {

using engine::Joint;
using engine::PrimitiveMesh;

enum Extra : unsigned {
    kHeadband = 1u << 0,
    kLongTails = 1u << 1,
    kBelt = 1u << 2,
    kEars = 1u << 3,
    kHelmet = 1u << 4,
    kPads = 1u << 5,
    kVisor = 1u << 6,
    kMask = 1u << 7,
};

struct SkinLook {
    std::string_view meshId;
    unsigned extras;
    // Portrait colours: hood, face (or visor), accent, trim.
    glm::vec3 hood, face, accent, trim;
};

// By skin number; the colours are slots 1, 5, 6 and 7 of the skin's material set.
constexpr std::array<SkinLook, 10> kSkins{{
    {"skin_shadow",
     kHeadband | kBelt,
     {0.1f, 0.11f, 0.16f},
     {0.98f, 0.84f, 0.7f},
     {0.1f, 0.55f, 1.0f},
     {0.08f, 0.45f, 0.9f}},
    {"skin_circuit",
     kBelt | kPads | kVisor,
     {0.12f, 0.13f, 0.16f},
     {0.1f, 1.0f, 0.85f},
     {0.1f, 0.95f, 0.8f},
     {0.62f, 0.66f, 0.72f}},
    {"skin_ember",
     kHeadband | kBelt,
     {0.14f, 0.08f, 0.08f},
     {0.98f, 0.84f, 0.7f},
     {1.0f, 0.76f, 0.1f},
     {1.0f, 0.5f, 0.1f}},
    {"skin_jester",
     kBelt | kEars,
     {0.3f, 0.1f, 0.42f},
     {0.96f, 0.96f, 0.96f},
     {0.55f, 0.86f, 0.2f},
     {0.98f, 0.8f, 0.2f}},
    {"skin_tiger",
     kBelt | kEars,
     {0.95f, 0.55f, 0.12f},
     {0.98f, 0.92f, 0.8f},
     {0.16f, 0.1f, 0.08f},
     {0.95f, 0.55f, 0.12f}},
    {"skin_ashen",
     kHeadband | kLongTails | kBelt,
     {0.3f, 0.28f, 0.26f},
     {0.86f, 0.83f, 0.78f},
     {0.58f, 0.08f, 0.1f},
     {0.7f, 0.66f, 0.6f}},
    {"skin_iron",
     kHelmet | kPads | kBelt | kVisor,
     {0.63f, 0.66f, 0.71f},
     {0.98f, 0.76f, 0.2f},
     {0.2f, 0.3f, 0.46f},
     {0.86f, 0.68f, 0.25f}},
    {"skin_sunrise",
     kHeadband | kLongTails | kBelt,
     {0.22f, 0.14f, 0.1f},
     {0.98f, 0.84f, 0.7f},
     {0.9f, 0.12f, 0.12f},
     {0.2f, 0.3f, 0.8f}},
    {"skin_viper",
     kBelt | kVisor,
     {0.05f, 0.1f, 0.07f},
     {1.0f, 0.9f, 0.1f},
     {0.86f, 0.8f, 0.15f},
     {0.05f, 0.1f, 0.07f}},
    {"skin_spirit",
     kMask | kBelt,
     {0.08f, 0.06f, 0.2f},
     {0.3f, 0.9f, 1.0f},
     {0.6f, 0.4f, 1.0f},
     {0.93f, 0.95f, 1.0f}},
}};

constexpr int kFaceSlot = 5, kAccentSlot = 6, kTrimSlot = 7;
constexpr glm::vec3 kSilhouette{0.05f, 0.05f, 0.07f};

const SkinLook* LookFor(std::string_view meshId) {
    for (const SkinLook& look : kSkins) {
        if (look.meshId == meshId) return &look;
    }
    return nullptr;
}

glm::mat4 Placed(const glm::vec3& at, const glm::vec3& degrees, const glm::vec3& size) {
    glm::mat4 m = glm::translate(glm::mat4(1), at);
    m = glm::rotate(m, glm::radians(degrees.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(degrees.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(degrees.z), {0, 0, 1});
    return glm::scale(m, size);
}

}  // namespace

void AppendSkinExtras(std::string_view meshId, const glm::mat4& objectToWorld, const engine::Pose& pose,
                      const std::vector<engine::Material>& materials,
                      std::vector<engine::MeshInstance>& out) {
    const SkinLook* look = LookFor(meshId);
    if (!look) return;
    const auto slot = [&](int s) {
        if (materials.empty()) return engine::Rgba(0.6f, 0.6f, 0.6f, 1);
        const auto i = static_cast<size_t>(s);
        return i < materials.size() && !materials[i].name.empty() ? materials[i].color : materials[0].color;
    };
    const std::array<glm::mat4, engine::kJointCount> joints = engine::JointMatrices(pose);
    const auto add = [&](Joint joint, PrimitiveMesh mesh, int colourSlot, const glm::vec3& at,
                         const glm::vec3& size, const glm::vec3& degrees = glm::vec3(0), bool glow = false) {
        engine::MeshInstance piece;
        piece.world = objectToWorld * joints[static_cast<size_t>(joint)] * Placed(at, degrees, size);
        piece.color = slot(colourSlot);
        piece.mesh = mesh;
        // A silhouette's visor does not glow.
        piece.emissive = glow && colourSlot < static_cast<int>(materials.size()) &&
                         !materials[static_cast<size_t>(colourSlot)].name.empty();
        out.push_back(piece);
    };
    const unsigned e = look->extras;
    if (e & kHeadband) {
        const float tail = e & kLongTails ? 0.62f : 0.36f;
        add(Joint::Head, PrimitiveMesh::Cylinder, kAccentSlot, {0, 0.19f, 0.01f}, {0.405f, 0.032f, 0.385f});
        add(Joint::Head, PrimitiveMesh::Sphere, kAccentSlot, {0, 0.18f, -0.19f}, {0.07f, 0.08f, 0.07f});
        add(Joint::Head, PrimitiveMesh::Cube, kAccentSlot, {0.02f, 0.2f, -0.2f - tail / 2},
            {0.025f, 0.075f, tail}, {-14, 12, 0});
        add(Joint::Head, PrimitiveMesh::Cube, kAccentSlot, {-0.02f, 0.13f, -0.18f - tail * 0.4f},
            {0.025f, 0.065f, tail * 0.8f}, {16, -10, 0});
    }
    if (e & kBelt) {
        add(Joint::Hips, PrimitiveMesh::Cylinder, kAccentSlot, {0, 0.08f, 0}, {0.375f, 0.035f, 0.285f});
        add(Joint::Hips, PrimitiveMesh::Sphere, kAccentSlot, {0.1f, 0.08f, 0.13f}, {0.07f, 0.06f, 0.05f});
    }
    if (e & kEars) {
        for (float side : {-1.0f, 1.0f}) {
            add(Joint::Head, PrimitiveMesh::Sphere, kTrimSlot, {side * 0.14f, 0.3f, -0.02f},
                {0.11f, 0.13f, 0.07f}, {0, 0, side * -20});
        }
    }
    if (e & kHelmet) {
        add(Joint::Head, PrimitiveMesh::Cylinder, kTrimSlot, {0, 0.14f, 0}, {0.47f, 0.025f, 0.45f});
        add(Joint::Head, PrimitiveMesh::Cube, kTrimSlot, {0, 0.33f, -0.01f}, {0.05f, 0.1f, 0.38f});
    }
    if (e & kPads) {
        add(Joint::UpperArmL, PrimitiveMesh::Sphere, kTrimSlot, {0, 0.02f, 0}, {0.21f, 0.14f, 0.21f});
        add(Joint::UpperArmR, PrimitiveMesh::Sphere, kTrimSlot, {0, 0.02f, 0}, {0.21f, 0.14f, 0.21f});
    }
    if (e & kVisor) {
        add(Joint::Head, PrimitiveMesh::Sphere, kFaceSlot, {0, 0.12f, 0.09f}, {0.415f, 0.075f, 0.255f},
            glm::vec3(0), true);
    }
    if (e & kMask) {
        add(Joint::Head, PrimitiveMesh::Sphere, kTrimSlot, {0, 0.1f, 0.1f}, {0.33f, 0.36f, 0.23f});
        for (float side : {-1.0f, 1.0f}) {
            add(Joint::Head, PrimitiveMesh::Sphere, kFaceSlot, {side * 0.075f, 0.14f, 0.215f},
                {0.06f, 0.028f, 0.02f}, glm::vec3(0), true);
        }
        add(Joint::Head, PrimitiveMesh::Sphere, kAccentSlot, {0, 0.03f, 0.22f}, {0.03f, 0.07f, 0.02f});
    }
}

bool AddSkinPortrait(QuadBatch& batch, std::string_view sprite, const engine::PixelRect& rect, float alpha) {
    constexpr std::string_view kPrefix = "skin_portrait_";
    if (sprite.substr(0, kPrefix.size()) != kPrefix) return false;
    std::string_view rest = sprite.substr(kPrefix.size());
    int number = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || number < 0 || number >= static_cast<int>(kSkins.size())) return false;
    const bool locked = rest.substr(static_cast<size_t>(end - rest.data())) == "_locked";
    const SkinLook& look = kSkins[static_cast<size_t>(number)];

    // A square fitted in the rect; shapes are placed in units of its half side, y up.
    const float side = std::min(rect.width, rect.height);
    const glm::vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const float h = side / 2;
    const auto colour = [&](const glm::vec3& c) { return glm::vec4(locked ? kSilhouette : c, alpha); };
    const auto put = [&](Shape shape, glm::vec2 at, glm::vec2 size, const glm::vec3& c, float corner = 1) {
        const engine::PixelRect r{centre.x + (at.x - size.x / 2) * h, centre.y + (at.y - size.y / 2) * h,
                                  size.x * h, size.y * h};
        batch.AddRect(r, colour(c), shape, kFullQuad, -1, 0, corner);
    };
    const unsigned e = look.extras;
    if (e & kEars) {
        put(Shape::Circle, {-0.55f, 0.62f}, {0.42f, 0.48f}, look.trim);
        put(Shape::Circle, {0.55f, 0.62f}, {0.42f, 0.48f}, look.trim);
    }
    if (e & kHeadband) {
        const float tail = e & kLongTails ? 0.7f : 0.45f;
        put(Shape::RoundedRect, {0.62f + tail / 2, 0.22f}, {tail, 0.14f}, look.accent);
        put(Shape::RoundedRect, {0.58f + tail / 2, 0.02f}, {tail * 0.8f, 0.12f}, look.accent);
    }
    put(Shape::Circle, {0, 0}, {1.6f, 1.6f}, look.hood);
    if (e & kHelmet) {
        put(Shape::RoundedRect, {0, 0.78f}, {0.2f, 0.4f}, look.trim);
        put(Shape::RoundedRect, {0, 0.28f}, {1.76f, 0.14f}, look.trim);
    }
    if (e & kMask) {
        put(Shape::Circle, {0, -0.05f}, {1.05f, 1.2f}, look.trim);
        put(Shape::RoundedRect, {-0.24f, 0.08f}, {0.26f, 0.1f}, look.face);
        put(Shape::RoundedRect, {0.24f, 0.08f}, {0.26f, 0.1f}, look.face);
        put(Shape::RoundedRect, {0, -0.38f}, {0.08f, 0.22f}, look.accent);
    } else {
        // The eye slit (a visor glows in its colour), with the eyes in it.
        put(Shape::RoundedRect, {0, 0.02f}, {1.3f, e & kVisor ? 0.3f : 0.36f}, look.face);
        if (!(e & kVisor)) {
            put(Shape::Circle, {-0.26f, 0.02f}, {0.16f, 0.2f}, {0.04f, 0.04f, 0.06f});
            put(Shape::Circle, {0.26f, 0.02f}, {0.16f, 0.2f}, {0.04f, 0.04f, 0.06f});
        }
    }
    if (e & kHeadband) put(Shape::RoundedRect, {0, 0.4f}, {1.56f, 0.18f}, look.accent, 0.5f);
    if (locked) {
        const engine::PixelRect mark{centre.x - 0.3f * h, centre.y - 0.35f * h, 0.6f * h, 0.7f * h};
        batch.AddRect(mark, {0.9f, 0.9f, 0.95f, alpha * 0.9f}, IconShape(Icon::LevelLocked));
    }
    return true;
}

}  // namespace app

#include "app/frontend/boss_figures.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace app {

namespace {

using engine::Joint;
using engine::PrimitiveMesh;

struct BossPiece {
    Joint joint;
    PrimitiveMesh mesh;
    glm::vec3 centre;  ///< in the joint's frame (+z is the way the figure faces)
    glm::vec3 size;    ///< across, along the frame's axes after `euler`
    glm::vec3 euler;   ///< degrees
    engine::Rgba color;
};

constexpr engine::Rgba kWhiteHair{0.95f, 0.95f, 0.93f, 1};
constexpr engine::Rgba kGreyHair{0.8f, 0.8f, 0.78f, 1};
constexpr engine::Rgba kBrow{0.42f, 0.06f, 0.05f, 1};
constexpr engine::Rgba kScarf{0.78f, 0.1f, 0.12f, 1};
constexpr engine::Rgba kScarfDark{0.55f, 0.06f, 0.08f, 1};
constexpr engine::Rgba kHelmet{0.16f, 0.2f, 0.34f, 1};
constexpr engine::Rgba kHelmetRim{0.28f, 0.36f, 0.56f, 1};
constexpr engine::Rgba kGold{0.95f, 0.76f, 0.22f, 1};
constexpr engine::Rgba kHorn{0.9f, 0.9f, 0.86f, 1};
constexpr engine::Rgba kMask{0.62f, 0.1f, 0.1f, 1};
constexpr engine::Rgba kPlate{0.22f, 0.3f, 0.5f, 1};
constexpr engine::Rgba kLacing{0.85f, 0.88f, 0.95f, 1};

const std::vector<BossPiece> kSensei = {
    // The beard from the chin down over the chest, and the moustache over it.
    {Joint::Head, PrimitiveMesh::Sphere, {0, -0.07f, 0.15f}, {0.24f, 0.34f, 0.14f}, {-12, 0, 0}, kWhiteHair},
    {Joint::Head, PrimitiveMesh::Sphere, {0, -0.2f, 0.17f}, {0.14f, 0.22f, 0.1f}, {-18, 0, 0}, kWhiteHair},
    {Joint::Head, PrimitiveMesh::Capsule, {0, 0.03f, 0.2f}, {0.05f, 0.22f, 0.05f}, {0, 0, 90}, kGreyHair},
    // Long white brows, drooping at the ends.
    {Joint::Head, PrimitiveMesh::Cube, {-0.09f, 0.18f, 0.19f}, {0.12f, 0.03f, 0.03f}, {0, 0, 14}, kWhiteHair},
    {Joint::Head, PrimitiveMesh::Cube, {0.09f, 0.18f, 0.19f}, {0.12f, 0.03f, 0.03f}, {0, 0, -14}, kWhiteHair},
    // A ring of white hair round a bald crown, and the topknot.
    {Joint::Head, PrimitiveMesh::Sphere, {0, 0.1f, -0.06f}, {0.42f, 0.2f, 0.34f}, {0, 0, 0}, kWhiteHair},
    {Joint::Head, PrimitiveMesh::Sphere, {0, 0.34f, -0.05f}, {0.12f, 0.11f, 0.12f}, {0, 0, 0}, kWhiteHair},
};

const std::vector<BossPiece> kAngryNinja = {
    // Brows slanting down toward the nose, over the eye slit.
    {Joint::Head, PrimitiveMesh::Cube, {-0.08f, 0.195f, 0.19f}, {0.13f, 0.04f, 0.04f}, {0, 0, -24}, kBrow},
    {Joint::Head, PrimitiveMesh::Cube, {0.08f, 0.195f, 0.19f}, {0.13f, 0.04f, 0.04f}, {0, 0, 24}, kBrow},
    // The scarf round the neck and its two tails flying behind.
    {Joint::Neck, PrimitiveMesh::Cylinder, {0, 0.02f, 0}, {0.22f, 0.07f, 0.22f}, {0, 0, 0}, kScarf},
    {Joint::Neck, PrimitiveMesh::Cube, {0.03f, 0.0f, -0.32f}, {0.07f, 0.03f, 0.5f}, {-18, 8, 0}, kScarf},
    {Joint::Neck,
     PrimitiveMesh::Cube,
     {-0.04f, -0.06f, -0.28f},
     {0.06f, 0.03f, 0.42f},
     {-30, -10, 0},
     kScarfDark},
    // A ridge on the hood's crown.
    {Joint::Head, PrimitiveMesh::Cube, {0, 0.32f, -0.02f}, {0.05f, 0.06f, 0.3f}, {0, 0, 0}, kScarfDark},
};

const std::vector<BossPiece> kWinterSamurai = {
    // The helmet's bowl, its flared neck guard and the rim over the brow.
    {Joint::Head, PrimitiveMesh::Sphere, {0, 0.19f, -0.01f}, {0.45f, 0.32f, 0.44f}, {0, 0, 0}, kHelmet},
    {Joint::Head, PrimitiveMesh::Cylinder, {0, 0.04f, -0.04f}, {0.56f, 0.06f, 0.52f}, {8, 0, 0}, kHelmetRim},
    {Joint::Head, PrimitiveMesh::Cube, {0, 0.2f, 0.2f}, {0.36f, 0.05f, 0.05f}, {0, 0, 0}, kHelmetRim},
    // The gold crest rising from the brow in a V, and two short horns.
    {Joint::Head, PrimitiveMesh::Cube, {-0.08f, 0.36f, 0.2f}, {0.04f, 0.28f, 0.02f}, {0, 0, 28}, kGold},
    {Joint::Head, PrimitiveMesh::Cube, {0.08f, 0.36f, 0.2f}, {0.04f, 0.28f, 0.02f}, {0, 0, -28}, kGold},
    {Joint::Head, PrimitiveMesh::Capsule, {-0.2f, 0.3f, 0.02f}, {0.05f, 0.2f, 0.05f}, {0, 0, 40}, kHorn},
    {Joint::Head, PrimitiveMesh::Capsule, {0.2f, 0.3f, 0.02f}, {0.05f, 0.2f, 0.05f}, {0, 0, -40}, kHorn},
    // The red face guard over mouth and chin.
    {Joint::Head, PrimitiveMesh::Sphere, {0, 0.0f, 0.13f}, {0.3f, 0.14f, 0.16f}, {0, 0, 0}, kMask},
    // Shoulder plates with their white lacing, and a breastplate.
    {Joint::UpperArmL, PrimitiveMesh::Cube, {0, -0.08f, 0}, {0.24f, 0.22f, 0.26f}, {0, 0, 12}, kPlate},
    {Joint::UpperArmR, PrimitiveMesh::Cube, {0, -0.08f, 0}, {0.24f, 0.22f, 0.26f}, {0, 0, -12}, kPlate},
    {Joint::UpperArmL, PrimitiveMesh::Cube, {0, -0.12f, 0}, {0.25f, 0.03f, 0.27f}, {0, 0, 12}, kLacing},
    {Joint::UpperArmR, PrimitiveMesh::Cube, {0, -0.12f, 0}, {0.25f, 0.03f, 0.27f}, {0, 0, -12}, kLacing},
    {Joint::Chest, PrimitiveMesh::Cube, {0, 0.1f, 0.06f}, {0.46f, 0.32f, 0.26f}, {0, 0, 0}, kPlate},
    {Joint::Chest, PrimitiveMesh::Cube, {0, 0.02f, 0.19f}, {0.47f, 0.03f, 0.02f}, {0, 0, 0}, kLacing},
    {Joint::Chest, PrimitiveMesh::Cube, {0, 0.12f, 0.19f}, {0.47f, 0.03f, 0.02f}, {0, 0, 0}, kLacing},
};

const std::vector<BossPiece>* PiecesOf(FigureStyle style) {
    switch (style) {
        case FigureStyle::BossSensei:
            return &kSensei;
        case FigureStyle::BossAngryNinja:
            return &kAngryNinja;
        case FigureStyle::BossWinter:
            return &kWinterSamurai;
        default:
            return nullptr;
    }
}

}  // namespace

bool IsBossStyle(FigureStyle style) {
    return PiecesOf(style) != nullptr;
}

FigureStyle BaseStyleOf(FigureStyle style) {
    switch (style) {
        case FigureStyle::BossSensei:
        case FigureStyle::BossWinter:
            return FigureStyle::Hostage;
        case FigureStyle::BossAngryNinja:
            return FigureStyle::Ninja;
        default:
            return style;
    }
}

void AppendBossPieces(FigureStyle style, const glm::mat4& objectToWorld,
                      const std::array<glm::mat4, engine::kJointCount>& joints,
                      std::vector<engine::MeshInstance>& out) {
    const std::vector<BossPiece>* pieces = PiecesOf(style);
    if (!pieces) return;
    for (const BossPiece& piece : *pieces) {
        glm::vec3 size = piece.size;
        // The capsule and cylinder meshes are 2 long along y.
        if (piece.mesh == PrimitiveMesh::Capsule || piece.mesh == PrimitiveMesh::Cylinder) size.y /= 2;
        const glm::mat4 local = glm::translate(glm::mat4(1), piece.centre) *
                                glm::mat4_cast(glm::quat(glm::radians(piece.euler))) *
                                glm::scale(glm::mat4(1), size);
        engine::MeshInstance instance;
        instance.world = objectToWorld * joints[static_cast<size_t>(piece.joint)] * local;
        instance.color = piece.color;
        instance.mesh = piece.mesh;
        out.push_back(instance);
    }
}

}  // namespace app

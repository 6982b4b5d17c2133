#include "app/frontend/figure.h"

#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>

namespace app {

namespace {

using engine::Joint;
using engine::PrimitiveMesh;

enum class Part { Torso, Head, Arms, Legs, Feet, Face, Eyes };

// The eyes' colour, and the face's when its slot is missing.
constexpr engine::Rgba kEyeColor{0.04f, 0.04f, 0.06f, 1};
constexpr engine::Rgba kSkinColor{0.93f, 0.78f, 0.64f, 1};

struct Piece {
    Joint joint;
    PrimitiveMesh mesh;
    Part part;
    glm::mat4 local;  // from the mesh's units to the joint's frame
};

// A piece centred at `centre` in the joint's frame, `size` across along the frame's axes. The
// joints' frames stand upright at rest, so boxes and ellipsoids need no turn; capsules lie
// along the frame's y axis, which is the bone's for the limbs (they hang along −y).
Piece MakePiece(Joint joint, PrimitiveMesh mesh, Part part, glm::vec3 centre, glm::vec3 size) {
    // The capsule mesh is 2 long, caps included.
    if (mesh == PrimitiveMesh::Capsule) size.y /= 2;
    return {joint, mesh, part, glm::translate(glm::mat4(1), centre) * glm::scale(glm::mat4(1), size)};
}

// A limb bone of `length` and `thickness`: a capsule from the joint down the bone, reaching a
// little past both ends so neighbours overlap at the knee and elbow.
Piece Limb(Joint joint, Part part, float length, float thickness) {
    return MakePiece(joint, PrimitiveMesh::Capsule, part, {0, -length / 2, 0},
                     {thickness, length + thickness, thickness});
}

std::vector<Piece> BuildPieces(FigureBody body) {
    std::vector<Piece> p;
    // The head first: the front end and its tests find it as the first sphere.
    p.push_back(
        MakePiece(Joint::Head, PrimitiveMesh::Sphere, Part::Head, {0, 0.12f, 0.01f}, {0.40f, 0.39f, 0.38f}));
    float eyeHeight = 0.12f;
    switch (body) {
        case FigureBody::Ninja:
            // A slit across the front of the hood, wrapping round to the sides where the camera
            // sees the figure in profile.
            p.push_back(MakePiece(Joint::Head, PrimitiveMesh::Sphere, Part::Face, {0, 0.12f, 0.085f},
                                  {0.41f, 0.085f, 0.25f}));
            break;
        case FigureBody::Enemy:
            p.push_back(MakePiece(Joint::Head, PrimitiveMesh::Sphere, Part::Face, {0, 0.10f, 0.07f},
                                  {0.415f, 0.15f, 0.29f}));
            eyeHeight = 0.115f;
            break;
        case FigureBody::Hostage:
            // Hair over the top and the back, leaving the face in front.
            p.push_back(MakePiece(Joint::Head, PrimitiveMesh::Sphere, Part::Face, {0, 0.12f, -0.07f},
                                  {0.42f, 0.415f, 0.34f}));
            eyeHeight = 0.10f;
            break;
    }
    for (float side : {-1.0f, 1.0f}) {
        p.push_back(MakePiece(Joint::Head, PrimitiveMesh::Sphere, Part::Eyes,
                              {side * 0.085f, eyeHeight, 0.19f}, {0.05f, 0.065f, 0.04f}));
    }
    p.push_back(
        MakePiece(Joint::Neck, PrimitiveMesh::Capsule, Part::Head, {0, 0.04f, 0}, {0.13f, 0.14f, 0.13f}));
    p.push_back(
        MakePiece(Joint::Chest, PrimitiveMesh::Sphere, Part::Torso, {0, 0.12f, 0}, {0.44f, 0.36f, 0.29f}));
    p.push_back(
        MakePiece(Joint::Spine, PrimitiveMesh::Sphere, Part::Torso, {0, 0.10f, 0}, {0.37f, 0.32f, 0.26f}));
    p.push_back(
        MakePiece(Joint::Hips, PrimitiveMesh::Sphere, Part::Legs, {0, 0.02f, 0}, {0.36f, 0.24f, 0.26f}));
    const auto arm = [&](Joint upper, Joint fore, Joint hand) {
        p.push_back(Limb(upper, Part::Arms, 0.28f, 0.15f));
        p.push_back(Limb(fore, Part::Arms, 0.25f, 0.13f));
        p.push_back(
            MakePiece(hand, PrimitiveMesh::Sphere, Part::Head, {0, -0.05f, 0}, {0.13f, 0.14f, 0.13f}));
    };
    arm(Joint::UpperArmL, Joint::ForearmL, Joint::HandL);
    arm(Joint::UpperArmR, Joint::ForearmR, Joint::HandR);
    const auto leg = [&](Joint thigh, Joint shin, Joint foot) {
        p.push_back(Limb(thigh, Part::Legs, 0.44f, 0.18f));
        p.push_back(Limb(shin, Part::Legs, 0.43f, 0.15f));
        // A shoe from the heel forward, its sole on the ground at rest.
        p.push_back(
            MakePiece(foot, PrimitiveMesh::Cube, Part::Feet, {0, -0.01f, 0.05f}, {0.14f, 0.1f, 0.27f}));
    };
    leg(Joint::ThighL, Joint::ShinL, Joint::FootL);
    leg(Joint::ThighR, Joint::ShinR, Joint::FootR);
    return p;
}

const std::vector<Piece>& Pieces(FigureBody body) {
    static const std::array<std::vector<Piece>, 3> pieces{
        BuildPieces(FigureBody::Ninja), BuildPieces(FigureBody::Enemy), BuildPieces(FigureBody::Hostage)};
    return pieces[static_cast<size_t>(body)];
}

// Height of the soles under the ankle joint at rest.
constexpr float kSoleBelowAnkle = 0.06f;

}  // namespace

int FigurePieceCount() {
    return static_cast<int>(Pieces(FigureBody::Ninja).size());
}

FigureFootprint AppendFigure(const glm::mat4& objectToWorld, const engine::Pose& pose,
                             const std::vector<engine::Material>& materials,
                             std::vector<engine::MeshInstance>& out, const FigureLook& look) {
    const std::array<glm::mat4, engine::kJointCount> joints = engine::JointMatrices(pose);
    const auto colorOf = [&](Part part) {
        if (part == Part::Eyes) return kEyeColor;
        const auto slot = static_cast<size_t>(part);
        // An emptied slot (a store silhouette) takes slot 0's colour like a missing one.
        if (slot < materials.size() && !materials[slot].name.empty()) return materials[slot].color;
        if (slot < materials.size()) return materials[0].color;
        if (materials.empty()) return engine::Rgba(0.6f, 0.6f, 0.6f, 1);
        return part == Part::Face ? kSkinColor : materials[0].color;
    };
    for (const Piece& piece : Pieces(look.body)) {
        engine::MeshInstance instance;
        instance.world = objectToWorld * joints[static_cast<size_t>(piece.joint)] * piece.local;
        instance.color = colorOf(piece.part);
        instance.mesh = piece.mesh;
        out.push_back(instance);
    }
    AppendWornPieces(look, objectToWorld, joints, out);

    FigureFootprint footprint;
    footprint.scale = glm::length(glm::vec3(objectToWorld[1]));
    const glm::vec3 hips(objectToWorld * joints[static_cast<size_t>(Joint::Hips)][3]);
    const float ankle = std::min((objectToWorld * joints[static_cast<size_t>(Joint::FootL)][3]).y,
                                 (objectToWorld * joints[static_cast<size_t>(Joint::FootR)][3]).y);
    footprint.centre = {hips.x, ankle - kSoleBelowAnkle * footprint.scale, hips.z};
    return footprint;
}

}  // namespace app

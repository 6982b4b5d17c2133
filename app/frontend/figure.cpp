#include "app/frontend/figure.h"

#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace app {

namespace {

enum class Part { Torso, Skin, Arms, Legs, Feet };

struct Piece {
    engine::Joint joint;
    engine::PrimitiveMesh mesh;
    Part part;
    glm::mat4 local;  // bone frame: from the mesh's units to the joint's frame
};

// A frame whose y axis is `axis` (a right-handed basis, so culling still sees the outside).
glm::mat4 AlongAxis(glm::vec3 axis) {
    const glm::vec3 y = glm::normalize(axis);
    const glm::vec3 reference = std::abs(y.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 z = glm::normalize(glm::cross(reference, y));
    const glm::vec3 x = glm::cross(y, z);
    return glm::mat4(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(0, 0, 0, 1));
}

Piece MakePiece(engine::Joint joint, engine::PrimitiveMesh mesh, Part part) {
    const engine::JointInfo& info = engine::JointLayout(joint);
    const float r = info.radius, length = info.length;
    glm::vec3 size;
    switch (mesh) {
        case engine::PrimitiveMesh::Cube:
            size = {2 * r, length, 1.4f * r};
            break;
        case engine::PrimitiveMesh::Sphere:
            size = {2 * r, 1.1f * length, 2.1f * r};
            break;
        // The capsule mesh is 2 long: half the bone plus a little so neighbours overlap.
        default:
            size = {2 * r, (length + r) / 2, 2 * r};
            break;
    }
    const glm::mat4 local = glm::translate(glm::mat4(1), info.axis * (length / 2)) * AlongAxis(info.axis) *
                            glm::scale(glm::mat4(1), size);
    return {joint, mesh, part, local};
}

const std::vector<Piece>& Pieces() {
    using engine::Joint;
    using engine::PrimitiveMesh;
    static const std::vector<Piece> pieces = [] {
        std::vector<Piece> p;
        for (int j = 0; j < engine::kJointCount; ++j) {
            const auto joint = static_cast<Joint>(j);
            if (engine::JointLayout(joint).length <= 0) continue;  // attachment points
            switch (joint) {
                case Joint::Hips:
                case Joint::Spine:
                case Joint::Chest:
                    p.push_back(MakePiece(joint, PrimitiveMesh::Cube, Part::Torso));
                    break;
                case Joint::Head:
                    p.push_back(MakePiece(joint, PrimitiveMesh::Sphere, Part::Skin));
                    break;
                case Joint::Neck:
                case Joint::HandL:
                case Joint::HandR:
                    p.push_back(MakePiece(joint, PrimitiveMesh::Capsule, Part::Skin));
                    break;
                case Joint::FootL:
                case Joint::FootR:
                    p.push_back(MakePiece(joint, PrimitiveMesh::Cube, Part::Feet));
                    break;
                case Joint::ThighL:
                case Joint::ShinL:
                case Joint::ThighR:
                case Joint::ShinR:
                    p.push_back(MakePiece(joint, PrimitiveMesh::Capsule, Part::Legs));
                    break;
                default:
                    p.push_back(MakePiece(joint, PrimitiveMesh::Capsule, Part::Arms));
                    break;
            }
        }
        return p;
    }();
    return pieces;
}

}  // namespace

int FigurePieceCount() {
    return static_cast<int>(Pieces().size());
}

void AppendFigure(const glm::mat4& objectToWorld, const engine::Pose& pose,
                  const std::vector<engine::Material>& materials, std::vector<engine::MeshInstance>& out) {
    const std::array<glm::mat4, engine::kJointCount> joints = engine::JointMatrices(pose);
    const auto colorOf = [&](Part part) {
        const auto slot = static_cast<size_t>(part);
        if (slot < materials.size()) return materials[slot].color;
        return materials.empty() ? engine::Rgba(0.6f, 0.6f, 0.6f, 1) : materials[0].color;
    };
    for (const Piece& piece : Pieces()) {
        engine::MeshInstance instance;
        instance.world = objectToWorld * joints[static_cast<size_t>(piece.joint)] * piece.local;
        instance.color = colorOf(piece.part);
        instance.mesh = piece.mesh;
        out.push_back(instance);
    }
}

}  // namespace app

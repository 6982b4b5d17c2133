#pragma once
// The built-in primitive meshes as one vertex and index list, in the object units that
// engine/render/renderers.h gives for PrimitiveMesh.
//
// Every triangle (a, b, c) has (b − a) × (c − a) pointing out of the surface, along its
// vertex normals. The camera's view matrix mirrors z, so on the screen these outward faces are
// wound clockwise: the renderer culls with glFrontFace(GL_CW).

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/renderers.h"

namespace app {

struct MeshVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0};
};

/// Part of the index list that draws one mesh.
struct MeshRange {
    int firstIndex = 0;
    int indexCount = 0;
};

/// Round meshes come in levels of detail, chosen by how large they are on the screen: the
/// software renderers this runs on pay for every triangle, and a sphere a few pixels wide needs
/// few. Each level has this many slices around (cubes, planes and quads are the same at all).
constexpr int kDetailLevels = 5;
constexpr std::array<int, kDetailLevels> kDetailSegments{6, 10, 16, 20, 28};

/// The level of detail for a round mesh whose radius covers `radiusPixels` on the screen: the
/// lowest whose outline stays within about a pixel of a true circle.
int DetailForRadius(float radiusPixels);

/// Whether the mesh is round (sphere, capsule, cylinder) and so differs between the levels.
bool HasLevelsOfDetail(engine::PrimitiveMesh mesh);

/// The radius of a sphere about the object's origin that holds the whole mesh, in object units.
float BoundingRadius(engine::PrimitiveMesh mesh);

struct PrimitiveMeshes {
    std::vector<MeshVertex> vertices;
    /// Indices into `vertices` (already offset for each mesh).
    std::vector<std::uint16_t> indices;
    /// Indexed by PrimitiveMesh, then level of detail.
    std::array<std::array<MeshRange, kDetailLevels>, engine::kPrimitiveMeshCount> ranges{};
};

/// Builds all six meshes at every level of detail.
PrimitiveMeshes BuildPrimitiveMeshes();

}  // namespace app

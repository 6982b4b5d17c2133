// The primitive meshes: their extents, outward faces and detail by size on the screen.

#include "app/frontend/meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using engine::PrimitiveMesh;

TEST(PrimitiveMeshes, HaveTheDocumentedExtentsBoundsAndFaceOutwards) {
    struct Case {
        PrimitiveMesh mesh;
        glm::vec3 min, max;
        glm::vec3 facing;  // the side every face looks to; zero: away from the centre
    };
    const Case cases[] = {
        {PrimitiveMesh::Cube, glm::vec3(-0.5f), glm::vec3(0.5f), glm::vec3(0)},
        {PrimitiveMesh::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), glm::vec3(0)},
        {PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, glm::vec3(0)},
        {PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, glm::vec3(0)},
        {PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}, {0, 1, 0}},
        {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1}},
    };
    const PrimitiveMeshes meshes = BuildPrimitiveMeshes();
    for (int detail = 0; detail < kDetailLevels; ++detail) {
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.mesh) * 10 + detail);
            const MeshRange range = meshes.ranges[static_cast<size_t>(c.mesh)][static_cast<size_t>(detail)];
            ASSERT_GT(range.indexCount, 0);
            ASSERT_EQ(range.indexCount % 3, 0);
            glm::vec3 lo(1e9f), hi(-1e9f);
            float farthest = 0;
            for (int i = range.firstIndex; i < range.firstIndex + range.indexCount; i += 3) {
                const glm::vec3 a = meshes.vertices[meshes.indices[static_cast<size_t>(i)]].position;
                const glm::vec3 b = meshes.vertices[meshes.indices[static_cast<size_t>(i) + 1]].position;
                const glm::vec3 p = meshes.vertices[meshes.indices[static_cast<size_t>(i) + 2]].position;
                lo = glm::min(lo, glm::min(a, glm::min(b, p)));
                hi = glm::max(hi, glm::max(a, glm::max(b, p)));
                farthest = std::max({farthest, glm::length(a), glm::length(b), glm::length(p)});
                const glm::vec3 face = glm::cross(b - a, p - a);
                const glm::vec3 out = c.facing == glm::vec3(0) ? (a + b + p) / 3.0f : c.facing;
                ASSERT_GT(glm::dot(face, out), 0)
                    << "triangle " << (i - range.firstIndex) / 3 << " faces inwards";
            }
            // The view drops a mesh whose bounding sphere is off the screen: it must hold every
            // vertex, and be tight enough to drop what is just off it.
            EXPECT_LE(farthest, BoundingRadius(c.mesh));
            EXPECT_GE(farthest, 0.99f * BoundingRadius(c.mesh));
            // Round sides are polygons: they fall short of the round extent by up to r (1 − cos(π / n)).
            const float n = static_cast<float>(kDetailSegments[static_cast<size_t>(detail)]);
            const float slack = 0.5f * (1 - std::cos(3.14159265f / n)) + 1e-4f;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(lo[axis], c.min[axis], slack) << axis;
                EXPECT_NEAR(hi[axis], c.max[axis], slack) << axis;
            }
        }
    }
    // Every vertex fits the 16-bit indices.
    EXPECT_LE(meshes.vertices.size(), 65536u);
}

TEST(PrimitiveMeshes, DetailGrowsWithTheSizeOnTheScreen) {
    EXPECT_EQ(DetailForRadius(0), 0);
    EXPECT_EQ(DetailForRadius(1e6f), kDetailLevels - 1);
    int previous = 0;
    for (float r = 1; r < 1000; r *= 1.5f) {
        const int detail = DetailForRadius(r);
        EXPECT_GE(detail, previous) << r;
        previous = detail;
    }
    EXPECT_EQ(previous, kDetailLevels - 1);
}

}  // namespace
}  // namespace app

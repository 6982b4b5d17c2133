#include "app/frontend/meshes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace app {

namespace {

// A point of a profile turned around the y axis: distance from the axis, height, and the
// profile normal (outward component, up component).
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;
};

class MeshBuilder {
public:
    explicit MeshBuilder(PrimitiveMeshes& out) : out_(out) {}

    void Begin() { first_ = static_cast<int>(out_.indices.size()); }
    // Ends the mesh as `detail` of `mesh`; with no detail given, as every level.
    void End(engine::PrimitiveMesh mesh, int detail = -1) {
        const MeshRange range{first_, static_cast<int>(out_.indices.size()) - first_};
        auto& levels = out_.ranges[static_cast<size_t>(mesh)];
        if (detail < 0)
            levels.fill(range);
        else
            levels[static_cast<size_t>(detail)] = range;
    }

    std::uint16_t Vertex(glm::vec3 position, glm::vec3 normal) {
        out_.vertices.push_back({position, normal});
        return static_cast<std::uint16_t>(out_.vertices.size() - 1);
    }

    // Winds the triangle so it faces along its vertices' normals; zero-area triangles (at the
    // poles of a turned profile) are left out.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const glm::vec3 pa = out_.vertices[a].position;
        const glm::vec3 face = glm::cross(out_.vertices[b].position - pa, out_.vertices[c].position - pa);
        if (glm::dot(face, face) < 1e-12f) return;
        const glm::vec3 normal = out_.vertices[a].normal + out_.vertices[b].normal + out_.vertices[c].normal;
        if (glm::dot(face, normal) < 0) std::swap(b, c);
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }

    // A flat quad from corner `origin` spanned by `u` and `v`.
    void Quad(glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
        const std::uint16_t a = Vertex(origin, normal), b = Vertex(origin + u, normal),
                            c = Vertex(origin + u + v, normal), d = Vertex(origin + v, normal);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Turns a profile (bottom to top) around the y axis; consecutive points with the same
    // position but different normals make a crease.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
        const auto first = static_cast<std::uint16_t>(out_.vertices.size());
        for (const ProfilePoint& p : profile) {
            for (int s = 0; s <= segments; ++s) {
                const float angle =
                    glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
                const float cs = std::cos(angle), sn = std::sin(angle);
                Vertex({p.radius * cs, p.y, p.radius * sn},
                       glm::normalize(glm::vec3(p.normal.x * cs, p.normal.y, p.normal.x * sn)));
            }
        }
        const int ring = segments + 1;
        for (size_t r = 0; r + 1 < profile.size(); ++r) {
            for (int s = 0; s < segments; ++s) {
                const auto at = [&](size_t row, int col) {
                    return static_cast<std::uint16_t>(first + static_cast<int>(row) * ring + col);
                };
                Triangle(at(r, s), at(r, s + 1), at(r + 1, s + 1));
                Triangle(at(r, s), at(r + 1, s + 1), at(r + 1, s));
            }
        }
    }

private:
    PrimitiveMeshes& out_;
    int first_ = 0;
};

// Quarter circle of steps + 1 points between the pole and the equator (from the pole when
// `fromPole`), centred at height `centre`, for the upper (`side` +1) or lower (−1) half.
void AppendCap(std::vector<ProfilePoint>& profile, float centre, float radius, int steps, float side,
               bool fromPole) {
    for (int i = 0; i <= steps; ++i) {
        const int k = fromPole ? i : steps - i;
        // k = 0 at the pole, steps at the equator.
        const float a = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(steps);
        const float s = std::sin(a), c = std::cos(a);
        profile.push_back({radius * s, centre + side * radius * c, {s, side * c}});
    }
}

}  // namespace

int DetailForRadius(float radiusPixels) {
    // An n-gon of radius r strays r (1 − cos(π / n)) from the circle; find the first level
    // within a pixel (shading hides the rest).
    for (int level = 0; level + 1 < kDetailLevels; ++level) {
        const float n = static_cast<float>(kDetailSegments[static_cast<size_t>(level)]);
        if (radiusPixels * (1 - std::cos(glm::pi<float>() / n)) <= 1.0f) return level;
    }
    return kDetailLevels - 1;
}

bool HasLevelsOfDetail(engine::PrimitiveMesh mesh) {
    return mesh == engine::PrimitiveMesh::Sphere || mesh == engine::PrimitiveMesh::Capsule ||
           mesh == engine::PrimitiveMesh::Cylinder;
}

float BoundingRadius(engine::PrimitiveMesh mesh) {
    using engine::PrimitiveMesh;
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return 0.8661f;  // half the diagonal of the unit cube
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Capsule:
            return 1.0f;  // the caps' tips
        case PrimitiveMesh::Cylinder:
            return 1.1181f;  // the rims: radius 0.5 at height 1
        case PrimitiveMesh::Plane:
            return 7.0711f;  // the corners of the 10 × 10 square
        case PrimitiveMesh::Quad:
            return 0.7072f;
    }
    return 7.0711f;  // not a kind: the largest
}

PrimitiveMeshes BuildPrimitiveMeshes() {
    PrimitiveMeshes meshes;
    MeshBuilder b(meshes);
    using engine::PrimitiveMesh;

    b.Begin();
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = side;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            b.Quad(n * 0.5f - (u + v) * 0.5f, u, v, n);
        }
    }
    b.End(PrimitiveMesh::Cube);

    for (int level = 0; level < kDetailLevels; ++level) {
        const int segments = kDetailSegments[static_cast<size_t>(level)];
        const int quarter = std::max(2, segments / 4);  // steps of a quarter circle along the profile

        b.Begin();
        std::vector<ProfilePoint> sphere;
        AppendCap(sphere, 0, 0.5f, quarter, -1, true);
        sphere.pop_back();  // the equator is the first point of the upper half
        AppendCap(sphere, 0, 0.5f, quarter, 1, false);
        b.Revolve(sphere, segments);
        b.End(PrimitiveMesh::Sphere, level);

        b.Begin();
        std::vector<ProfilePoint> capsule;
        AppendCap(capsule, -0.5f, 0.5f, quarter, -1, true);
        AppendCap(capsule, 0.5f, 0.5f, quarter, 1, false);
        b.Revolve(capsule, segments);
        b.End(PrimitiveMesh::Capsule, level);

        b.Begin();
        b.Revolve({{0, -1, {0, -1}},
                   {0.5f, -1, {0, -1}},
                   {0.5f, -1, {1, 0}},
                   {0.5f, 1, {1, 0}},
                   {0.5f, 1, {0, 1}},
                   {0, 1, {0, 1}}},
                  segments);
        b.End(PrimitiveMesh::Cylinder, level);
    }

    b.Begin();
    b.Quad({-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
    b.End(PrimitiveMesh::Plane);

    b.Begin();
    b.Quad({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    b.End(PrimitiveMesh::Quad);
    return meshes;
}

}  // namespace app

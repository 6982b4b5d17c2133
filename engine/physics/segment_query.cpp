#include "engine/physics/segment_query.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/object/object.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

// Parameters along the segment are fractions in [0, 1] of `d` = to - from.
constexpr float kNoHit = std::numeric_limits<float>::infinity();

// First fraction at which the segment from `p` along `d` is within `r` of the point `c`.
float SphereEntry(const glm::vec3& p, const glm::vec3& d, const glm::vec3& c, float r) {
    const glm::vec3 m = p - c;
    const float c0 = glm::dot(m, m) - r * r;
    if (c0 <= 0) return 0;
    const float a = glm::dot(d, d);
    const float b = glm::dot(m, d);
    if (a <= 0 || b >= 0) return kNoHit;
    const float disc = b * b - a * c0;
    if (disc < 0) return kNoHit;
    const float t = (-b - std::sqrt(disc)) / a;
    return t <= 1 ? t : kNoHit;
}

// First fraction at which the segment is inside the axis-aligned box of half extents `half`
// around the origin (slab test).
float BoxEntry(const glm::vec3& p, const glm::vec3& d, const glm::vec3& half) {
    float enter = 0;
    float leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(p[i]) > half[i]) return kNoHit;
            continue;
        }
        float t0 = (-half[i] - p[i]) / d[i];
        float t1 = (half[i] - p[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return kNoHit;
    }
    return enter;
}

// First fraction at which the segment is within `r` of the core segment from `a` to `b`.
float CapsuleEntry(const glm::vec3& p, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r) {
    const glm::vec3 axis = b - a;
    const float axisLength2 = glm::dot(axis, axis);
    float best = std::min(SphereEntry(p, d, a, r), SphereEntry(p, d, b, r));
    if (axisLength2 <= 0) return best;
    // The side of the cylinder: the parts of p and d across the axis.
    const glm::vec3 u = axis / std::sqrt(axisLength2);
    const glm::vec3 m = p - a;
    const glm::vec3 mAcross = m - u * glm::dot(m, u);
    const glm::vec3 dAcross = d - u * glm::dot(d, u);
    const float qa = glm::dot(dAcross, dAcross);
    const float qb = glm::dot(mAcross, dAcross);
    const float qc = glm::dot(mAcross, mAcross) - r * r;
    float t = kNoHit;
    if (qc <= 0) {
        t = 0;
    } else if (qa > 0 && qb < 0) {
        const float disc = qb * qb - qa * qc;
        if (disc >= 0) t = (-qb - std::sqrt(disc)) / qa;
    }
    if (t <= 1) {
        // Only where the point lies between the two caps does the side count.
        const float along = glm::dot(m + d * t, u);
        if (along >= 0 && along * along <= axisLength2) best = std::min(best, t);
    }
    return best;
}

}  // namespace

std::optional<float> SegmentEntry(const Collider& collider, const glm::vec3& from, const glm::vec3& to) {
    const Transform& transform = collider.object().transform();
    const ColliderGeometry g = collider.Geometry();
    const glm::vec3 scale = glm::abs(transform.LossyScale());
    const glm::quat rotation = transform.Rotation();
    const glm::vec3 centre = transform.TransformPoint(collider.Center());
    // The segment in the shape's frame: origin at its centre, axes along the object's.
    const glm::quat toLocal = glm::inverse(rotation);
    const glm::vec3 p = toLocal * (from - centre);
    const glm::vec3 d = toLocal * (to - from);

    float t = kNoHit;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            t = BoxEntry(p, d, glm::abs(g.size) * scale * 0.5f);
            break;
        case ColliderGeometry::Kind::Sphere:
            t = SphereEntry(p, d, glm::vec3(0), std::abs(g.radius) * std::max({scale.x, scale.y, scale.z}));
            break;
        case ColliderGeometry::Kind::Capsule: {
            const int axis = g.direction >= 0 && g.direction <= 2 ? g.direction : 1;
            const float r = std::abs(g.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float halfCore = std::max(std::abs(g.height) * scale[axis] * 0.5f - r, 0.0f);
            glm::vec3 tip(0);
            tip[axis] = halfCore;
            t = CapsuleEntry(p, d, -tip, tip, r);
            break;
        }
    }
    if (!(t <= 1)) return std::nullopt;
    return t * glm::length(to - from);
}

}  // namespace engine

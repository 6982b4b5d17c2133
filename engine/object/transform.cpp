/*
 * Derives world position, rotation, scale and matrix from local values and the parent's world
 * values, and caches them. Setters store a local value and then call Changed(); MarkStale flags
 * the cache and calls Changed() on the children, and Refresh rebuilds it. The inverse matrix has
 * its own flag and is computed only when InverseTransformPoint needs it.
 */
#include "engine/object/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/object/object.h"

namespace engine {

Transform* Transform::parent() const {
    Object* p = owner_.Parent();
    return p ? &p->transform() : nullptr;
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y: yaw is applied last, so it turns the already pitched and rolled body.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // Inverse of EulerToQuat: the rotation matrix is Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    float x, y, z;
    glm::extractEulerAngleYXZ(glm::mat4(m), y, x, z);
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Brings angles into the range from 0 up to 360, so -90 becomes 270. The second test catches a
    // tiny negative angle whose sum with 360 rounds to exactly 360; it becomes 0.
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    Changed();
}

void Transform::Refresh() const {
    const glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(glm::mat4(1), localScale_);
    if (const Transform* p = parent()) {
        const WorldValues& up = p->Fresh();
        world_.localToWorld = up.localToWorld * m;
        world_.position = glm::vec3(up.localToWorld * glm::vec4(localPosition_, 1));
        world_.rotation = up.rotation * localRotation_;
        // Multiplied axis by axis without regard to rotation, so for a rotated child of an
        // unevenly scaled parent this only approximates the scaling in localToWorld.
        world_.lossyScale = up.lossyScale * localScale_;
    } else {
        world_.localToWorld = m;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.lossyScale = localScale_;
    }
    stale_ = false;
    inverseStale_ = true;
}

void Transform::MarkStale() {
    stale_ = true;
    ++version_;
    for (Object* child : owner_.Children()) child->transform().Changed();
}

void Transform::SetPosition(const glm::vec3& p) {
    if (const Transform* pt = parent()) {
        // Under an unrotated, unscaled parent at x = 10, a world x of 12 is stored as 2.
        localPosition_ = pt->InverseTransformPoint(p);
    } else {
        localPosition_ = p;
    }
    Changed();
}

void Transform::SetRotation(const glm::quat& r) {
    if (const Transform* p = parent()) {
        // World rotation is parent times local, so the parent's inverse goes on the left.
        // Normalizing keeps rounding errors from building up over repeated calls.
        localRotation_ = glm::normalize(glm::inverse(p->Rotation()) * r);
    } else {
        localRotation_ = glm::normalize(r);
    }
    Changed();
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(Fresh().localToWorld * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const WorldValues& w = Fresh();
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(w.localToWorld);
        inverseStale_ = false;
    }
    return glm::vec3(worldToLocal_ * glm::vec4(world, 1));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - Position();
    // A target at almost the same position gives no usable direction to normalize, so the rotation
    // stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAt looks down -Z; our forward is +Z.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

}  // namespace engine

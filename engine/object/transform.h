#pragma once
// Position, rotation and scale of a scene object relative to its parent.
//
// Units are world units (metres) and degrees for Euler angles (applied Z, then X, then Y, so
// that yaw is outermost). World values are computed through the parent chain when first read
// after a change of this transform or of an ancestor, and kept until the next such change.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Object& object() const { return owner_; }
    Transform* parent() const;

    // Local values, relative to the parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Changed();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        Changed();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Changed();
    }

    // World values.
    glm::vec3 Position() const { return Fresh().position; }
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const { return Fresh().rotation; }
    void SetRotation(const glm::quat& r);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring any shear from rotated, non-uniformly scaled parents.
    glm::vec3 LossyScale() const { return Fresh().lossyScale; }

    /// Matrix from this object's local space to world space.
    glm::mat4 LocalToWorld() const { return Fresh().localToWorld; }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    /// Turns the object so its forward axis points at `target`, with `up` as the up hint.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    /// A number that changes whenever the world position, rotation or scale changes after this
    /// call (through this transform, an ancestor or a new parent): equal readings mean nothing
    /// moved in between. Reading it brings the world values up to date.
    std::uint64_t Version() const {
        Fresh();
        return version_;
    }

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class Object;
    friend class World;

    struct WorldValues {
        glm::mat4 localToWorld{1};
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 lossyScale{1};
    };

    /// The world values, computed first if stale.
    const WorldValues& Fresh() const {
        if (stale_) Refresh();
        return world_;
    }
    void Refresh() const;
    /// The local values or the parent changed: the world values of this subtree are stale.
    /// A stale transform has only stale descendants, so the walk stops at one.
    void Changed() {
        if (!stale_) MarkStale();
    }
    void MarkStale();

    Object& owner_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable WorldValues world_;
    mutable glm::mat4 worldToLocal_{1};
    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
    std::uint64_t version_ = 1;
};

}  // namespace engine

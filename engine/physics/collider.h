#pragma once
// Colliders: the shapes the physics module simulates and reports contacts for.
//
// A collider belongs to the nearest Rigidbody on its own object or an ancestor (the body's
// compound shape); with none it is static and moves only when its transform moves. Sizes are
// in the object's local units and follow its lossy (world) scale. A trigger collider never
// pushes anything; it only reports OnTriggerEnter / OnTriggerExit.
//
// A collider is in the physics world while it is enabled and its object is active in the
// hierarchy. When it leaves (disabled, deactivated, destroyed) every contact it had ends at once
// with an exit: the other side always hears it; its own side hears it only when the collider
// component itself was disabled (its object stays active), since otherwise those components
// are being disabled or destroyed too. Enabling it again reports enters anew for whatever it
// overlaps at the next step.

#include <span>

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"

namespace engine {

class Rigidbody;
class Object;

namespace detail {
class PhysicsWorld;
struct ColliderRecord;
}  // namespace detail

/// Shape parameters of a collider in its object's local space, before scale.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 size{1};    ///< box edge lengths
    float radius = 0.5f;  ///< sphere and capsule radius
    float height = 2;     ///< capsule length end to end, caps included
    int direction = 1;    ///< capsule axis: 0 = X, 1 = Y, 2 = Z
    bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Component {
public:
    static void Describe(FieldTable<Collider>& t);

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }
    /// Centre of the shape in the object's local space (local units, scaled with the object).
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center) { center_ = center; }

    /// The Rigidbody this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;

    /// The shape, read by the physics module at each step.
    virtual ColliderGeometry Geometry() const = 0;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class detail::PhysicsWorld;

    bool isTrigger_ = false;
    glm::vec3 center_{0};
    detail::PhysicsWorld* physics_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    static void Describe(FieldTable<BoxCollider>& t);

    /// Edge lengths in local units.
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size) { size_ = size; }
    ColliderGeometry Geometry() const override;

private:
    glm::vec3 size_{1};
};

class SphereCollider final : public Collider {
public:
    static void Describe(FieldTable<SphereCollider>& t);

    /// Radius in local units; the largest axis of the lossy scale applies.
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    ColliderGeometry Geometry() const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    static void Describe(FieldTable<CapsuleCollider>& t);

    /// Radius in local units; the larger scale of the two axes across the capsule applies.
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    /// Length end to end including both caps, local units along the axis (at least 2 × radius).
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int Direction() const { return direction_; }
    void SetDirection(int axis) { direction_ = axis; }
    ColliderGeometry Geometry() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

/// One point where two colliders touch, seen from `thisCollider`.
struct ContactPoint {
    glm::vec3 point{0};    ///< world position, midway between the two surfaces
    glm::vec3 normal{0};   ///< unit world direction from the other collider towards this one
    float separation = 0;  ///< distance between the surfaces; negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A solid contact as delivered to OnCollisionEnter / Stay / Exit. Everything in it is only
/// valid during the call; keep Ref<> handles to hold on to the objects.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    Object* object = nullptr;          ///< the other collider's object
    Rigidbody* rigidbody = nullptr;    ///< the other collider's body, or nullptr when static
    Collider* thisCollider = nullptr;  ///< the receiving side's collider
    /// Contact points this step (empty on exit).
    std::span<const ContactPoint> contacts;
    /// Linear velocity of this side's body minus the other's (world units per second; dynamic
    /// bodies as they moved into the step, kinematic ones as they moved during it).
    glm::vec3 relativeVelocity{0};
};

}  // namespace engine

/*
 * Ties the collider and rigidbody components to the physics world and lists the fields that assets
 * can set on them. Enabling a component hands it to the Physics module if the world has one;
 * disabling takes it out through the pointer the physics world left in it. Colliders just hold
 * values, which the physics world reads back when it synchronises. A velocity lives in the Bullet
 * body while there is one and in the component's own fields otherwise. Continuous forces queue up
 * for the next step, while impulses change the velocity at once.
 */
#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "engine/assets/fields.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/physics.h"

namespace engine {

// --- colliders --------------------------------------------------------------------------------

void Collider::Describe(FieldTable<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Every collider asks this at each restructure of the physics world, for each component of
    // its object and its ancestors. Rigidbody is final, so comparing the type answers what a
    // dynamic_cast would, without its walk through the class hierarchy.
    static_assert(std::is_final_v<Rigidbody>);
    // Starts at the collider's own object, so a body there wins over one on an ancestor.
    for (const Object* o = &object(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (typeid(*c) != typeid(Rigidbody)) continue;
            auto* rb = static_cast<Rigidbody*>(c.get());
            // A Rigidbody without a record has not joined the physics world or has left it. It is
            // passed over and the search goes on upwards, so the collider may end up on a body
            // further up.
            if (detail::PhysicsWorld::RecordOf(*rb)) return rb;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    // Without a module nothing is recorded here; PhysicsWorld::Adopt picks the collider up at the
    // first step after one is added.
    if (Physics* physics = world().GetModule<Physics>()) physics->impl_->AddCollider(*this);
}

void Collider::OnDisable() {
    // physics_ is null if the collider never joined, and also once the physics world has been
    // destroyed, since its destructor clears the pointer.
    if (physics_) physics_->RemoveCollider(*this);
}

void BoxCollider::Describe(FieldTable<BoxCollider>& t) {
    t.Inherit<Collider>().Field("size", &BoxCollider::size_);
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.size = size_;
    return g;
}

void SphereCollider::Describe(FieldTable<SphereCollider>& t) {
    t.Inherit<Collider>().Field("radius", &SphereCollider::radius_);
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.radius = radius_;
    return g;
}

void CapsuleCollider::Describe(FieldTable<CapsuleCollider>& t) {
    t.Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

ColliderGeometry CapsuleCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.radius = radius_;
    g.height = height_;
    g.direction = direction_;
    return g;
}

// --- rigidbody --------------------------------------------------------------------------------

namespace {

// Zeroes the components of `v` whose flag is set in `c`. With only the `x` flag set, (3, 4, 5)
// becomes (0, 4, 5).
glm::vec3 Masked(glm::vec3 v, RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z) {
    if (HasConstraint(c, x)) v.x = 0;
    if (HasConstraint(c, y)) v.y = 0;
    if (HasConstraint(c, z)) v.z = 0;
    return v;
}

}  // namespace

void Rigidbody::Describe(FieldTable<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("constraints", &Rigidbody::constraints_);
}

void Rigidbody::OnEnable() {
    if (Physics* physics = world().GetModule<Physics>()) physics->impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
}

glm::vec3 Rigidbody::Velocity() const {
    // Once Bullet has a body, velocity_ is stale: it holds a start value until RebuildBody creates
    // the body, and RemoveBody refreshes it when the body leaves.
    if (record_ && record_->body) return detail::ToGlm(record_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (isKinematic_) return;
    using C = RigidbodyConstraints;
    // Frozen axes are cleared before storing, so neither the Bullet body nor the saved start
    // velocity receives motion along them.
    const glm::vec3 v =
        Masked(velocity, constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    if (record_ && record_->body) {
        record_->body->setLinearVelocity(detail::ToBt(v));
        record_->body->activate();  // a body at rest wakes to move
    } else {
        velocity_ = v;
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (record_ && record_->body) return detail::ToGlm(record_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (isKinematic_) return;
    using C = RigidbodyConstraints;
    const glm::vec3 w =
        Masked(radiansPerSecond, constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    if (record_ && record_->body) {
        record_->body->setAngularVelocity(detail::ToBt(w));
        record_->body->activate();
    } else {
        angularVelocity_ = w;
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            // Summed until ApplyPendingForces hands the total to Bullet in the next step, so
            // several calls between steps add up.
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            // An impulse is divided by the mass: (10, 0, 0) on a mass of 2 adds 5 along X. The
            // lower bound keeps a mass of 0 from dividing by zero.
            SetVelocity(Velocity() + force / std::max(mass_, detail::kMinMass));
            break;
        case ForceMode::VelocityChange:
            SetVelocity(Velocity() + force);
            break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // Only the transform changes here. The next Sync passes it on: a kinematic body gets a
    // velocity from the move, a dynamic one is teleported.
    transform().SetPosition(position);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    transform().SetRotation(rotation);
}

// --- registration -----------------------------------------------------------------------------

void RegisterPhysicsComponents() {
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<Collider>("Collider");
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
}

}  // namespace engine

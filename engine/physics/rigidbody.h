#pragma once
// Rigidbody: makes its object (and the colliders on it and its children that have no body of
// their own) move under physics.
//
// A dynamic body is moved by the simulation, which writes its pose to the object's transform
// after each step; setting the transform yourself teleports it. A kinematic body is moved only
// by its transform (code, tweens, MovePosition) and pushes dynamic bodies in its way. Every
// setting may change at any time; it applies at the next step. A body switched from kinematic
// to dynamic keeps the velocity of its last kinematic step (so a carried object released in
// motion flies on). Bodies never fall asleep, so resting contacts keep reporting.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodyRecord;
}  // namespace detail

/// How AddForce changes a body's velocity.
enum class ForceMode {
    Force,          ///< newtons, acting over the next physics step only (Δv = F × step / mass)
    Acceleration,   ///< world units / s², over the next step, ignoring mass (Δv = a × step)
    Impulse,        ///< newton-seconds, at once (Δv = J / mass)
    VelocityChange  ///< world units / s, at once, ignoring mass
};

/// Axes a body may not move along or turn about (bit flags).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody final : public Component {
public:
    static void Describe(FieldTable<Rigidbody>& t);

    /// Mass in kilograms (dynamic bodies; values below 1e-4 are raised to it).
    float Mass() const { return mass_; }
    void SetMass(float kilograms) { mass_ = kilograms; }
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    /// Fraction of the linear velocity lost per second, 0 (none) to 1.
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }
    /// Fraction of the angular velocity lost per second, 0 (none) to 1.
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag; }
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints) { constraints_ = constraints; }

    /// Linear velocity in world units per second. For a kinematic body it is the velocity of
    /// its last step's motion, and setting it has no effect. Frozen axes read and stay zero.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// Angular velocity in radians per second about world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    /// Pushes the body through its centre (see ForceMode for units). Has no effect on a
    /// kinematic body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    /// Moves the body to `position` (world units) by the next step: a kinematic body travels
    /// there during that step and pushes dynamic bodies on the way; a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    /// Turns the body to the world rotation `rotation` by the next step, like MovePosition.
    void MoveRotation(const glm::quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Values held while the body is not in the physics world (also carried across a removal).
    glm::vec3 velocity_{0};
    glm::vec3 angularVelocity_{0};
    // Force and acceleration gathered for the next step (N, world units / s²).
    glm::vec3 pendingForce_{0};
    glm::vec3 pendingAcceleration_{0};

    detail::PhysicsWorld* physics_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine

#pragma once
// The physics module: rigid bodies, colliders, contact reports and queries.
//
//   engine::RegisterPhysicsComponents();          // once, so assets can create the components
//   auto& physics = world.AddModule<engine::Physics>();
//   auto hit = physics.Raycast(origin, {1, 0, 0}, 20);
//
// Each physics step (see world.h for the frame) the module
//   1. takes the poses of kinematic bodies and static colliders from their transforms (and
//      teleports dynamic bodies whose transform was set since the last step),
//   2. advances the simulation by exactly the step's seconds, in one step,
//   3. writes dynamic bodies' poses to their transforms,
//   4. reports contacts that began, went on or ended, after the whole step.
//
// Contact rules. Trigger contacts (OnTriggerEnter / Exit) happen for overlapping colliders when
// at least one is a trigger and at least one moves with a Rigidbody (dynamic or kinematic).
// Solid contacts (OnCollisionEnter, then OnCollisionStay each later step while touching, then
// OnCollisionExit) happen when at least one side is a dynamic body; kinematic against static or
// kinematic pushes nothing and reports nothing. A report goes to every enabled component on the
// collider's object, and also on its body's object when the collider sits on a child. Colliders
// of one body never touch each other. Callbacks may destroy or deactivate objects; reports about
// them that are still pending are dropped, and the exits they cause are delivered after the
// report being handled (see collider.h for what leaving the world reports).
//
// Colliders and bodies join the world when they are enabled; those enabled before the module
// was added join at its first step. Units: world units (metres), seconds, kilograms. Gravity is
// (0, -9.81, 0) unless changed.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

/// Layer mask with every layer set (bit n stands for layer n).
constexpr std::uint32_t kAllLayers = 0xffffffffu;

/// Where a ray met a collider.
struct RaycastHit {
    glm::vec3 point{0};   ///< world position of the hit
    glm::vec3 normal{0};  ///< unit surface normal there, facing the ray
    float distance = 0;   ///< world units from the ray origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the collider's body, or nullptr when static
};

class Physics final : public Module {
public:
    Physics();
    ~Physics() override;

    void PhysicsStep(World& world, float seconds) override;

    /// World gravity in world units / s².
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    /// Nearest collider hit by the ray from `origin` along `direction` (any length) within
    /// `maxDistance` world units. Skips colliders on kIgnoreRaycastLayer, on layers not in
    /// `layerMask`, and triggers unless `hitTriggers`. Sees every pose set so far this frame. A
    /// collider containing the origin may or may not be hit.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    /// Every collider the same ray hits, nearest first (one hit per collider).
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    /// Colliders overlapping the sphere at `center` of `radius` world units, in the order they
    /// joined the world; same layer and trigger filters as Raycast.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);

private:
    friend class Collider;  // join and leave the world
    friend class Rigidbody;
    std::unique_ptr<detail::PhysicsWorld> impl_;
};

/// Registers Rigidbody, Collider (for references), BoxCollider, SphereCollider and
/// CapsuleCollider with the asset system.
void RegisterPhysicsComponents();

}  // namespace engine

/*
 * Public face of the physics module: calls are forwarded to the PhysicsWorld held in impl_, and
 * the list queries return their results by value.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/physics/internal/physics_world.h"

namespace engine {

Physics::Physics() : impl_(std::make_unique<detail::PhysicsWorld>()) {}

// Defined here because destroying the unique_ptr needs the complete PhysicsWorld type, which the
// public header only declares.
Physics::~Physics() = default;

void Physics::PhysicsStep(World& world, float seconds) {
    impl_->Step(world, seconds);
}

glm::vec3 Physics::Gravity() const {
    return impl_->Gravity();
}

void Physics::SetGravity(const glm::vec3& gravity) {
    impl_->SetGravity(gravity);
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    return impl_->RaycastNearest(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    impl_->Raycast(origin, direction, maxDistance, layerMask, hitTriggers, true, hits);
    // PhysicsWorld collects the hits in the order Bullet meets them, so nearest first is
    // established here. The stable sort keeps hits at equal distance in the order they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              bool hitTriggers) {
    std::vector<Collider*> out;
    impl_->OverlapSphere(center, radius, layerMask, hitTriggers, out);
    return out;
}

}  // namespace engine

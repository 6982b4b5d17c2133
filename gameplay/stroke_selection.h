#pragma once
// Which bodies of an enemy group one segment of a drawn line selects.
//
// The group's bodies (each enemy's body collider, the hostage's collider) are tested exactly
// against the segment (engine::SegmentEntry), so a segment that starts inside a body (the last
// one ended there, or the stroke began there) or on its surface still crosses it; a ray cast
// reports neither. Solid scenery shields: a body counts only if the segment reaches it no later
// than the first solid collider the segment's ray meets. Triggers (invisible) and the colliders
// of characters (the player, enemies, hostages and their cut pieces) do not shield. At most one
// ray cast is made per segment, and none when the segment meets no body of the group.

#include <vector>

#include <glm/glm.hpp>

#include "engine/object/ref.h"

namespace engine {
class Physics;
}

namespace Game {

class Enemy;
class Hostage;

/// A body of the group the segment crosses, `distance` world units from its start.
struct CrossedBody {
    float distance = 0;
    Enemy* enemy = nullptr;      ///< set for an enemy
    Hostage* hostage = nullptr;  ///< set for the hostage
};

/// The bodies of `enemies` (those not yet selected, whose body collider is active) and of
/// `hostage` (when given and not yet selected) that the segment from `from` to `to` (world
/// units) crosses before any shielding scenery, nearest first.
std::vector<CrossedBody> CrossedBodies(engine::Physics& physics,
                                       const std::vector<engine::Ref<Enemy>>& enemies, Hostage* hostage,
                                       const glm::vec3& from, const glm::vec3& to);

/// World units along the segment to the first shielding collider its ray meets; infinity when
/// there is none (or the segment has no length).
float ShieldDistance(engine::Physics& physics, const glm::vec3& from, const glm::vec3& to);

}  // namespace Game

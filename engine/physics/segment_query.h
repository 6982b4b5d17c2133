#pragma once
// Exact segment tests against one collider's shape, computed from the collider's object as it
// stands now (world pose and lossy scale), without the physics world.
//
// Ray casts report nothing for a ray that starts inside a shape (or on its surface), so a line
// drawn in short segments can pass through a body without any segment reporting it. These tests
// count a segment that starts inside as meeting the shape at distance 0, whatever the segment's
// length, and they see a collider whether or not it is enabled or in a physics world.
//
//   if (auto at = engine::SegmentEntry(*enemyCollider, from, to)) { ... *at units from `from` }

#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Collider;

/// Where the segment from `from` to `to` (world units) first meets the solid shape of
/// `collider`: the distance from `from` in world units, 0 when `from` lies inside the shape or on
/// its surface; nullopt when the segment misses it. A segment of zero length meets the shape
/// only when its point lies inside. Shapes are sized as the physics module sizes them (boxes per
/// axis, spheres by the largest scale, capsules by the larger scale across the axis).
std::optional<float> SegmentEntry(const Collider& collider, const glm::vec3& from, const glm::vec3& to);

}  // namespace engine

/*
 * Works out which bodies of an enemy group one segment of a drawn line reaches. CrossedBodies
 * tests every unselected body against the segment and, at the first one met, asks ShieldDistance
 * how far the segment gets before scenery blocks it. Bodies beyond that distance are dropped and
 * the rest are sorted. Selection state is only read here, so marking the returned bodies is left
 * to the caller.
 */
#include "gameplay/stroke_selection.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/segment_query.h"
#include "gameplay/enemy.h"
#include "gameplay/hostage.h"
#include "gameplay/player_controller.h"

namespace Game {

float ShieldDistance(engine::Physics& physics, const glm::vec3& from, const glm::vec3& to) {
    constexpr float kUnshielded = std::numeric_limits<float>::infinity();
    const glm::vec3 segment = to - from;
    const float length = glm::length(segment);
    // Written as a negated test so that a NaN length leaves here as well as zero, before the
    // division by length below.
    if (!(length > 0)) return kUnshielded;
    for (const engine::RaycastHit& hit :
         physics.RaycastAll(from, segment / length, length, engine::kAllLayers, /*hitTriggers=*/false)) {
        const engine::Object& hitObject = hit.collider->object();
        if (hitObject.GetComponentInParent<Enemy>() || hitObject.GetComponentInParent<Hostage>() ||
            hitObject.GetComponentInParent<PlayerController>()) {
            continue;
        }
        // The first hit that is no character decides, so this relies on RaycastAll listing hits
        // nearest first.
        return hit.distance;
    }
    return kUnshielded;
}

std::vector<CrossedBody> CrossedBodies(engine::Physics& physics,
                                       const std::vector<engine::Ref<Enemy>>& enemies, Hostage* hostage,
                                       const glm::vec3& from, const glm::vec3& to) {
    std::vector<CrossedBody> crossed;
    std::optional<float> shield;
    auto meets = [&](const engine::Collider* body) -> std::optional<float> {
        if (!body || !body->IsActiveAndEnabled()) return std::nullopt;
        const std::optional<float> at = engine::SegmentEntry(*body, from, to);
        if (!at) return std::nullopt;
        if (!shield) shield = ShieldDistance(physics, from, to);
        // With scenery at 1.5, a body entered at 2.0 is dropped; one entered at exactly 1.5 still
        // counts.
        if (*at > *shield) return std::nullopt;
        return at;
    };
    for (const engine::Ref<Enemy>& enemy : enemies) {
        if (!enemy || enemy->IsSelected()) continue;
        if (const auto at = meets(enemy->_enemyCollider.Get()))
            crossed.push_back({*at, enemy.Get(), nullptr});
    }
    if (hostage && !hostage->IsSelected()) {
        if (const auto at = meets(hostage->object().GetComponent<engine::Collider>()))
            crossed.push_back({*at, nullptr, hostage});
    }
    // Equal distances keep the order of insertion: enemies in group order, then the hostage.
    std::stable_sort(crossed.begin(), crossed.end(),
                     [](const CrossedBody& a, const CrossedBody& b) { return a.distance < b.distance; });
    return crossed;
}

}  // namespace Game

/*
 * Running into the rope and selecting it are separate paths: the trigger deactivates the object,
 * while selection only sets flags and a colour.
 */
#include "gameplay/rope.h"

#include "engine/assets/fields.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/render/renderers.h"
#include "engine/sdk/sdk_module.h"
#include "gameplay/enemy.h"

namespace Game {

void Rope::Describe(engine::FieldTable<Rope>& t) {
    t.Field("_destroyEnemy", &Rope::_destroyEnemy);
}

void Rope::Start() {
    meshRenderer = object().GetComponentInChildren<engine::MeshRenderer>(true);
}

void Rope::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    object().SetActive(false);
    engine::sdk::PlayHaptic(world(), engine::sdk::HapticImpact::Medium);
}

void Rope::RopeSelected() {
    _isSelected = true;
    // The tint needs the renderer that Start looked up; without one the rope still counts as
    // selected and the enemy is still set.
    if (meshRenderer) meshRenderer->SetColor({0, 1, 0, 1});
    if (_destroyEnemy) {
        _destroyEnemy->SetIgnorePlayer(true);
        _destroyEnemy->SetIsSelected(true);
    }
}

}  // namespace Game

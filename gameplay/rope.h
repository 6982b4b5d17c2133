#pragma once
// Rope: a level prop that vanishes when the player runs into it.
//
// Its object carries a trigger collider; when the object tagged "Player" enters it the rope's
// object is deactivated (until the level is built again: ropes have no reset) with a medium
// haptic impact. RopeSelected, for scene set-ups that want it, marks the rope, tints it green
// and makes `_destroyEnemy` a selected enemy that the player does not attack.

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class MeshRenderer;
}

namespace Game {

class Enemy;

class Rope : public engine::Component {
public:
    static void Describe(engine::FieldTable<Rope>& t);

    /// Whether RopeSelected was called. Setting it has no effect.
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool) {}

    /// Marks the rope selected, tints it green, and sets IgnorePlayer and IsSelected of
    /// `_destroyEnemy`.
    void RopeSelected();

    /// Takes the rope's mesh renderer (on its object or a child).
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // --- set-up fields ----------------------------------------------------------------------

    engine::Ref<Enemy> _destroyEnemy;

private:
    bool _isSelected = false;
    engine::Ref<engine::MeshRenderer> meshRenderer;
};

}  // namespace Game

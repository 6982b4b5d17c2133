#pragma once
// HangingCrate: a crate (tagged "Cube") hung from a rope over an enemy.
//
// Its object carries a Rigidbody and a solid BoxCollider. While `_rope` stays active in the
// hierarchy the body is held kinematic where the level put it; once the player has run through
// the rope (a Rope deactivates its object) the crate drops under gravity. An enemy it falls into
// is knocked out by the Enemy's "Cube" rule: gone without a cut, no kill counted. On landing on
// the ground (an object tagged "Ground") it is held kinematic again where it lies, so the dash
// leaping over it cannot shove it into the enemies beyond. Ropes have no reset, so a dropped
// crate stays there for the rest of the level build; an enemy that a restart stands up again
// inside it is knocked out again at the next physics step.

#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class Rigidbody;
}

namespace Game {

class HangingCrate : public engine::Component {
public:
    static void Describe(engine::FieldTable<HangingCrate>& t);

    /// True once the rope is gone and the crate has been let go.
    bool Dropped() const { return _dropped; }
    /// True once the dropped crate has come down on the ground (held there from then on).
    bool Landed() const { return _landed; }

    /// Takes the body on the crate's object and holds it (kinematic).
    void Start() override;
    /// Lets the crate fall as soon as the rope is no longer active.
    void FixedUpdate() override;
    /// A dropped crate touching the ground is held there.
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- set-up fields ----------------------------------------------------------------------

    /// The rope the crate hangs from (an object with a Rope component).
    engine::Ref<engine::Object> _rope;

private:
    engine::Ref<engine::Rigidbody> _body;
    bool _dropped = false;
    bool _landed = false;
};

}  // namespace Game

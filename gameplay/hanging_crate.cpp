/*
 * Pins a hanging crate, releases it when its rope goes inactive and pins it again on the ground.
 * The two flags only go from false to true, so the drop and the landing each happen once.
 */
#include "gameplay/hanging_crate.h"

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Game {

void HangingCrate::Describe(engine::FieldTable<HangingCrate>& t) {
    t.Field("_rope", &HangingCrate::_rope);
}

void HangingCrate::Start() {
    _body = object().GetComponent<engine::Rigidbody>();
    if (!_body) {
        engine::LogError("HangingCrate \"{}\": the crate has no Rigidbody; it cannot drop", ObjectName());
        return;
    }
    if (!_rope)
        engine::LogError("HangingCrate \"{}\": no rope is set; the crate hangs for good", ObjectName());
    _body->SetKinematic(true);
}

void HangingCrate::FixedUpdate() {
    // A missing rope does not count as a cut one: without it the crate keeps hanging.
    if (_dropped || !_body || !_rope || _rope->ActiveInHierarchy()) return;
    _dropped = true;
    _body->SetKinematic(false);
    _body->SetUseGravity(true);
}

void HangingCrate::OnCollisionEnter(const engine::Collision& collision) {
    if (!_dropped || _landed || !_body || !collision.object || !collision.object->CompareTag("Ground"))
        return;
    _landed = true;
    _body->SetVelocity(glm::vec3(0));
    _body->SetKinematic(true);
}

}  // namespace Game

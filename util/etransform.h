#pragma once
// ETransform: walks over scene-object hierarchies, fading and re-ordering their sprites, and a
// thrown-object flight.
//
// Children are visited in their order in the parent (Object::Children()); children already
// destroyed (waiting for the end of the frame to be freed) are skipped. Fades tween a sprite
// renderer's alpha on the scaled clock of the object's world (world.tweens()); each fade
// watches its renderer, so a fade whose renderer is destroyed stops without touching it.

#include <functional>
#include <optional>
#include <span>
#include <stack>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/object/object.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace Game::Extensions::ETransform {

/// Gravity of ProjectileMotion in world units per second squared: the length of the physics
/// gravity (0, −9.81, 0) in the x-y plane, where the levels are played.
constexpr float kProjectileGravity = 9.81f;

/// The topmost ancestor of `t` (`t` itself when it has no parent).
engine::Object& GetBaseParent(engine::Object& t);

/// Fades every descendant's sprite to alpha `endValue` over `duration` seconds and, at the end of
/// each fade, restores the sprite's old alpha and makes its object active; `t`'s own sprite
/// fades the same way, after which `t` is made active or inactive as `active` says.
/// An object without a sprite renderer is left as it is (its descendants still fade).
void FadeToActiveRecursively(engine::Object& t, float endValue, float duration, bool active);

/// Fades the sprites of `t` and all its descendants to alpha `endValue` over `duration` seconds,
/// each starting from `startValue` when given (else from its current alpha). Returns a delay of
/// `duration` seconds with no action, which ends when the fades do.
engine::Tween FadeRecursively(engine::Object& t, float endValue, float duration,
                              std::optional<float> startValue = std::nullopt);

/// Adds `changeDelta` to the sorting order of every sprite renderer of `t`'s subtree
/// (descendants first, then `t`'s own).
void ChangeOrder(engine::Object& t, int changeDelta);
/// Same as ChangeOrder.
void ChangeOrderRecursively(engine::Object& t, int value);
/// As ChangeOrder, but the direct children of `t` that are in `ignoreList` are skipped with
/// their subtrees (deeper descendants are not tested against the list).
void ChangeOrderRecursively(engine::Object& t, int value, std::span<engine::Object* const> ignoreList);

/// Pushes onto `childrens` the first component of type T of every descendant of `t` that has
/// one, deepest first: for each child its subtree's components go on before its own. `t`'s own
/// component is not included.
template <typename T>
void GetComponentsInChildrenRecursively(engine::Object& t, std::stack<T*>& childrens) {
    for (engine::Object* child : t.Children()) {
        if (child->IsDestroyed()) continue;
        T* component = child->GetComponent<T>();
        GetComponentsInChildrenRecursively(*child, childrens);
        if (component) childrens.push(component);
    }
}

/// The first direct child of `t` whose name contains `nameContains` (case-sensitive); failing
/// that, the first match in the children's subtrees searched the same way, last child first.
/// nullptr when nothing matches.
engine::Object* FindByNamePartInChildren(engine::Object& t, std::string_view nameContains);

/// As FindByNamePartInChildren, testing each name in lower case (ASCII letters) against
/// `nameContainsToLower`, which the caller gives in lower case.
engine::Object* FindByNamePartToLowerInChildren(engine::Object& t, std::string_view nameContainsToLower);

/// A routine (start it with Component::StartRoutine) that throws `t` along a ballistic arc
/// towards `targetPos` (world x and y) under `gravity` (world units per second squared).
///
/// With dx, dy the distance to the target and θ its direction, the launch speed is
/// v = √(dx / (sin 2θ / g)), the velocity (v cos θ + offset.x, offset.y + dy + v sin θ) and the
/// flight lasts dx / Vx seconds. Each frame `t` moves by the velocity times the frame's scaled
/// time step along its own axes, the vertical part falling by g × elapsed, until the flight
/// time has passed; then `nextAction` runs (if given). With `changeScale` the scale also tweens
/// to (0.6, 0.6, 0) over 1.2 s and then jumps to (0.25, 0.25, 0).
///
/// When that gives no finite speed or no positive flight time (a target at or below the start's
/// height, one straight above it, or an offset that turns the flight away from it), a warning is
/// logged, `t` is placed at the target (with the final scale when `changeScale`) and
/// `nextAction` runs at once, so whatever waits for the landing still happens. The routine ends without
/// calling `nextAction` if `t` is destroyed during the flight.
engine::Routine ProjectileMotion(engine::Object& t, glm::vec2 targetPos, glm::vec2 offset, bool changeScale,
                                 std::function<void()> nextAction, float gravity = kProjectileGravity);

}  // namespace Game::Extensions::ETransform

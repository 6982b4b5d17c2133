#pragma once
// Tweens of a Transform's position, rotation and scale.
//
// Each tween's target key is the transform's address (KillTarget(&transform) stops them all),
// and it watches the life of the transform's object, so a tween whose object is destroyed dies
// without touching the transform. Positions are world units, angles Euler degrees.
//
// These are inline so that engine_tween does not link the object module (which links
// engine_tween): whoever calls them uses Transform and so links the object module already.

#include "engine/object/object.h"
#include "engine/object/transform.h"
#include "engine/tween/tween.h"

#include <vector>

namespace engine {
namespace detail {
inline Tween OnTransform(Tween tween, Transform& transform) {
    tween.SetTarget(&transform).SetLifeWatch(transform.object().Watch());
    return tween;
}

// Moves the world coordinate `axis` (0 for x, 1 for y) alone; the others are read afresh each frame.
inline Tween TweenMoveAxis(TweenEngine& tweens, Transform& transform, int axis, float value, float duration) {
    return OnTransform(tweens.To([&transform, axis] { return transform.Position()[axis]; },
                                 [&transform, axis](float v) {
                                     glm::vec3 p = transform.Position();
                                     p[axis] = v;
                                     transform.SetPosition(p);
                                 },
                                 value, duration),
                       transform);
}
}  // namespace detail

/// Moves the world position to `end` over `duration` seconds.
inline Tween TweenMove(TweenEngine& tweens, Transform& transform, const glm::vec3& end, float duration) {
    return detail::OnTransform(
        tweens.To([&transform] { return transform.Position(); },
                  [&transform](const glm::vec3& p) { transform.SetPosition(p); }, end, duration),
        transform);
}

/// Moves the position relative to the parent to `end` over `duration` seconds.
inline Tween TweenLocalMove(TweenEngine& tweens, Transform& transform, const glm::vec3& end, float duration) {
    return detail::OnTransform(
        tweens.To([&transform] { return transform.LocalPosition(); },
                  [&transform](const glm::vec3& p) { transform.SetLocalPosition(p); }, end, duration),
        transform);
}

/// Moves the world X coordinate to `x`; the other coordinates stay free for other tweens.
inline Tween TweenMoveX(TweenEngine& tweens, Transform& transform, float x, float duration) {
    return detail::TweenMoveAxis(tweens, transform, 0, x, duration);
}

/// Moves the world Y coordinate to `y`; the other coordinates stay free for other tweens.
inline Tween TweenMoveY(TweenEngine& tweens, Transform& transform, float y, float duration) {
    return detail::TweenMoveAxis(tweens, transform, 1, y, duration);
}

/// Turns the world rotation to Euler angles `degrees`. The angles themselves are interpolated,
/// so a turn to 360 degrees spins a full turn (with SetRelative: by the given angles).
inline Tween TweenRotate(TweenEngine& tweens, Transform& transform, const glm::vec3& degrees,
                         float duration) {
    return detail::OnTransform(
        tweens.To([&transform] { return transform.EulerAngles(); },
                  [&transform](const glm::vec3& e) { transform.SetEulerAngles(e); }, degrees, duration),
        transform);
}

/// As TweenRotate, for the rotation relative to the parent.
inline Tween TweenLocalRotate(TweenEngine& tweens, Transform& transform, const glm::vec3& degrees,
                              float duration) {
    return detail::OnTransform(
        tweens.To([&transform] { return transform.LocalEulerAngles(); },
                  [&transform](const glm::vec3& e) { transform.SetLocalEulerAngles(e); }, degrees, duration),
        transform);
}

/// Scales (relative to the parent) to `end` over `duration` seconds.
inline Tween TweenScale(TweenEngine& tweens, Transform& transform, const glm::vec3& end, float duration) {
    return detail::OnTransform(
        tweens.To([&transform] { return transform.LocalScale(); },
                  [&transform](const glm::vec3& s) { transform.SetLocalScale(s); }, end, duration),
        transform);
}

/// Moves the world position along a Catmull-Rom curve from where the transform is when the
/// tween starts through `points` (world positions) in order, at even speed; see
/// TweenEngine::Path for `resolution`. The orientation is left alone.
inline Tween TweenPath(TweenEngine& tweens, Transform& transform, std::vector<glm::vec3> points,
                       float duration, int resolution = 10) {
    return detail::OnTransform(tweens.Path([&transform] { return transform.Position(); },
                                           [&transform](const glm::vec3& p) { transform.SetPosition(p); },
                                           std::move(points), duration, resolution),
                               transform);
}

}  // namespace engine

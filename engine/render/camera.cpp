/*
 * Picks the main camera and converts between world space, clip space and screen pixels.
 * HalfExtents is the common base of both pixel conversions, and it shares FieldOfViewFor with the
 * perspective matrix. Matrices and conversions are computed afresh from the transform, the fields
 * and, for pixels, the screen size. Framing changes belong in those two helpers, or picking by
 * pixel stops matching the projection.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/render/registry.h"
#include "engine/screen/screen.h"

namespace engine {

void Camera::Describe(FieldTable<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView_)
        .Field("minAspect", &Camera::minAspect_)
        .Field("maxAspect", &Camera::maxAspect_)
        .Field("nearClip", &Camera::nearClip_)
        .Field("farClip", &Camera::farClip_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_);
}

Camera* Camera::Main() {
    if (!World::HasCurrent()) return nullptr;
    const World& world = World::Current();
    // Declared outside the branch because `cameras` may point at it until the function returns.
    std::vector<Camera*> scanned;
    const std::vector<Camera*>* cameras = nullptr;
    if (const RenderRegistry* registry = RenderRegistry::Find(world)) {
        cameras = &registry->Cameras();
    } else {
        // Headless worlds may run without a registry; game code still asks for the camera.
        for (Camera* c : world.FindComponents<Camera>()) {
            if (c->IsActiveAndEnabled()) scanned.push_back(c);
        }
        cameras = &scanned;
    }
    for (Camera* c : *cameras) {
        if (c->object().CompareTag("MainCamera")) return c;
    }
    return cameras->empty() ? nullptr : cameras->front();
}

glm::vec2 Camera::ScreenSize() const {
    if (const Screen* screen = world().GetModule<Screen>()) return screen->Size();
    // Shared by all cameras, so the warning is logged once per run and names the first camera to
    // get here.
    static bool warned = false;
    if (!warned) {
        warned = true;
        LogWarning("camera on \"{}\": the world has no Screen module; using the default screen size",
                   ObjectName());
    }
    return Screen().Size();
}

float Camera::Aspect() const {
    const glm::vec2 size = ScreenSize();
    return size.x / size.y;
}

// With 60 degrees, a minimum aspect of 0.5625 and a screen of 0.45, the half-angle's tangent grows
// from 0.577 to 0.722, giving about 71.6 degrees. A zero or negative aspect returns the plain
// field, which avoids dividing by zero.
float Camera::FieldOfViewFor(float aspect) const {
    float bound = 0;
    if (minAspect_ > 0 && aspect < minAspect_) bound = minAspect_;
    if (maxAspect_ > 0 && aspect > maxAspect_) bound = maxAspect_;
    if (bound == 0 || aspect <= 0) return fieldOfView_;
    // The horizontal half-extent tan(fov / 2) × bound is kept.
    return glm::degrees(2 * std::atan(std::tan(glm::radians(fieldOfView_) / 2) * bound / aspect));
}

glm::vec2 Camera::HalfExtents(float aspect) const {
    // The aspect bounds affect perspective only; an orthographic view keeps its height and its
    // width follows the aspect.
    const float halfHeight =
        orthographic_ ? orthographicSize_ : std::tan(glm::radians(FieldOfViewFor(aspect)) / 2);
    return {halfHeight * aspect, halfHeight};
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::quat inverseRotation = glm::conjugate(transform().Rotation());
    // The translation is applied to a point first, then the rotation, since glm::translate
    // multiplies on the right.
    const glm::mat4 toLocal = glm::translate(glm::mat4_cast(inverseRotation), -transform().Position());
    // The mirror comes last, in camera space: a point 5 units ahead gets eye z = -5, the side
    // glm's default projections look towards.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * toLocal;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic_) {
        const glm::vec2 half = HalfExtents(aspect);
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClip_, farClip_);
    }
    return glm::perspective(glm::radians(FieldOfViewFor(aspect)), aspect, nearClip_, farClip_);
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
    const glm::vec2 size = ScreenSize();
    // Maps pixel (0, 0) to (-1, -1) and the middle of the screen to (0, 0).
    const glm::vec2 ndc = pixel / size * 2.0f - 1.0f;
    const glm::vec2 half = HalfExtents(size.x / size.y);
    const glm::quat rotation = transform().Rotation();
    const glm::vec3 position = transform().Position();
    if (orthographic_) {
        const glm::vec3 local(ndc * half, nearClip_);
        return {position + rotation * local, rotation * glm::vec3(0, 0, 1)};
    }
    // Depth 1 matches the distance HalfExtents measures at. Scaling by the near distance before
    // normalizing puts the origin on the near plane: (0.5, 0, 1) with 0.3 gives (0.15, 0, 0.3).
    const glm::vec3 localDirection(ndc * half, 1);
    return {position + rotation * (localDirection * nearClip_), glm::normalize(rotation * localDirection)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec2 size = ScreenSize();
    const glm::vec2 half = HalfExtents(size.x / size.y);
    const glm::vec3 local = glm::conjugate(transform().Rotation()) * (world - transform().Position());
    glm::vec2 ndc = glm::vec2(local) / half;
    if (!orthographic_) {
        // A point in the camera plane has no projection; a tiny depth keeps the result finite.
        constexpr float kMinDepth = 1e-6f;
        const float depth = std::abs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
        ndc /= depth;
    }
    // Returns the true depth, not the clamped one, so callers can still test its sign. An x of 0.5
    // on a 1920-pixel-wide screen becomes 1440.
    return {(ndc + 1.0f) / 2.0f * size, local.z};
}

}  // namespace engine

#pragma once
// Cameras: how the world is projected onto the screen, and the way back from a pixel.
//
// A camera looks along its object's forward axis (+z) with its up axis (+y) up; the world is
// left-handed (x right, y up, z forward). Pixels are those of the Screen module (origin at the
// bottom-left, x right, y up); a world without a Screen module uses the Screen defaults.
//
// ProjectionMatrix(aspect) × ViewMatrix() maps world points to OpenGL clip space (x right,
// y up, depth −1 at the near plane to +1 at the far plane). The view matrix mirrors z to turn
// the left-handed world into the right-handed eye space, so triangles wound counter-clockwise
// in the world appear clockwise on the screen.

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/render/render_component.h"

namespace engine {

/// A half-line in world space; `direction` has unit length.
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    /// The point `distance` world units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public RenderComponent {
public:
    Camera() : RenderComponent(RenderKind::Camera) {}
    static void Describe(FieldTable<Camera>& t);

    /// The main camera of World::Current(): the first enabled camera on an active object
    /// tagged "MainCamera", else the first enabled camera; nullptr when there is none.
    static Camera* Main();

    /// Vertical field of view in degrees (perspective), for screens of an aspect between the
    /// two bounds below.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    /// Bounds of the aspect (width over height) the view is framed for; 0 leaves a side open.
    /// A screen narrower than `minAspect` keeps the horizontal view of `minAspect` (a taller
    /// phone sees more above and below, not less to the sides); one wider than `maxAspect` keeps
    /// the horizontal view of `maxAspect` (a landscape window sees no further to the sides).
    float MinAspect() const { return minAspect_; }
    float MaxAspect() const { return maxAspect_; }
    void SetAspectBounds(float minAspect, float maxAspect) {
        minAspect_ = minAspect;
        maxAspect_ = maxAspect;
    }
    /// The vertical field of view in degrees on a screen of `aspect`: FieldOfView() within the
    /// aspect bounds, else widened or narrowed as they say.
    float FieldOfViewFor(float aspect) const;
    /// Distances of the clipping planes from the camera, in world units.
    float NearClip() const { return nearClip_; }
    void SetNearClip(float distance) { nearClip_ = distance; }
    float FarClip() const { return farClip_; }
    void SetFarClip(float distance) { farClip_ = distance; }
    /// Colour the screen is cleared to where the sky does not cover it.
    Rgba BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Rgba color) { backgroundColor_ = color; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    /// Half the height of the view in world units (orthographic).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }

    /// Screen width over height (from the Screen module).
    float Aspect() const;
    /// World to eye space (see the header comment); the camera's scale is ignored.
    glm::mat4 ViewMatrix() const;
    /// Eye space to clip space for a viewport of the given width over height.
    glm::mat4 ProjectionMatrix(float aspect) const;

    /// The ray from the near plane through `pixel` (perspective: fanning out from the camera;
    /// orthographic: parallel to the view direction).
    Ray ScreenPointToRay(glm::vec2 pixel) const;
    /// Pixel x and y of a world point, and its depth z: the distance in front of the camera
    /// along the view direction, in world units. When z ≤ 0 the point is behind the camera and
    /// x and y carry no meaning.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

private:
    glm::vec2 ScreenSize() const;
    /// Half extents of the view at distance 1 (perspective) or of the view box (orthographic).
    glm::vec2 HalfExtents(float aspect) const;

    float fieldOfView_ = 60;
    float minAspect_ = 0;
    float maxAspect_ = 0;
    float nearClip_ = 0.3f;
    float farClip_ = 1000;
    Rgba backgroundColor_{0.19f, 0.30f, 0.47f, 1};
    bool orthographic_ = false;
    float orthographicSize_ = 5;
};

}  // namespace engine

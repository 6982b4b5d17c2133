#pragma once
// CameraStage: keeps its object at a fixed place in front of the main camera, turned with it,
// so what stands on it (the store's demonstration character and its backdrop) is seen at the
// same spot of the screen wherever the level's camera is. Placed after every frame's updates
// and once when it is enabled.
//
// The store screen around it is laid out on a canvas of `_layoutSize` that fits the screen,
// while the camera's view narrows or widens with the screen's shape (its aspect bounds). So the
// stage is moved further away or nearer, along the line from the eye, by how much larger the
// camera shows the world than the canvas shows the layout: the character then fills the same
// part of the store screen at every shape, and a landscape window sees it whole, not just its
// legs. On a portrait screen as narrow as the layout or narrower, the factor is 1.

#include <glm/glm.hpp>

#include "engine/assets/fields.h"
#include "engine/object/component.h"

namespace engine {
class Camera;
}

namespace Game {

class CameraStage : public engine::Component {
public:
    static void Describe(engine::FieldTable<CameraStage>& t);

    void OnEnable() override;
    void LateUpdate() override;

    /// Where the stage stands in the camera's frame: x right, y up, z ahead (world units).
    glm::vec3 _offset{0, 0, 7};
    /// The canvas size, in units, that the store screen is laid out for.
    glm::vec2 _layoutSize{720, 1280};

    /// How much further than `_offset` the stage stands for `camera`'s screen (1 on the
    /// layout's own shape).
    float DistanceScale(const engine::Camera& camera) const;

private:
    void Place();
};

}  // namespace Game

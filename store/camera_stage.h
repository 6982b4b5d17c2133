#pragma once
// CameraStage: keeps its object at a fixed place in front of the main camera, turned with it,
// so what stands on it (the store's demonstration character and its backdrop) is seen at the
// same spot of the screen wherever the level's camera is. Placed after every frame's updates
// and once when it is enabled.

#include <glm/glm.hpp>

#include "engine/assets/fields.h"
#include "engine/object/component.h"

namespace Game {

class CameraStage : public engine::Component {
public:
    static void Describe(engine::FieldTable<CameraStage>& t);

    void OnEnable() override;
    void LateUpdate() override;

    /// Where the stage stands in the camera's frame: x right, y up, z ahead (world units).
    glm::vec3 _offset{0, 0, 7};

private:
    void Place();
};

}  // namespace Game

#include "store/camera_stage.h"

#include <algorithm>
#include <cmath>

#include "engine/object/object.h"
#include "engine/render/camera.h"

namespace Game {

void CameraStage::Describe(engine::FieldTable<CameraStage>& t) {
    t.Field("_offset", &CameraStage::_offset).Field("_layoutSize", &CameraStage::_layoutSize);
}

void CameraStage::OnEnable() {
    Place();
}

void CameraStage::LateUpdate() {
    Place();
}

float CameraStage::DistanceScale(const engine::Camera& camera) const {
    const float aspect = camera.Aspect();
    const float layoutAspect = _layoutSize.y > 0 ? _layoutSize.x / _layoutSize.y : 0;
    if (camera.Orthographic() || !(aspect > 0) || !(layoutAspect > 0)) return 1;
    // The canvas fits the layout inside the screen: a screen narrower than the layout shows
    // more canvas above and below it, so one layout height is less than a screen height.
    const float screenHeightsPerLayout = std::min(1.0f, aspect / layoutAspect);
    const auto halfHeight = [&](float a) { return std::tan(glm::radians(camera.FieldOfViewFor(a)) / 2); };
    const float scale = halfHeight(layoutAspect) / (halfHeight(aspect) * screenHeightsPerLayout);
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

void CameraStage::Place() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Transform& eye = camera->transform();
    transform().SetPosition(eye.Position() + eye.Rotation() * (_offset * DistanceScale(*camera)));
    transform().SetRotation(eye.Rotation());
}

}  // namespace Game

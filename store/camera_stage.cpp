#include "store/camera_stage.h"

#include "engine/object/object.h"
#include "engine/render/camera.h"

namespace Game {

void CameraStage::Describe(engine::FieldTable<CameraStage>& t) {
    t.Field("_offset", &CameraStage::_offset);
}

void CameraStage::OnEnable() {
    Place();
}

void CameraStage::LateUpdate() {
    Place();
}

void CameraStage::Place() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Transform& eye = camera->transform();
    transform().SetPosition(eye.Position() + eye.Rotation() * _offset);
    transform().SetRotation(eye.Rotation());
}

}  // namespace Game

#include "gameplay/camera_controller.h"

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "gameplay/game_controller.h"

namespace Game {

void CameraController::Describe(engine::FieldTable<CameraController>& t) {
    t.Field("_moveSpeed", &CameraController::_moveSpeed);
    t.Field("offsetX", &CameraController::offsetX);
    t.Field("offsetY", &CameraController::offsetY);
}

void CameraController::Awake() {
    GameController* game = GameController::Instance();
    _playerPosition = game ? game->Player() : nullptr;
    if (!_playerPosition) {
        engine::LogError("CameraController on '{}': the game controller has no player to follow",
                         ObjectName());
        return;
    }
    _offset =
        transform().Position() - _playerPosition->transform().Position() + glm::vec3(offsetX, offsetY, 0);
    transform().SetPosition(_playerPosition->transform().Position() + _offset);
}

void CameraController::Start() {
    glm::vec3 target;
    if (Target(target)) transform().SetPosition(target);
}

void CameraController::LateUpdate() {
    glm::vec3 target;
    if (Target(target)) transform().SetPosition(glm::mix(transform().Position(), target, _moveSpeed));
}

void CameraController::ChangeOffset(float x, float y) {
    _offset.x += x;
    _offset.y += y;
}

bool CameraController::Target(glm::vec3& target) const {
    if (!_playerPosition) return false;
    target = _playerPosition->transform().Position() + _offset;
    return true;
}

}  // namespace Game

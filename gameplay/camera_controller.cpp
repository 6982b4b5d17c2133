#include "gameplay/camera_controller.h"

#include <cmath>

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
    glm::vec3 position = transform().Position() - _shakeApplied;
    glm::vec3 target;
    if (Target(target)) position = glm::mix(position, target, _moveSpeed);
    _shakeApplied = glm::vec3(0);
    const float t = static_cast<float>(world().time().RealTime() - _shakeStart);
    if (_shakeSeconds > 0 && t < _shakeSeconds) {
        // Two sines of unrelated frequencies: a jolt that looks random but is the same every run.
        const float left = _shakeAmplitude * (1 - t / _shakeSeconds);
        constexpr float kTwoPi = 6.2831853f;
        _shakeApplied = left * glm::vec3(std::sin(kTwoPi * 23 * t + 0.5f), std::sin(kTwoPi * 17 * t + 2.1f), 0);
    }
    transform().SetPosition(position + _shakeApplied);
}

void CameraController::Shake(float amplitude, float seconds) {
    _shakeStart = world().time().RealTime();
    _shakeSeconds = seconds;
    _shakeAmplitude = amplitude;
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

#include "gameplay/swipe_line.h"

#include <cmath>

#include "core/input_controller.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "gameplay/game_controller.h"

namespace Game {

void SwipeLine::Describe(engine::FieldTable<SwipeLine>&) {}

bool SwipeLine::GetWorldPos(glm::vec2 screenPoint, glm::vec3& worldPos) {
    worldPos = glm::vec3(0);
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    // The level plane goes through the origin with normal (0, 0, -1), facing the camera.
    const glm::vec3 normal(0, 0, -1);
    // Cosine of the angle between ray and normal for a unit direction. Near zero the ray runs
    // along the plane and the division below would blow up. Example: origin (0, 0, -10) and
    // direction (0, 0, 1) give along = -1 and distance = -10 / -1 = 10, which lands on z = 0.
    const float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < 1e-6f) return false;
    const float distance = -glm::dot(ray.origin, normal) / along;
    // A negative distance means the plane lies behind the ray's origin, so there is no visible
    // meeting point.
    if (distance < 0) return false;
    worldPos = ray.GetPoint(distance);
    return true;
}

void SwipeLine::Start() {
    GameController* game = GameController::Instance();
    _swipeLineRenderer = game ? game->AlwaysLineRenderer() : nullptr;
    if (_swipeLineRenderer) {
        ClearStroke(*_swipeLineRenderer, indexLineRenderer);
    } else {
        engine::LogError(
            "SwipeLine on \"{}\": the game controller has no AlwaysLineRenderer; nothing is drawn",
            ObjectName());
    }
    if (game) game->OnGameRestart.Subscribe(this, &SwipeLine::OnGameRestartedHandler);
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Subscribe(this, &SwipeLine::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Subscribe(this, &SwipeLine::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Subscribe(this, &SwipeLine::OnMouseReleasedHander);
    } else {
        engine::LogError("SwipeLine on \"{}\": there is no input controller; nothing is drawn", ObjectName());
    }
}

void SwipeLine::OnDestroy() {
    // Each controller is looked up again and checked, since it may be gone before this component.
    if (GameController* game = GameController::Instance()) {
        game->OnGameRestart.Unsubscribe(this, &SwipeLine::OnGameRestartedHandler);
    }
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Unsubscribe(this, &SwipeLine::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Unsubscribe(this, &SwipeLine::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Unsubscribe(this, &SwipeLine::OnMouseReleasedHander);
    }
}

void SwipeLine::OnMouseTouchedHander(AppCore::MouseData) {
    if (!_canSwipe || !_swipeLineRenderer) return;
    // A miss leaves the point at the origin, as the projection reports it.
    glm::vec3 point;
    GetWorldPos(PointerPosition(), point);
    PlaceStrokePoint(*_swipeLineRenderer, indexLineRenderer, point);
    _lastWorldPoint = point;
}

void SwipeLine::OnMouseHoldHander(AppCore::MouseData data) {
    if (!_swipeLineRenderer) return;
    if (!_canSwipe) {
        CancelStroke();
        return;
    }
    // No stroke is in progress, for instance because drawing was switched on with the finger
    // already down, so this hold acts as the touch that begins one.
    if (!_lastWorldPoint) {
        OnMouseTouchedHander(data);
        return;
    }
    glm::vec3 point;
    // Unlike a touch, a hold that misses the plane is skipped, so the line does not jump to the
    // origin.
    if (!GetWorldPos(data.Position(), point)) return;
    if (ExtendStroke(*_swipeLineRenderer, indexLineRenderer, point)) _lastWorldPoint = point;
}

void SwipeLine::OnMouseReleasedHander(AppCore::MouseData) {
    if (!_swipeLineRenderer) return;
    const size_t kept = _tempLine.size();
    FinishStroke(*_swipeLineRenderer, indexLineRenderer, _tempLine);
    // A free line selects nothing, so its copy fades at once rather than lingering as if it had
    // done something; the copy itself is kept until the restart like every finished stroke.
    if (_tempLine.size() > kept && _tempLine.back()) FadeOutLine(*_tempLine.back());
    _lastWorldPoint.reset();
}

void SwipeLine::CancelStroke() {
    _lastWorldPoint.reset();
    ClearStroke(*_swipeLineRenderer, indexLineRenderer);
}

void SwipeLine::OnGameRestartedHandler() {
    indexLineRenderer = 0;
    DestroyKeptLines(_tempLine);
    // A stroke still being drawn goes too: a restart leaves no mark of the attempt before.
    _lastWorldPoint.reset();
    if (_swipeLineRenderer) ClearStroke(*_swipeLineRenderer, indexLineRenderer);
}

}  // namespace Game

#include "gameplay/pointers_controller.h"

#include <glm/gtc/constants.hpp>

#include "engine/assets/fields.h"
#include "engine/object/object.h"
#include "engine/object/world.h"

namespace {

engine::Ref<PointersController> gPointersController;

// Fraction of the remaining turn the head marker makes each frame.
constexpr float kHeadTurnPerFrame = 0.1f;

// The turn that takes the left direction to the unit direction from `from` to `to`. Strokes lie
// in the plane z = 0, so the half turn for a stroke going straight right is taken about the
// view axis, which keeps the marker in the plane. Points that coincide give no turn.
glm::quat TurnFromLeft(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 delta = to - from;
    const float length = glm::length(delta);
    if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 direction = delta / length;
    const glm::vec3 left(-1, 0, 0);
    const float cosine = glm::dot(left, direction);
    if (cosine < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1));
    // Half-way form of the shortest turn between two unit vectors.
    const glm::vec3 axis = glm::cross(left, direction);
    return glm::normalize(glm::quat(1 + cosine, axis.x, axis.y, axis.z));
}

// The head marker's extra half turn about the view axis.
glm::quat HeadTurn(const glm::quat& alongStroke) {
    return alongStroke * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1));
}

}  // namespace

void PointersController::Describe(engine::FieldTable<PointersController>& t) {
    t.Field("_start", &PointersController::_start).Field("_end", &PointersController::_end);
}

PointersController* PointersController::Instance() {
    return gPointersController.Get();
}

void PointersController::Awake() {
    if (Instance() && Instance() != this) {
        object().SetActive(false);
        world().Destroy(object());
        return;
    }
    gPointersController = this;
}

void PointersController::Update() {
    if (!_end) return;
    engine::Transform& head = _end->transform();
    head.SetRotation(glm::slerp(head.Rotation(), _desiredPointerAngle, kHeadTurnPerFrame));
}

void PointersController::SetFirstLine(const glm::vec3& start, const glm::vec3& end) {
    const glm::quat turn = TurnFromLeft(start, end);
    if (_start) {
        _start->transform().SetPosition(start);
        _start->transform().SetRotation(turn);
    }
    if (_end) {
        _end->transform().SetPosition(end);
        _end->transform().SetRotation(HeadTurn(turn));
    }
}

void PointersController::UpdateEnd(const glm::vec3& preEnd, const glm::vec3& end) {
    if (_end) _end->transform().SetPosition(end);
    _desiredPointerAngle = HeadTurn(TurnFromLeft(preEnd, end));
}

void PointersController::Show(bool show) {
    object().SetActive(show);
}

#include "gameplay/pointers_controller.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>

#include "core/input_controller.h"
#include "engine/assets/fields.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "gameplay/game_controller.h"

namespace {

engine::Ref<PointersController> gPointersController;

// Fraction of the remaining turn the head marker makes each frame.
constexpr float kHeadTurnPerFrame = 0.1f;
// Points closer than this (world units) give no direction.
constexpr float kSamePlace = 1e-6f;

bool SamePlace(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(b - a) < kSamePlace;
}

// The turn that takes the left direction to the unit direction from `from` to `to`. Strokes lie
// in the plane z = 0, so the half turn for a stroke going straight right is taken about the
// view axis, which keeps the marker in the plane. Points that coincide give no turn.
glm::quat TurnFromLeft(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 delta = to - from;
    const float length = glm::length(delta);
    if (length < kSamePlace) return glm::quat(1, 0, 0, 0);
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

void PointersController::Start() {
    for (engine::SpriteRenderer* sprite : object().GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprites_.emplace_back(sprite, sprite->Color());
    ApplyVisibility(0);
    if (Game::GameController* game = Game::GameController::Instance())
        game->OnGameRestart.Subscribe(this, &PointersController::OnGameRestartedHandler);
    if (AppCore::IInputController* input = AppCore::InputController::Instance())
        input->OnMouseReleasedEvent().Subscribe(this, &PointersController::OnMouseReleasedHander);
}

void PointersController::OnDestroy() {
    if (Game::GameController* game = Game::GameController::Instance())
        game->OnGameRestart.Unsubscribe(this, &PointersController::OnGameRestartedHandler);
    if (AppCore::IInputController* input = AppCore::InputController::Instance())
        input->OnMouseReleasedEvent().Unsubscribe(this, &PointersController::OnMouseReleasedHander);
}

void PointersController::Update() {
    if (_end) {
        engine::Transform& head = _end->transform();
        head.SetRotation(glm::slerp(head.Rotation(), _desiredPointerAngle, kHeadTurnPerFrame));
    }
    if (fadeStart_) {
        const float t = static_cast<float>(world().time().RealTime() - *fadeStart_) / kFadeSeconds;
        ApplyVisibility(std::max(0.0f, 1 - t));
        if (t >= 1) fadeStart_.reset();
    }
}

void PointersController::SetFirstLine(const glm::vec3& start, const glm::vec3& end) {
    fadeStart_.reset();
    ApplyVisibility(1);
    headAt_ = end;
    if (_start) _start->transform().SetPosition(start);
    if (_end) _end->transform().SetPosition(end);
    // Two points in one place (a duel's first hold) give no direction yet: the next point does.
    headAimed_ = !SamePlace(start, end);
    if (!headAimed_) return;
    const glm::quat turn = TurnFromLeft(start, end);
    if (_start) _start->transform().SetRotation(turn);
    if (_end) _end->transform().SetRotation(HeadTurn(turn));
    // The head keeps this aim until the stroke turns: without it, the head of a two-point
    // stroke would swing back to the direction of the stroke before.
    _desiredPointerAngle = HeadTurn(turn);
}

void PointersController::UpdateEnd(const glm::vec3& preEnd, const glm::vec3& end) {
    if (_end) _end->transform().SetPosition(end);
    const glm::vec3 from = SamePlace(preEnd, end) && headAt_ ? *headAt_ : preEnd;
    headAt_ = end;
    if (SamePlace(from, end)) return;
    AimHead(HeadTurn(TurnFromLeft(from, end)));
}

void PointersController::AimHead(const glm::quat& aim) {
    _desiredPointerAngle = aim;
    if (headAimed_) return;
    headAimed_ = true;
    if (_end) _end->transform().SetRotation(aim);
}

void PointersController::Show(bool show) {
    object().SetActive(show);
}

void PointersController::OnMouseReleasedHander(AppCore::MouseData) {
    if (visibility_ > 0 && !fadeStart_) fadeStart_ = world().time().RealTime();
}

void PointersController::OnGameRestartedHandler() {
    fadeStart_.reset();
    headAt_.reset();
    ApplyVisibility(0);
}

void PointersController::ApplyVisibility(float visibility) {
    visibility_ = visibility;
    for (auto& [sprite, color] : sprites_) {
        if (sprite) sprite->SetColor({color.r, color.g, color.b, color.a * visibility});
    }
}

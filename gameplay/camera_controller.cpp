/*
 * Keeps the camera at an offset from the player, eased each frame, corrected so the body stays
 * inside a screen margin, with a shake laid on top. Awake finds the player and fixes the offset,
 * Start snaps into place and subscribes to restarts, and LateUpdate does the following. The shake
 * offset is remembered separately so that it can be taken out again before the next frame's
 * easing.
 */
#include "gameplay/camera_controller.h"

#include <cmath>
#include <limits>

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/screen/screen.h"
#include "gameplay/game_controller.h"
#include "gameplay/player_controller.h"

namespace Game {
namespace {

// Fraction of the way to the wanted margin the margin in force moves each frame.
constexpr float kMarginEasePerFrame = 0.12f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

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
    // The offset is the distance set up in the scene plus the two tuning fields. With the camera
    // at (0, 5, -10), the player at (0, 1, 0) and offsetX 1, it is (1, 4, -10).
    _offset =
        transform().Position() - _playerPosition->transform().Position() + glm::vec3(offsetX, offsetY, 0);
    transform().SetPosition(_playerPosition->transform().Position() + _offset);
}

void CameraController::Start() {
    PlaceAtTarget();
    // Kept so that OnDestroy unsubscribes from this same controller, whatever Instance returns by
    // then.
    subscribedTo_ = GameController::Instance();
    if (subscribedTo_) subscribedTo_->OnGameRestart.Subscribe(this, &CameraController::PlaceAtTarget);
}

void CameraController::OnDestroy() {
    if (subscribedTo_) subscribedTo_->OnGameRestart.Unsubscribe(this, &CameraController::PlaceAtTarget);
}

// Jumps without easing and ends a running shake. _shakeApplied is cleared because the new position
// contains no shake, and LateUpdate would otherwise subtract one.
void CameraController::PlaceAtTarget() {
    _shakeSeconds = 0;
    _shakeApplied = glm::vec3(0);
    glm::vec3 target;
    if (Target(target)) transform().SetPosition(target);
}

void CameraController::LateUpdate() {
    const auto* ninja = _playerPosition ? _playerPosition->GetComponent<PlayerController>() : nullptr;
    const float wantedMargin = ninja && ninja->OnAttackPath() ? kDashMargin : kFrameMargin;
    // Covers 12% of the remaining gap per frame, so about 28% of it is left after ten frames; the
    // margin glides between the two values instead of jumping.
    _frameMargin += (wantedMargin - _frameMargin) * kMarginEasePerFrame;
    // Last frame's shake is removed first, or it would build up in the followed position.
    glm::vec3 position = transform().Position() - _shakeApplied;
    glm::vec3 target;
    if (Target(target)) {
        // _moveSpeed is a fraction per frame, not a speed: at 0.1, a gap of 5 units closes by 0.5
        // in this frame.
        position = KeepPlayerInFrame(glm::mix(position, target, _moveSpeed));
        // A NaN would survive every later mix, since each frame starts from the previous position,
        // so the target replaces it outright.
        if (!Finite(position)) {
            engine::LogWarning(
                "CameraController on '{}': the camera lost its place; it is put back at the player",
                ObjectName());
            position = target;
        }
    }
    _shakeApplied = glm::vec3(0);
    const float t = static_cast<float>(world().time().RealTime() - _shakeStart);
    // Testing the duration first also rules out a division by zero below. The strength fades
    // linearly: amplitude 0.2 over 0.5 s is down to 0.1 at 0.25 s.
    if (_shakeSeconds > 0 && t < _shakeSeconds) {
        // Two sines of unrelated frequencies: a jolt that looks random but is the same every run.
        const float left = _shakeAmplitude * (1 - t / _shakeSeconds);
        constexpr float kTwoPi = 6.2831853f;
        _shakeApplied =
            left * glm::vec3(std::sin(kTwoPi * 23 * t + 0.5f), std::sin(kTwoPi * 17 * t + 2.1f), 0);
    }
    transform().SetPosition(position + _shakeApplied);
}

// A new shake replaces the running one; the two do not add up.
void CameraController::Shake(float amplitude, float seconds) {
    _shakeStart = world().time().RealTime();
    _shakeSeconds = seconds;
    _shakeAmplitude = amplitude;
}

// Changes accumulate, so undoing one takes a call with the opposite values. The camera eases to
// the new offset.
void CameraController::ChangeOffset(float x, float y) {
    _offset.x += x;
    _offset.y += y;
}

// Projects the corners of the body's box to pixels, finds how far they intrude into the margin,
// and converts that into a sideways camera move. Whenever the measurement cannot be made, the
// position comes back unchanged.
glm::vec3 CameraController::KeepPlayerInFrame(glm::vec3 position) {
    const auto* camera = object().GetComponent<engine::Camera>();
    const auto* screenModule = world().GetModule<engine::Screen>();
    if (!camera || !screenModule || !_playerPosition) return position;
    // The body as a box in the level plane: the capsule's extent, or two metres of figure; after
    // a death the falling ragdoll, which may lie as wide as it stood tall.
    const engine::Transform& player = _playerPosition->transform();
    glm::vec3 centre = player.Position() + glm::vec3(0, 1, 0);
    glm::vec2 half(0.5f, 1.0f);
    const auto* ninja = _playerPosition->GetComponent<PlayerController>();
    if (ninja && ninja->_playerRagdollModel && ninja->_playerRagdollModel->ActiveInHierarchy() &&
        ninja->_playerRagdollBone) {
        centre = ninja->_playerRagdollBone->transform().Position();
        half = glm::vec2(1.0f, 1.0f);
    } else if (const auto* body = _playerPosition->GetComponent<engine::CapsuleCollider>()) {
        centre = player.TransformPoint(body->Center());
        half = glm::vec2(body->Radius(), body->Height() / 2) * glm::vec2(glm::abs(player.LossyScale()));
    }
    // The camera has to stand at the candidate position before anything is projected; LateUpdate
    // sets the final position afterwards.
    transform().SetPosition(position);
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
        const glm::vec3 p = camera->WorldToScreenPoint(centre + glm::vec3(corner * half, 0));
        // A body behind the camera, or one the projection cannot place, gives no direction to
        // move in: the easing alone brings the camera back.
        if (!(p.z > 0) || !Finite(p)) return position;
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
    }
    const glm::vec2 screen = screenModule->Size();
    const float margin = _frameMargin * screen.x;
    // Pixels the body must move on the screen, then the camera the other way in world units.
    glm::vec2 shift(0);
    for (int axis = 0; axis < 2; ++axis) {
        if (high[axis] - low[axis] > screen[axis] - 2 * margin) continue;  // too big to fit: leave it
        // With a screen 1000 pixels wide and a margin of 100, a left edge at 40 gives a shift of
        // +60.
        if (low[axis] < margin) shift[axis] = margin - low[axis];
        if (high[axis] > screen[axis] - margin) shift[axis] = screen[axis] - margin - high[axis];
    }
    if (shift == glm::vec2(0)) return position;
    const glm::vec2 atCentre(camera->WorldToScreenPoint(centre));
    // One world unit along x and y, projected at the body's own depth, gives the pixels per unit
    // there.
    const glm::vec2 perUnit(camera->WorldToScreenPoint(centre + glm::vec3(1, 1, 0)));
    const glm::vec2 pixelsPerUnit = glm::abs(perUnit - atCentre);
    if (pixelsPerUnit.x <= 0 || pixelsPerUnit.y <= 0) return position;
    // Subtracted because moving the camera one way moves the body the other way on screen: +60
    // pixels at 50 per unit moves the camera by -1.2.
    return position - glm::vec3(shift / pixelsPerUnit, 0);
}

// On false the output is left untouched, so callers must test the result before using it.
bool CameraController::Target(glm::vec3& target) const {
    if (!_playerPosition) return false;
    target = _playerPosition->transform().Position() + _offset;
    return true;
}

}  // namespace Game

/*
 * Moves the Sensei between its four points and settles each attack on arrival. Fight marks the
 * attack deadly and starts a one-second move; when it ends, PointReached looks at `_canHit`. If it
 * is still set, the KillingPlayer routine plays the blow and loses the run; otherwise Blood shows
 * the wound and Dodge tells the subscribed trigger to take the hit point. The current and past
 * points drive both the choice of animation and the facing, so they must be updated together with
 * each move.
 */
#include "bosses/sensei.h"

#include <fmt/format.h>

#include "bosses/duel_rules.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/transform_tweens.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_time.h"
#include "gameplay/player_controller.h"

namespace Game {

namespace {

constexpr float kMoveSeconds = 1.0f;
constexpr float kBloodDelay = 0.5f;
constexpr float kKillBlowDelay = 0.5f;
constexpr float kKillEndDelay = 2.0f;

}  // namespace

// The fields are passed to the base before they are constructed, so its constructor must not read
// their values.
Sensei::Sensei()
    : DuelBoss("Sensei", {_senseiHealth, _senseiAnimator, _senseiModel, _blood, _audioSource}, true) {}

void Sensei::Describe(engine::FieldTable<Sensei>& t) {
    t.Field("_senseiAnimator", &Sensei::_senseiAnimator)
        .Field("_senseiHealth", &Sensei::_senseiHealth)
        .Field("_senseiPositions", &Sensei::_senseiPositions)
        .Field("_senseiModel", &Sensei::_senseiModel)
        .Field("_blood", &Sensei::_blood)
        .Field("_audioSource", &Sensei::_audioSource);
}

std::vector<std::string> Sensei::SetUpProblems() const {
    if (_senseiPositions.size() >= 4) return {};
    return {fmt::format("the Sensei has {} points in _senseiPositions; it needs 4", _senseiPositions.size())};
}

void Sensei::Start() {
    _rb = object().GetComponent<engine::Rigidbody>();
    ShowBlood(false);
    if (_rb) {
        _rb->SetKinematic(true);
    } else {
        engine::LogError("Sensei on \"{}\" has no rigid body", ObjectName());
    }
    if (_senseiAnimator) {
        _senseiAnimator->SetBool("NeedIdle", true);
        _senseiAnimator->SetTrigger("Idle");
    }
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Subscribe(this, &Sensei::OnGameRestartedHandler);
    if (_senseiPositions.size() < 4)
        engine::LogError("Sensei on \"{}\": _senseiPositions needs 4 points, it has {}", ObjectName(),
                         _senseiPositions.size());
    KeepMaxHealth();
    _modelPos = _senseiModel ? _senseiModel->transform().LocalPosition() : glm::vec3(0);
    _senseiPosition = transform().Position();
    // The duel is taken to begin at P0, whatever the body's own position, which is saved
    // separately for restarts.
    _currentPoint = Position(0);
}

void Sensei::OnDestroy() {
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Unsubscribe(this, &Sensei::OnGameRestartedHandler);
}

// Logs an unset point and falls back to the origin; IsPoint gives a quiet false for the same case.
glm::vec3 Sensei::Position(size_t index) const {
    if (index < _senseiPositions.size() && _senseiPositions[index])
        return _senseiPositions[index]->transform().Position();
    engine::LogError("Sensei on \"{}\": point P{} is not set", ObjectName(), index);
    return glm::vec3(0);
}

bool Sensei::IsPoint(const glm::vec3& point, size_t index) const {
    return index < _senseiPositions.size() && _senseiPositions[index] &&
           SamePoint(point, _senseiPositions[index]->transform().Position());
}

void Sensei::Fight(const glm::vec3& _wayPoint) {
    if (_senseiAnimator) _senseiAnimator->SetBool("NeedIdle", false);
    ShowBlood(false);
    // Only moves between P0 and P1 are run; a move that starts or ends at P2 or P3 is a
    // somersault.
    const bool runs = (IsPoint(_currentPoint, 0) || IsPoint(_currentPoint, 1)) &&
                      (IsPoint(_wayPoint, 0) || IsPoint(_wayPoint, 1));
    if (runs) {
        Trigger("Run");
        // The first move of an attempt keeps the starting facing. Running P0 to P1 first does not
        // flip it; running back to P0 does. `_startFight` is therefore tested before it is set
        // below.
        if (_startFight) _isRightDirection = !_isRightDirection;
    } else {
        Trigger("Salto");
    }
    // Saved before `_currentPoint` is overwritten, as PointReached needs both ends of the move.
    _pastPoint = _currentPoint;
    _currentPoint = _wayPoint;
    _startFight = true;
    _canHit = true;
    // An unfinished earlier move would pull against the new one and call PointReached a second
    // time.
    _move.Kill();
    _move = engine::TweenMove(world().tweens(), transform(), _wayPoint, kMoveSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this] { PointReached(); });
}

void Sensei::PointReached() {
    // Puts the model back at its resting offset from the body, removing any shift gained during
    // the move.
    if (_senseiModel) _senseiModel->transform().SetLocalPosition(_modelPos);
    // Facing flips on arrival at P2 or P3, and again on the way back from P2 to P0 or P3 to P1. So
    // P0 to P2 to P0 ends as it began, while P0 to P2 to P1 leaves one flip in place.
    if (IsPoint(_currentPoint, 2) || IsPoint(_currentPoint, 3)) _isRightDirection = !_isRightDirection;
    if ((IsPoint(_pastPoint, 2) && IsPoint(_currentPoint, 0)) ||
        (IsPoint(_pastPoint, 3) && IsPoint(_currentPoint, 1)))
        _isRightDirection = !_isRightDirection;
    if (_canHit) {
        // Ends the slow motion before the killing sequence starts.
        SetGameTimescale(1);
        StartRoutine(KillingPlayer());
        return;
    }
    // Started before Dodge is raised, because Blood judges the hit by the health before
    // PlayerDodge takes a point.
    StartRoutine(Blood());
    if (_rb) _rb->SetKinematic(true);
    if (Dodge.HandlerCount() > 0) Dodge.Raise();
}

engine::Routine Sensei::KillingPlayer() {
    ExchangeUnanswered(world(), _senseiHealth);
    Trigger("Attack");
    PlayBossSound(BossAudioSource::Attack, _audioSource.Get());
    // These waits use real time, so the time scale does not stretch them: the death animation
    // starts after 0.5 s and the run is lost 2 s later, 2.5 s in all.
    co_await engine::WaitRealSeconds{kKillBlowDelay};
    PlayerTrigger(GamePlayer(), "DeathFromSensei");
    PlayPlayerSound(MainCharacterAudioSource::DeathFromBoss);
    co_await engine::WaitRealSeconds{kKillEndDelay};
    Trigger("Idle");
    if (!Duel().cameraIsRight) ShiftCamera(5);
    LoseRun();
}

engine::Routine Sensei::Blood() {
    // A copy, since the field drops during the wait below. Landing with 2 plays GettingHit and
    // later Damage; reading the field again would find 1 and choose Death. Landing with 1 is the
    // last blow.
    const int health = _senseiHealth;
    Trigger(health > 1 ? "GettingHit" : "Dying");
    PlayPlayerSound(MainCharacterAudioSource::SingleAttack);
    co_await engine::WaitSeconds{kBloodDelay};
    ShowBlood(true);
    PlayBossSound(health > 1 ? BossAudioSource::Damage : BossAudioSource::Death, _audioSource.Get());
}

void Sensei::OnGameRestartedHandler() {
    // A restart in the middle of an exchange ends the move and the routines under way, so the
    // Sensei stays at its start and no kill from the last attempt lands on the new one.
    _move.Kill();
    // Has to come before the blood is hidden at the end, or a waiting Blood routine would show it
    // again.
    StopAllRoutines();
    Trigger("Idle");
    RestoreHealthAndFacing();
    if (_senseiModel) {
        _senseiModel->transform().SetLocalPosition(_modelPos);
        _senseiModel->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    transform().SetPosition(_senseiPosition);
    if (_senseiAnimator) _senseiAnimator->SetBool("NeedIdle", true);
    // Makes the first run of the new attempt keep its facing again. `_pastPoint` needs no reset,
    // as Fight overwrites it before it is read.
    _startFight = false;
    _currentPoint = Position(0);
    ShowBlood(false);
}

}  // namespace Game

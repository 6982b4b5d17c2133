/*
 * Moves the player through a level: running by velocity in FixedUpdate, dashing along a path
 * tween, cutting what it meets, and dying. PathAttack starts the dash; PlayerAttack pauses it and
 * starts AfterAttackEnemy, which lands the cut after a delay and resumes the tween, until
 * SlowMotionCompleted ends the dash. `_isAttaking` and the body's kinematic flag switch running
 * off, `_tempEnemyCounter` counts the cuts, and `_playerDead` stops a pending cut from resuming
 * the dash. ResetPlayer puts this state back for a new attempt and leaves the body kinematic.
 */
#include "gameplay/player_controller.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/physics.h"
#include "engine/sdk/sdk_module.h"
#include "engine/tween/transform_tweens.h"
#include "gameplay/audio/audio_manager.h"
#include "gameplay/camera_controller.h"
#include "gameplay/check_point.h"
#include "gameplay/death_beat.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_time.h"
#include "gameplay/hostage.h"
#include "gameplay/joint_follower.h"
#include "gameplay/swipe_line.h"
#include "gameplay/swords_trail.h"

namespace Game {

namespace {

engine::Ref<PlayerController> gPlayerController;

constexpr glm::vec3 kRight{1, 0, 0};
constexpr glm::vec3 kLeft{-1, 0, 0};
constexpr float kModelTurnSeconds = 0.5f;
// A divisor, not a number of seconds: AfterAttackEnemy waits the clip length divided by it, so a
// 1.2 s clip cuts after 1 s.
constexpr float kDefaultWaitTimeForCut = 1.2f;
constexpr float kDelayedDeathSeconds = 0.5f;

void Haptic(engine::sdk::HapticImpact impact) {
    engine::sdk::PlayHaptic(engine::World::Current(), impact);
}

void PlayMainCharacterSound(MainCharacterAudioSource sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMainCharacterAudioSource(sound);
    } else {
        engine::LogWarning("there is no AudioManager; player sound {} is not played",
                           static_cast<int>(sound));
    }
}

/// The game controller, or nullptr with an error naming what needed it.
GameController* Controller(std::string_view what) {
    GameController* game = GameController::Instance();
    if (!game) engine::LogError("PlayerController: {} needs the game controller, and there is none", what);
    return game;
}

/// Angle in degrees that turns `from` onto `to`, positive when it turns counter-clockwise seen
/// along `axis` (0 counts as positive).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    // Rounding can push the cosine of two parallel unit vectors just past 1, where acos gives NaN,
    // hence the clamp. Neither input may be a zero vector, which cannot be normalized.
    const float cosine = std::clamp(glm::dot(glm::normalize(from), glm::normalize(to)), -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    // Only the sign of the cross product matters, so the raw vectors will do here.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -angle : angle;
}

}  // namespace

void PlayerController::Describe(engine::FieldTable<PlayerController>& t) {
    t.Field("_speed", &PlayerController::_speed);
    t.Field("_pushForse", &PlayerController::_pushForse);
    t.Field("_pathSpeed", &PlayerController::_pathSpeed);
    t.Field("_bottomTransform", &PlayerController::_bottomTransform);
    t.Field("_maxSlopeOffset", &PlayerController::_maxSlopeOffset);
    t.Field("_playerAnimator", &PlayerController::_playerAnimator);
    t.Field("_playerModel", &PlayerController::_playerModel);
    t.Field("_playerRagdollModel", &PlayerController::_playerRagdollModel);
    t.Field("_playerRagdollBone", &PlayerController::_playerRagdollBone);
    t.Field("_playerRagdollRb", &PlayerController::_playerRagdollRb);
    t.Field("_attackClips", &PlayerController::_attackClips);
    t.Field("_rb", &PlayerController::_rb);
    t.Field("_playerCollider", &PlayerController::_playerCollider);
    t.Field("_swordsTrail", &PlayerController::_swordsTrail);
}

// Gives the player whose Awake ran last, or null before the first one.
PlayerController* PlayerController::Instance() {
    return gPlayerController.Get();
}

bool PlayerController::IsKinematic() const {
    return _rb && _rb->IsKinematic();
}

void PlayerController::SetIsKinematic(bool kinematic) {
    if (_rb) _rb->SetKinematic(kinematic);
}

// --- lifecycle ------------------------------------------------------------------------------

void PlayerController::Awake() {
    gPlayerController = this;
    _isGrounded = false;
    _isAttaking = false;
    // Taken here rather than at Start: the game controller resets the player from its own
    // Start, which may come first, and the reset restores this pose.
    if (_playerRagdollBone) {
        _modelPos = _playerRagdollBone->transform().LocalPosition();
        _modelRot = _playerRagdollBone->transform().LocalRotation();
    }
    if (!_rb) engine::LogError("PlayerController on '{}' has no rigid body; it cannot run", ObjectName());
}

// --- running --------------------------------------------------------------------------------

void PlayerController::FixedUpdate() {
    // The slope rotation further down leaves `_dirVector` tilted, so on the next step it differs
    // from the flat direction and is set back here. Each step thus tilts a flat vector, and slope
    // angles never add up.
    if (_isRightDirection && _dirVector != kRight) {
        _dirVector = kRight;
        TurnModel(90);
    } else if (!_isRightDirection && _dirVector != kLeft) {
        _dirVector = kLeft;
        TurnModel(-90);
    }
    // The direction and the model's turn are updated even while running is off. Past this point
    // the velocity is overwritten, which would fight a cut or a body held kinematic.
    if (!_rb || _rb->IsKinematic() || _isAttaking) return;

    engine::Physics* physics = world().GetModule<engine::Physics>();
    const float angle = SlopeAngle(physics);
    // SlopeAngle is negative where the ground rises to the right, so its sign is flipped to tilt
    // the run along the surface. On a 30 degree rise the angle is -30, and running right becomes
    // (0.87, 0.5, 0); running left becomes (-0.87, -0.5, 0), which goes down the same slope.
    _dirVector = glm::angleAxis(glm::radians(-angle), glm::vec3(0, 0, 1)) * _dirVector;

    if (!_isGrounded) {
        // The velocity is set afresh every step, so the fall speed has to be summed up separately
        // or it would be lost. With gravity -9.81 and a step of 0.02 s it grows by about -0.196 a
        // step; standing on ground clears it.
        const float gravity = physics ? physics->Gravity().y : -9.81f;
        _verticalVelocity += gravity * world().time().FixedDeltaTime();
    } else {
        _verticalVelocity = 0;
    }
    // The zero z component keeps the run in the x-y plane.
    _rb->SetVelocity({_dirVector.x * _speed, _dirVector.y * _speed + _verticalVelocity, 0});
}

float PlayerController::SlopeAngle(engine::Physics* physics) const {
    if (!physics || !_bottomTransform) return 0;
    const glm::vec3 origin = _bottomTransform->transform().Position();
    // Triggers (zones, markers) do not shape the ground, and the player's own capsule around
    // the feet point must not count as ground either.
    for (const engine::RaycastHit& hit :
         physics->RaycastAll(origin, {0, -1, 0}, _maxSlopeOffset, engine::kAllLayers, false)) {
        if (hit.rigidbody && hit.rigidbody == _rb.Get()) continue;
        // The axis points along -z, so a normal leaning to +x gives a positive angle and one
        // leaning to -x a negative angle.
        return SignedAngle({0, 1, 0}, hit.normal, {0, 0, -1});
    }
    // With nothing but the player's own body within `_maxSlopeOffset` below the feet, the ground
    // counts as flat.
    return 0;
}

void PlayerController::TurnModel(float yawDegrees) {
    if (!_playerModel) return;
    // A turn still running is killed first, or two tweens would drive the same rotation towards
    // different angles.
    modelTurn_.Kill();
    modelTurn_ = engine::TweenRotate(world().tweens(), _playerModel->transform(), {0, yawDegrees, 0},
                                     kModelTurnSeconds);
}

void PlayerController::OnCollisionStay(const engine::Collision& collision) {
    if (collision.object && collision.object->CompareTag("Ground")) _isGrounded = true;
}

void PlayerController::OnCollisionExit(const engine::Collision& collision) {
    // Leaving one ground piece clears the flag even if another is still touched; OnCollisionStay
    // for that other piece sets it again.
    if (collision.object && collision.object->CompareTag("Ground")) _isGrounded = false;
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::Object& marker = other.object();
    if (marker.CompareTag("Finish")) {
        Haptic(engine::sdk::HapticImpact::Medium);
        if (GameController* game = Controller("reaching the finish")) game->GameOver(true);
    } else if (marker.CompareTag("CheckPoint")) {
        Haptic(engine::sdk::HapticImpact::Light);
        auto* checkPoint = marker.GetComponent<::CheckPoint>();
        if (!checkPoint) {
            engine::LogError("PlayerController: '{}' is tagged CheckPoint but has no CheckPoint",
                             marker.Name());
            return;
        }
        if (GameController* game = Controller("a checkpoint")) {
            game->SetCheckPointPos(checkPoint->GetCheckPointPos());
        }
    } else if (marker.CompareTag("Hostage")) {
        // A hostage goes through the same attack as an enemy; AfterAttackEnemy tells them apart by
        // tag once the cut lands.
        PlayerAttack(marker);
    } else if (marker.CompareTag("DirectionTrigger")) {
        // Only the flag flips here; the next FixedUpdate sees that `_dirVector` no longer matches
        // and turns both the run and the model.
        _isRightDirection = !_isRightDirection;
    }
}

// --- the chain attack -----------------------------------------------------------------------

void PlayerController::PathAttack(std::vector<glm::vec3> _wayPoints, int enemyCount, bool needToJumpFromTop,
                                  int numberOfEnemyWhichNeedToJump) {
    if (_swordsTrail) _swordsTrail->EnableTrails(true);
    _enemyCount = enemyCount;
    _needToJumpFromTop = needToJumpFromTop;
    _numberOfEnemyWhichNeedToJump = numberOfEnemyWhichNeedToJump;

    // SlowMotionCompleted and ResetPlayer set the cut counter to 0, so from that state a jump
    // number of 0 opens the dash with the leap. A number of 2 starts it with the path animation,
    // and AfterAttackEnemy triggers the leap after the second cut.
    if (needToJumpFromTop && numberOfEnemyWhichNeedToJump == _tempEnemyCounter) {
        SetInteger("Attack_type", static_cast<int>(AttackType::AttackFromTop));
        SetTrigger("Attack");
    } else {
        SetInteger("Path_type", 0);
        SetTrigger("Path");
    }

    engine::Transform& body = transform();
    // The callbacks hold the transform and `this` by plain reference, so the tween must not
    // outlive this component. The handle is kept because cuts pause and resume the dash through
    // it, and death or a reset kills it.
    _pathTween =
        world()
            .tweens()
            .Path([&body] { return body.Position(); }, [&body](const glm::vec3& p) { body.SetPosition(p); },
                  std::move(_wayPoints), _pathSpeed, 10)
            .SetEase(engine::Ease::Linear)
            .SetTarget(&body)
            .SetLifeWatch(Watch())
            .OnComplete([this] { SlowMotionCompleted(); });
}

// Stops the body and the dash, then picks the attack and schedules the cut. ChoosingPathAndAttack
// has to come before AttackClipLength, since it sets the clip index read there and the divisor the
// routine uses for its wait.
void PlayerController::PlayerAttack(engine::Object& enemy) {
    _isAttaking = true;
    SetIsKinematic(true);
    _pathTween.Pause();
    Haptic(engine::sdk::HapticImpact::Medium);

    const Enemy* target = enemy.GetComponent<Enemy>();
    // A target without an Enemy component, such as a hostage, gets the first combo attack.
    _attackType = target ? target->AttackType() : AttackType::ComboAttackFirst;
    ChoosingPathAndAttack();
    SetTrigger("Attack");

    // The target is passed as a Ref because it may be gone by the time the wait ends; the routine
    // tests it before use.
    StartRoutine(AfterAttackEnemy(AttackClipLength(), engine::Ref<engine::Object>(enemy)));
    _tempEnemyCounter += 1;
}

// Turns `_attackType` into animator parameters, a clip index, a cut divisor and a sound. The
// table's row order must match the AttackType values, and so must `_attackClips`, because the type
// is used directly as the index into both.
void PlayerController::ChoosingPathAndAttack() {
    struct Choice {
        int attackType;
        int pathType;
        float waitTimeForCut;
        bool hasSound;
        MainCharacterAudioSource sound;
    };
    // Indexed by AttackType.
    static constexpr Choice kChoices[] = {
        {0, 1, 1.2f, true, MainCharacterAudioSource::SingleAttack},   // ComboAttackFirst
        {1, 2, 0.5f, true, MainCharacterAudioSource::SingleAttack},   // ComboAttackSecond
        {2, 0, 1.2f, true, MainCharacterAudioSource::SingleAttack},   // ComboAttackThird
        {3, 0, 4.0f, true, MainCharacterAudioSource::SingleAttack},   // AttackFromTop
        {4, 0, 1.2f, true, MainCharacterAudioSource::CutEnemyInAir},  // SingleAttackFirst
        {5, 0, 1.2f, true, MainCharacterAudioSource::DoubleAttack},   // SingleAttackSecond
        {6, 0, 1.8f, false, MainCharacterAudioSource::SingleAttack},  // SingleAttackThird
    };
    const int type = static_cast<int>(_attackType);
    // For a type outside the table only the divisor changes; the animator parameters and
    // `_clipIndex` keep the values of the attack before.
    if (type < 0 || type >= static_cast<int>(std::size(kChoices))) {
        _waitTimeForCut = 0.4f;
        return;
    }
    const Choice& choice = kChoices[type];
    SetInteger("Attack_type", choice.attackType);
    SetInteger("Path_type", choice.pathType);
    _clipIndex = type;
    _waitTimeForCut = choice.waitTimeForCut;
    if (choice.hasSound) PlayMainCharacterSound(choice.sound);
}

engine::Routine PlayerController::AfterAttackEnemy(float time, engine::Ref<engine::Object> enemy) {
    // A larger `_waitTimeForCut` makes the cut land sooner. For a clip of 2 s, AttackFromTop (4.0)
    // cuts after 0.5 s, and ComboAttackSecond (0.5) after 4 s.
    co_await engine::WaitSeconds{time / _waitTimeForCut};

    if (enemy && enemy->CompareTag("Enemy")) {
        if (Enemy* cut = enemy->GetComponent<Enemy>()) {
            cut->EnemyAttacked();
            PlayCutBeat(enemy->transform().Position(), _attackType, _isRightDirection);
        } else {
            engine::LogError("PlayerController: '{}' is tagged Enemy but has no Enemy", enemy->Name());
        }
    } else if (enemy && enemy->CompareTag("Hostage")) {
        if (Hostage* hostage = enemy->GetComponent<Hostage>()) {
            hostage->Death();
        } else {
            engine::LogError("PlayerController: '{}' is tagged Hostage but has no Hostage", enemy->Name());
        }
        PlayDeathBeat(DeathCause::CutHostage);
        if (GameController* game = Controller("cutting a hostage")) game->GameOver(false);
        FreezeDeadBody();
    }

    ResetTrigger("Attack");
    // The player may have died during the wait or by cutting a hostage just now. FreezeDeadBody
    // has killed the path by then, and going on would release the body and set it running again.
    if (_playerDead) co_return;

    // With three enemies the counter is 1 after the first cut, so the dash goes on with "Path", or
    // with the leap if the jump number is 1. After the third cut 3 < 3 fails and the closing
    // "Salto" plays.
    if (_tempEnemyCounter < _enemyCount) {
        if (_needToJumpFromTop && _tempEnemyCounter == _numberOfEnemyWhichNeedToJump) {
            _attackType = AttackType::AttackFromTop;
            ChoosingPathAndAttack();
            SetTrigger("Attack");
        } else {
            SetTrigger("Path");
        }
    } else {
        SetTrigger("Salto");
    }

    // A dash with several enemies holds still a little longer after each cut; one with a single
    // enemy moves on at once. `time` is still the length of the clip just cut with: 0.9 s gives
    // 0.2 s after the first two single attacks, and 1.1 s gives 0.5 s after the others. A leap
    // chosen above has already changed `_attackType`, so it takes the longer pause.
    if (_enemyCount > 1) {
        const bool single =
            _attackType == AttackType::SingleAttackFirst || _attackType == AttackType::SingleAttackSecond;
        co_await engine::WaitSeconds{single ? time / 4.5f : time / 2.2f};
    }

    _pathTween.Play();
    _isAttaking = false;
    SetIsKinematic(false);
}

// Runs when the path tween completes, not when it is killed by a death or a reset. Triggers still
// pending from the dash are cleared before "Run" is set, so that none of them pulls the animator
// back into an attack.
void PlayerController::SlowMotionCompleted() {
    if (_swordsTrail) _swordsTrail->EnableTrails(false);
    _tempEnemyCounter = 0;
    _waitTimeForCut = kDefaultWaitTimeForCut;
    ResetTrigger("Path");
    ResetTrigger("Attack");
    ResetTrigger("Salto");
    SetTrigger("Run");
    GameController* game = Controller("the end of the dash");
    if (game && game->SwipeLine()) {
        game->SwipeLine()->SetCanSwipe(true);
    } else if (game) {
        engine::LogError("PlayerController: the game controller has no swipe line to enable after the dash");
    }
}

// --- reset and death ------------------------------------------------------------------------

void PlayerController::ResetPlayer() {
    if (_playerModel) _playerModel->transform().SetEulerAngles({0, _isRightDirection ? 90.0f : -90.0f, 0});

    _waitTimeForCut = kDefaultWaitTimeForCut;
    _tempEnemyCounter = 0;
    _isGrounded = false;
    _isAttaking = false;
    _playerDead = false;
    _isRightDirection = true;
    _verticalVelocity = 0;
    // FixedUpdate does not move a kinematic body, so the player stands still until
    // SetIsKinematic(false) is called.
    SetIsKinematic(true);
    // Undoes the trigger set by a death from a bullet; as a trigger the capsule would not rest on
    // the ground.
    if (_playerCollider) _playerCollider->SetTrigger(false);
    // A dash still under way (a level rebuilt from the settings mid-chain) would go on moving
    // the player from the restart point.
    _pathTween.Kill();

    if (_playerRagdollModel) _playerRagdollModel->SetActive(false);
    if (_playerRagdollBone) {
        // The ragdoll bone was moved by the physics of the last death, so it returns to the local
        // pose stored in Awake.
        _playerRagdollBone->transform().SetLocalPosition(_modelPos);
        _playerRagdollBone->transform().SetLocalRotation(_modelRot);
    }
    // Bodies keep their velocity while out of the physics world; the next death starts from rest.
    for (const auto& body : _playerRagdollRb) {
        if (!body) continue;
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
    }

    if (_swordsTrail) _swordsTrail->EnableTrails(false);
    if (_playerModel) _playerModel->SetActive(true);

    // The off and on switch comes last, so whatever reacts to it finds the state already reset.
    object().SetActive(false);
    object().SetActive(true);
}

void PlayerController::PlayerDeathFromShurilken() {
    // As a trigger the capsule no longer collides solidly, so it cannot block the ragdoll that
    // appears in the same place.
    if (_playerCollider) _playerCollider->SetTrigger(true);
    // The body stops where the ninja fell, as after a hostage cut, and the ragdoll takes over.
    // Left running, the trigger capsule would sink through the ground for as long as the lose
    // panel shows (with the camera eased after it), and a cut still under way would set it
    // running again when it resumes.
    FreezeDeadBody();
    PlayDeathBeat(DeathCause::Shuriken);
    if (GameController* game = Controller("a death by a bullet")) game->GameOver(false);
    if (_playerModel) _playerModel->SetActive(false);
    if (_playerRagdollModel) _playerRagdollModel->SetActive(true);
    if (!_playerRagdollRb.empty() && _playerRagdollRb[0]) {
        // The push comes after the ragdoll is switched on and goes to its first body only. It
        // points to -x whichever way the player was running.
        _playerRagdollRb[0]->AddForce({-_pushForse, 0, 0}, engine::ForceMode::Impulse);
    } else {
        engine::LogError("PlayerController on '{}' has no ragdoll body to throw", ObjectName());
    }
    Haptic(engine::sdk::HapticImpact::Heavy);
}

engine::Routine PlayerController::PlayerDeath(bool _camera) {
    const engine::Ref<PlayerController> self(this);
    co_await engine::WaitSeconds{kDelayedDeathSeconds};
    // The player may be destroyed during the wait, so no member is touched before this check.
    if (!self) co_return;
    if (GameController* game = Controller("a delayed death")) {
        PlayDeathBeat(DeathCause::Boss);
        game->GameOver(false);
        // Passing false for `_camera` asks for the camera offset to be shifted; true leaves the
        // camera alone.
        if (!_camera) {
            engine::Object* camera = game->MainCamera();
            CameraController* follow = camera ? camera->GetComponent<CameraController>() : nullptr;
            if (follow) {
                follow->ChangeOffset(5, 0);
            } else {
                engine::LogError("PlayerController: the main camera has no CameraController to shift");
            }
        }
    }
    // Also reached without a game controller, so the time scale is asked back to 1 even when the
    // game over could not be reported.
    SetGameTimescale(1);
}

// --- helpers --------------------------------------------------------------------------------

void PlayerController::FreezeDeadBody() {
    _isAttaking = false;
    if (_rb) _rb->SetVelocity(glm::vec3(0));
    SetIsKinematic(true);
    _pathTween.Kill();
    _playerDead = true;
}

float PlayerController::AttackClipLength() const {
    if (_clipIndex < 0 || _clipIndex >= static_cast<int>(_attackClips.size()) || !_attackClips[_clipIndex]) {
        engine::LogError("PlayerController on '{}' has no attack clip {}; the cut comes at once",
                         ObjectName(), _clipIndex);
        // A length of 0 makes both waits in AfterAttackEnemy zero, so the chain goes on without
        // the pauses instead of stopping.
        return 0;
    }
    return _attackClips[_clipIndex]->length;
}

void PlayerController::SetTrigger(const char* trigger) {
    if (_playerAnimator) _playerAnimator->SetTrigger(trigger);
}

void PlayerController::ResetTrigger(const char* trigger) {
    if (_playerAnimator) _playerAnimator->ResetTrigger(trigger);
}

void PlayerController::SetInteger(const char* parameter, int value) {
    if (_playerAnimator) _playerAnimator->SetInteger(parameter, value);
}

}  // namespace Game

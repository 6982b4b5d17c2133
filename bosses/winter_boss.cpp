/*
 * Runs the winter duel's boss and the shuriken it throws. Both attacks are timed routines that
 * meet in the shared `_canHit` flag: the throw raises it at release, and the shuriken's own
 * component clears it on touching the player, before starting the death. The sword routine only
 * reads the flag, at the moment its blow lands. A restart stops the routines first, then removes
 * the shuriken and lowers the flag.
 */
#include "bosses/winter_boss.h"

#include <glm/gtc/quaternion.hpp>

#include "bosses/duel_rules.h"
#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/game_controller.h"
#include "gameplay/player_controller.h"

namespace Game {

namespace {

constexpr float kThrowDelay = 0.35f;
constexpr float kShurikenForce = 40.0f;
constexpr float kShurikenLife = 5.0f;
constexpr float kSwordWindUp = 0.5f;
// Waited twice, before and after the swing's sound, so the blow is decided at 0.5 + 0.25 + 0.25 =
// 1 s.
constexpr float kSwordSwing = 0.25f;

}  // namespace

WinterBoss::WinterBoss()
    : DuelBoss("WinterBoss", {_winterBossHealth, _winterBossAnimator, _winterBossModel, _blood, _audioSource},
               false) {}

void WinterBoss::Describe(engine::FieldTable<WinterBoss>& t) {
    t.Field("_winterBossAnimator", &WinterBoss::_winterBossAnimator)
        .Field("_winterBossModel", &WinterBoss::_winterBossModel)
        .Field("_blood", &WinterBoss::_blood)
        .Field("_shurikenPrefab", &WinterBoss::_shurikenPrefab)
        .Field("_shurinSpawnPoint", &WinterBoss::_shurinSpawnPoint)
        .Field("_winterBossHealth", &WinterBoss::_winterBossHealth)
        .Field("_audioSource", &WinterBoss::_audioSource);
}

void WinterBoss::Start() {
    _isRightDirection = false;
    KeepMaxHealth();
    ChangeBossBar(static_cast<float>(_maxHealth));
    GameController* game = GameController::Instance();
    _player = game ? game->Player() : nullptr;
    if (game) game->OnGameRestart.Subscribe(this, &WinterBoss::OnGameRestartedHandler);
    ShowBlood(false);
    if (!_shurikenPrefab) engine::LogError("WinterBoss on \"{}\": _shurikenPrefab is not set", ObjectName());
}

void WinterBoss::OnDestroy() {
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Unsubscribe(this, &WinterBoss::OnGameRestartedHandler);
}

void WinterBoss::DirCheck() {
    // With equal x the result is false; without a player the last direction stays.
    if (_player) _isRightDirection = transform().Position().x < _player->transform().Position().x;
}

void WinterBoss::CloseAttack(Direction) {
    StartRoutine(HitPlayer());
}

void WinterBoss::ThrowShuriken() {
    ShowBlood(false);
    // Set before the "Attack" trigger, so the animator already knows the throw's height when it
    // reacts. Equal heights count as not up.
    if (_winterBossAnimator && _player)
        _winterBossAnimator->SetBool("IsDiaUp", transform().Position().y < _player->transform().Position().y);
    Trigger("Attack");
    StartRoutine(MoveSuriken());
}

engine::Routine WinterBoss::MoveSuriken() {
    co_await engine::WaitSeconds{kThrowDelay};
    PlayEnemySound(EnemyAudioSource::Attack, _audioSource.Get());
    // Raised before the copy exists, so the shuriken's first contact already finds the attack
    // deadly.
    _canHit = true;
    if (!_shurikenPrefab || !_shurinSpawnPoint) co_return;
    engine::Object* shuriken = engine::Instantiate(
        *_shurikenPrefab, _shurinSpawnPoint->transform().Position(), glm::quat(1, 0, 0, 0));
    if (!shuriken) co_return;
    // The template waits inactive in the level; each copy flies.
    shuriken->SetActive(true);
    // Kept so that a restart can remove a shuriken still in flight.
    _shuriken = shuriken;
    if (auto* rb = shuriken->GetComponent<engine::Rigidbody>()) {
        // A kinematic body does not respond to forces, so this has to come before AddForce.
        rb->SetKinematic(false);
        // The target is read once, at release: the shuriken does not follow a player who moves
        // afterwards. Without a player the offset, and so the force, is zero.
        const glm::vec3 target = _player ? _player->transform().Position() : shuriken->transform().Position();
        // The offset is not normalised, so the push grows with distance: 5 units away gives a
        // force of 200, 10 units gives 400.
        rb->AddForce(kShurikenForce * (target - shuriken->transform().Position()));
    }
    world().Destroy(*shuriken, kShurikenLife);
}

engine::Routine WinterBoss::HitPlayer() {
    co_await engine::WaitSeconds{kSwordWindUp};
    Trigger("SwordAttack");
    co_await engine::WaitSeconds{kSwordSwing};
    PlayPlayerSound(MainCharacterAudioSource::SingleAttack);
    co_await engine::WaitSeconds{kSwordSwing};
    // Read only now, so clearing the flag at any time during the wind-up or the swing spares the
    // player.
    if (!_canHit) {
        Trigger("Idle");
        co_return;
    }
    co_await CloseAttackLanded();
}

void WinterBoss::OnGameRestartedHandler() {
    // The throw or the sword attack under way ends with the attempt, and so does a shuriken
    // still in the air.
    StopAllRoutines();
    if (_shuriken) world().Destroy(*_shuriken);
    _shuriken.Reset();
    // Also disarms a shuriken that still touches the player, since its trigger checks this flag.
    _canHit = false;
    RestoreHealthAndFacing();
    ShowBlood(false);
}

// --- the shuriken -----------------------------------------------------------------------------

void WinterBossShuriken::Describe(engine::FieldTable<WinterBossShuriken>& t) {
    t.Field("_rotateSpeed", &WinterBossShuriken::_rotateSpeed);
}

void WinterBossShuriken::Start() {
    GameController* game = GameController::Instance();
    _player = game ? game->Player() : nullptr;
    _winterBoss = world().FindComponent<WinterBoss>();
}

void WinterBossShuriken::Update() {
    // Multiplying on the right turns it about its own z axis. No frame time enters: 7.6 degrees
    // make 456 a second at 60 frames a second, but 228 at 30.
    transform().SetRotation(transform().Rotation() *
                            glm::angleAxis(glm::radians(_rotateSpeed), glm::vec3(0, 0, 1)));
}

void WinterBossShuriken::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Player") || !_winterBoss || !_winterBoss->CanHit()) return;
    // Cleared before anything else, so a second contact or another of the player's colliders
    // cannot start the death again.
    _winterBoss->SetCanHit(false);
    _playerController = other.object().GetComponentInParent<PlayerController>();
    PlayerController* player = _playerController.Get();
    _winterBoss->ThrownWeaponHit(player);
    if (player) StartRoutine(player->PlayerDeath(_winterBoss->Duel().cameraIsRight));
}

}  // namespace Game

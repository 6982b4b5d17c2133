/*
 * Carries a pooled projectile to its target and settles the hit. Setup arms a flight, Update
 * advances it frame by frame, and Finish ends it, with Kill called just before Finish when the
 * bullet has arrived and the player can still be killed. The game controller's CanBeKilled flag is
 * shared by all bullets: Update reads it each frame and Kill clears it.
 */
#include "gameplay/bullet.h"

#include <glm/gtc/quaternion.hpp>

#include "core/pool.h"
#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "gameplay/audio/audio_manager.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/player_controller.h"

namespace Game {

void Bullet::Describe(engine::FieldTable<Bullet>& t) {
    t.Field("_timeToGetToTarget", &Bullet::_timeToGetToTarget)
        .Field("_shuriken", &Bullet::_shuriken)
        .Field("_rotateSpeed", &Bullet::_rotateSpeed);
}

// Pooled objects are reused, so progress, start point and the stop flag are all reset here; the
// thrower is set separately and stays as it was.
void Bullet::Setup(const glm::vec3& startPos, engine::Transform& target) {
    _target = target.object();
    _currentT = 0;
    transform().SetPosition(startPos);
    _startPos = startPos;
    _stop = false;
}

void Bullet::ShurikenOwnerAudioSource(engine::Object& enemy) {
    _enemyOwner = enemy.GetComponent<Enemy>();
    if (!_enemyOwner) engine::LogError("Bullet \"{}\": \"{}\" is not an enemy", ObjectName(), enemy.Name());
}

void Bullet::Start() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEnemyAudioSource(EnemyAudioSource::Attack);
    } else {
        engine::LogWarning("there is no AudioManager; the throw of \"{}\" is silent", ObjectName());
    }
}

void Bullet::Update() {
    if (_stop) return;
    if (_shuriken) {
        engine::Transform& spin = _shuriken->transform();
        spin.SetLocalRotation(spin.LocalRotation() *
                              glm::angleAxis(glm::radians(_rotateSpeed), glm::vec3(0, 1, 0)));
    }
    GameController* game = GameController::Instance();
    const bool canKill = game && game->CanBeKilled();
    // The frame that reaches 1 only moves the bullet; the hit is decided on the next Update. With
    // a one-second flight and 0.4 s frames progress runs 0.4, 0.8, 1.2, the position is clamped to
    // the target, and the fourth Update kills.
    if (_currentT < 1) {
        if (!_target) {
            engine::LogError("Bullet \"{}\" lost its target", ObjectName());
            Finish();
            return;
        }
        // A flight time of zero (or less) arrives at once instead of dividing by it.
        _currentT = _timeToGetToTarget > 0 ? _currentT + world().time().DeltaTime() / _timeToGetToTarget : 1;
        transform().SetPosition(
            glm::mix(_startPos, _target->transform().Position(), glm::min(_currentT, 1.0f)));
        if (!canKill) Finish();
        return;
    }
    if (canKill) Kill();
    Finish();
}

void Bullet::Kill() {
    // Not checked for null, because Update calls Kill only after finding a controller whose
    // CanBeKilled is set.
    GameController* game = GameController::Instance();
    engine::LogInfo("Kiillled");
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMainCharacterAudioSource(MainCharacterAudioSource::DeathFromShuriken);
    }
    if (_enemyOwner) _enemyOwner->PenetrationSound();
    engine::Object* player = game->Player();
    if (auto* controller = player ? player->GetComponent<PlayerController>() : nullptr) {
        controller->PlayerDeathFromShurilken();
    } else {
        engine::LogError("Bullet \"{}\": the game controller has no player to kill", ObjectName());
    }
    game->SetCanBeKilled(false);
}

void Bullet::Finish() {
    if (auto* element = object().GetComponent<AppCore::PoolableElement>()) {
        // The player's death may already have given every bullet back (GameOver); that is fine.
        element->Return();
    } else {
        engine::LogError("Bullet \"{}\" has no pool to go back to; it is hidden instead", ObjectName());
        object().SetActive(false);
    }
    // The target may be null here, as a bullet that lost it also ends in Finish. Setting _stop
    // then keeps Update idle until the next Setup.
    if (_target) transform().SetPosition(_target->transform().Position());
    _stop = true;
}

}  // namespace Game

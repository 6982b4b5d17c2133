#pragma once
// WinterBoss: the boss of the winter levels' duel (level index 29), a massive samurai with a big
// sword who never leaves its place. Before each attack it turns toward the player (DirCheck);
// in three exchanges out of four it throws a shuriken, in the fourth the player strikes it and
// it answers with its sword (HitPlayer).
//
// Animator parameters: triggers "Idle", "Attack", "SwordAttack", "GetHit", "Death"; bool
// "IsDiaUp" (the player stands higher: the throw goes up).
//
// WinterBossShuriken spins on each thrown shuriken and kills the player it touches while the
// boss's attack is deadly.

#include <glm/glm.hpp>

#include "bosses/duel_boss.h"
#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
}  // namespace engine

namespace Game {

class PlayerController;

class WinterBoss : public DuelBoss {
public:
    WinterBoss();
    static void Describe(engine::FieldTable<WinterBoss>& t);

    /// The boss's properties under their own names: its health (hit points) and its animator.
    int WinterBossHealth() const { return Health(); }
    void SetWinterBossHealth(int health) { SetHealth(health); }
    engine::Animator* WinterBossAnimator() const { return Animator(); }

    /// The shuriken thrown last (empty once it is gone).
    engine::Object* Shuriken() const { return _shuriken.Get(); }

    /// The throw: "IsDiaUp", "Attack", and the shuriken's flight (MoveSuriken).
    void ThrowShuriken();
    /// 0.35 s after the throw the shuriken leaves, pushed toward the player; it is destroyed
    /// 5 s later.
    engine::Routine MoveSuriken();
    /// The sword attack: it lands 1 s after it starts and kills unless `_canHit` was cleared.
    engine::Routine HitPlayer();
    /// Turns toward the player: +x when the player stands further right.
    void DirCheck();

    /// The duel's steps: the turn before each attack, the throw, the sword attack.
    void FaceThePlayer() override { DirCheck(); }
    void Throw(int) override { ThrowShuriken(); }
    void CloseAttack(Direction) override;

    void Start() override;
    void OnDestroy() override;

    engine::Ref<engine::Animator> _winterBossAnimator;
    engine::Ref<engine::Object> _winterBossModel;
    engine::Ref<engine::Object> _blood;
    engine::Ref<engine::Object> _shurikenPrefab;
    engine::Ref<engine::Object> _shurinSpawnPoint;
    int _winterBossHealth = 3;
    engine::Ref<engine::AudioSource> _audioSource;

private:
    void OnGameRestartedHandler();

    engine::Ref<engine::Object> _player;
    engine::Ref<engine::Object> _shuriken;
};

class WinterBossShuriken : public engine::Component {
public:
    static void Describe(engine::FieldTable<WinterBossShuriken>& t);

    void Start() override;
    /// Spins `_rotateSpeed` degrees about its own z axis each frame, whatever the time scale.
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Degrees per frame.
    float _rotateSpeed = 7.6f;

private:
    engine::Ref<engine::Object> _player;
    engine::Ref<PlayerController> _playerController;
    engine::Ref<WinterBoss> _winterBoss;
};

}  // namespace Game

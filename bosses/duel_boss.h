#pragma once
// DuelBoss: what every boss of a duel is to its duel triggers: its health, its animator, its
// blood, its sounds, the turn toward its wanted facing, and the deaths it deals or suffers.
//
// A boss component derives from it and hands over its own set-up fields (BossParts), so the
// level templates keep the fields' names while the duel reads every boss the same way. The
// triggers reach their boss only through this interface; what a boss does in its attacks (a
// dash, a throw, a close attack, a jump on) is its own code behind the virtual steps below.
//
// The wanted facing starts at -x, so each boss turns to -90 degrees in its first physics step
// (BossFacing).

#include <string>

#include "bosses/direction.h"
#include "bosses/duel_support.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace Game {

class PlayerController;
struct DuelState;

/// A boss's set-up fields, as its component names them.
struct BossParts {
    int& health;
    engine::Ref<engine::Animator>& animator;
    engine::Ref<engine::Object>& model;
    engine::Ref<engine::Object>& blood;
    engine::Ref<engine::AudioSource>& audioSource;
};

class DuelBoss : public engine::Component {
public:
    /// The boss's name in the duel's reports ("Sensei", "AngryNinja", "WinterBoss").
    const std::string& Name() const { return _name; }
    /// Hits the boss can still take.
    int Health() const { return _parts.health; }
    void SetHealth(int health) { _parts.health = health; }
    /// The health the boss started with.
    float MaxHealth() const { return static_cast<float>(_maxHealth); }
    /// The attack under way kills the player when it lands.
    bool CanHit() const { return _canHit; }
    void SetCanHit(bool canHit) { _canHit = canHit; }
    engine::Animator* Animator() const { return _parts.animator.Get(); }
    engine::AudioSource* AudioSource() const { return _parts.audioSource.Get(); }
    /// The wanted facing: true for +x.
    bool IsRightDirection() const { return _isRightDirection; }
    /// The state the duel of this boss shares among its triggers.
    DuelState& Duel();

    /// The boss's animator: a trigger set, a trigger reset (nothing without an animator).
    void Trigger(const char* name);
    void ResetTrigger(const char* name);
    /// Shows or hides the blood effect.
    void ShowBlood(bool shown);

    /// What the level's set-up of the boss's own fields gets wrong, a line each (empty when it
    /// is sound); the level check reports them.
    virtual std::vector<std::string> SetUpProblems() const { return {}; }

    /// Before each attack (at the trigger contact): a boss that turns toward the player does.
    virtual void FaceThePlayer() {}
    /// A throw of the stage `stage` (its weapon toward the player).
    virtual void Throw(int stage);
    /// The close attack answering the player's strike, the asked direction `asked`: the boss
    /// may kill the player (CanHit) when it lands.
    virtual void CloseAttack(Direction asked);
    /// After a right answer in a stage that moves the boss on: it goes to `point`.
    virtual void MoveOn(const engine::Ref<engine::Object>& point, int stage, Direction asked);
    /// The hit reaction to the player's strike begins ("GetHit"), and ends ("Idle").
    virtual void StartHitReaction() { Trigger("GetHit"); }
    virtual void EndHitReaction() { Trigger("Idle"); }

    /// The boss's thrown weapon touched the player: the exchange is reported without a swipe,
    /// the player may no longer somersault and falls (the death-from-shuriken sound).
    void ThrownWeaponHit(PlayerController* player);

    /// The physics step: the facing rule.
    void FixedUpdate() override;

protected:
    DuelBoss(std::string name, BossParts parts, bool canHit);

    /// At the start: the health as it is becomes the maximum.
    void KeepMaxHealth() { _maxHealth = _parts.health; }
    /// A restart: full health, facing -x.
    void RestoreHealthAndFacing();
    /// The boss's close attack landed on a player still there: the exchange is reported without
    /// a swipe, the player may no longer somersault, falls (the death-from-boss sound), and 2 s
    /// of scaled time later the run is lost with the camera back in place.
    engine::Routine CloseAttackLanded();

    bool _canHit;
    int _maxHealth = 0;
    bool _isRightDirection = false;

private:
    std::string _name;
    BossParts _parts;
    BossFacing _facing;
};

}  // namespace Game

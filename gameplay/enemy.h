#pragma once
// Enemy: one member of an enemy group guarded by a slow-motion zone.
//
// The zone drives it: EnemyTracking makes it aim, OpenFire throws one shuriken (a Bullet from
// the game controller's bullet pool) at the player, EnemySelected marks it once the drawn line
// crosses it. A selected enemy attacks the player back when the dashing player runs into it:
// the player plays the attack of this enemy's AttackType and, when the blow lands, calls
// EnemyAttacked, which swaps the intact model for the cut version of that attack and throws
// its two pieces apart. ResetEnemy (at every restart) puts everything back.
//
// Colliders: `_enemyCollider` (enabled while not selected) is what the zone's line casts hit;
// `_enemyAttackCollider` (enabled while selected) is the trigger the player runs into. Both sit
// on the enemy's own object, which is tagged "Enemy", so their contacts reach this component.
//
// Trigger contacts: a selected enemy (unless IgnorePlayer) reached by the object tagged "Player"
// asks that player's PlayerController to attack it and counts once toward the level's kill
// count (the first time in a level build; restarts do not count it again); an object tagged
// "Cube" knocks an enemy out instead (its object is deactivated, no cut, no kill counted).
//
// Animator parameters of the main model: bools "NeedIdle" and "IsRightDirection", triggers
// "Aim", "Attack" (the throw) and "Attack_2" (the reaction of a SingleAttackFirst enemy).

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace AppCore {
class Pool;
}
namespace engine {
class Animator;
class Collider;
class ParticleEffect;
class Rigidbody;
}  // namespace engine

namespace Game {

/// The attack animation the player uses on an enemy, and so the way the enemy is cut.
enum class AttackType : int {
    ComboAttackFirst = 0,
    ComboAttackSecond = 1,
    ComboAttackThird = 2,
    AttackFromTop = 3,
    SingleAttackFirst = 4,
    SingleAttackSecond = 5,
    SingleAttackThird = 6
};

class Enemy : public engine::Component {
public:
    static void Describe(engine::FieldTable<Enemy>& t);

    // --- properties -------------------------------------------------------------------------

    /// Crossed by the player's line in the current attempt.
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool selected) { _isSelected = selected; }
    /// When set, a player reaching this enemy does not attack it (a rope's RopeSelected sets it).
    bool IgnorePlayer() const { return _ignorePlayer; }
    void SetIgnorePlayer(bool ignore) { _ignorePlayer = ignore; }
    Game::AttackType AttackType() const { return _attackType; }
    void SetAttackType(Game::AttackType type) { _attackType = type; }

    // --- operations (the slow-motion zone) --------------------------------------------------

    /// Marks the enemy selected: the body collider off, the attack trigger on, the selection
    /// effect playing.
    void EnemySelected();
    /// Back to idle for a restart: default rotation, active, unselected, intact model shown and
    /// cut versions hidden with their pieces at their start poses, body collider on, attack
    /// trigger off, shuriken hidden, animator "NeedIdle" set.
    void ResetEnemy();
    /// Stops the selection effect and clears its particles.
    void StopSelectionParticle();
    /// Shows or hides the shuriken held in the hand.
    void ActiveShuriken(bool show);
    /// Starts aiming: "NeedIdle" and "IsRightDirection" cleared, trigger "Aim".
    void EnemyTracking();
    /// Throws: trigger "Attack" (after resetting "Aim") and a bullet from the pool flying from
    /// the bullet point at the player.
    void OpenFire();

    // --- operations (the player and the bullets) --------------------------------------------

    /// The player's blow landed: hides the intact model and cuts the enemy by its AttackType.
    void EnemyAttacked();
    /// Shows `_cutModel` and pushes `_bones[0]` along `_firstPartDir` and `_bones[1]` along
    /// `_secondPArtDir` with impulses of `_forseOfSplitParts` newton-seconds; plays the enemy's
    /// death sound.
    void Cut(engine::Object* _cutModel, const std::vector<engine::Ref<engine::Rigidbody>>& _bones,
             const glm::vec3& _firstPartDir, const glm::vec3& _secondPArtDir);
    /// The sound of this enemy's shuriken hitting the player.
    void PenetrationSound();

    // --- component hooks --------------------------------------------------------------------

    void Start() override;
    /// Puts away a piece of the cut that has fallen kFallenDepth below the enemy (off the level,
    /// into the void): it would fall, and cost every physics step, for the rest of the level.
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// How far below the enemy a falling piece of its cut is put away (deactivated until the
    /// next reset), in world units: far out of sight below any ground it could lie on.
    static constexpr float kFallenDepth = 100;

    // --- set-up fields ----------------------------------------------------------------------

    /// Where thrown bullets start.
    engine::Ref<engine::Object> _bulletPoint;
    /// The three cut versions (inactive until used).
    engine::Ref<engine::Object> _cutAfterSingleAttack;
    engine::Ref<engine::Object> _cutAfterComboAttack;
    engine::Ref<engine::Object> _cutThird;
    /// The intact model; its Animator (on it or a child) plays the enemy's animations.
    engine::Ref<engine::Object> _mainModel;
    /// The shuriken held in the hand, shown while the enemy is about to throw.
    engine::Ref<engine::Object> _shuriken;
    /// Pieces of each cut version: element 0 the first piece, element 1 the second.
    std::vector<engine::Ref<engine::Rigidbody>> _bonesSingleAttack;
    std::vector<engine::Ref<engine::Rigidbody>> _bonesComboAttack;
    std::vector<engine::Ref<engine::Rigidbody>> _bonesCutThird;
    /// Plays while the enemy is selected.
    engine::Ref<engine::ParticleEffect> _effectOfSelection;
    Game::AttackType _attackType = Game::AttackType::ComboAttackFirst;
    /// Impulse given to each piece of a cut, newton-seconds.
    int _forseOfSplitParts = 200;
    /// Every piece of the cut versions; their start poses are restored at each reset.
    std::vector<engine::Ref<engine::Object>> _pieces;
    engine::Ref<engine::Collider> _enemyCollider;
    engine::Ref<engine::Collider> _enemyAttackCollider;

private:
    void SetColliders(bool selected);
    void HideCutVersions();

    bool _isSelected = false;
    bool _ignorePlayer = false;
    bool _needToCountEnemie = true;
    /// The game controller's player, taken when the enemy starts.
    engine::Ref<engine::Object> _player;
    /// The game controller's bullet pool, taken when the enemy starts.
    engine::Ref<AppCore::Pool> _pool;
    glm::quat _defaultRotation{1, 0, 0, 0};
    engine::Ref<engine::Animator> _mainModelAnimator;
    /// The pieces of the cut shown since the last reset (one of the _bones lists), or none.
    const std::vector<engine::Ref<engine::Rigidbody>>* _fallingPieces = nullptr;
    /// Local start poses of `_pieces`, index for index.
    std::vector<glm::vec3> _piecesPos;
    std::vector<glm::quat> _piecesRot;
};

}  // namespace Game

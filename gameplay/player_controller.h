#pragma once
// PlayerController: the player's ninja.
//
// Outside attacks it runs by itself along the ground, to the right or (after a direction
// trigger) to the left, at `_speed` along the slope under its feet, and falls under gravity
// while not touching the ground. After a slow-motion chain is drawn it dashes along the chain's
// path (PathAttack), stops at each enemy it reaches to play the attack animation of that
// enemy's AttackType, cuts it and dashes on; after the path it runs again.
//
// Every physics step (FixedUpdate):
//   1. the running direction follows IsRightDirection: when it changes (and on every step on a
//      slope, since the slope tilts it) the model turns in 0.5 s to face it;
//   2. a kinematic or attacking player stops there;
//   3. a ray from the feet (`_bottomTransform`), `_maxSlopeOffset` long, measures the slope
//      under the player (solid colliders only, never the player's own) and tilts the direction
//      along it;
//   4. vertical speed gathers gravity while not grounded and is 0 while grounded;
//   5. the body's velocity becomes direction × `_speed` plus the vertical speed.
// Grounded means touching a collider tagged "Ground".
//
// Trigger contacts, by the other collider's tag: "Finish" ends the run as a win (GameOver(true));
// "CheckPoint" makes that marker the restart point (in memory only); "Hostage" attacks the
// hostage, which loses the level; "DirectionTrigger" reverses the running direction.
//
// Animator parameters: triggers "Idle", "Run", "Attack", "Path", "Salto"; integers
// "Attack_type" and "Path_type" (the boss duels use more triggers on the same animator).
//
// States: frozen (kinematic: before the tap, after a run, in boss scenes); running; on the
// path (between PathAttack and SlowMotionCompleted); attacking (kinematic and the path paused,
// from PlayerAttack until AfterAttackEnemy resumes); dead (ragdoll shown, or a hostage cut).
// Only ResetPlayer leaves the dead state.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/clip.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/resources.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "gameplay/enemy.h"

namespace engine {
class Animator;
class Collider;
class Physics;
class Rigidbody;
}  // namespace engine

namespace Game {

class SwordsTrail;

class PlayerController : public engine::Component {
public:
    static void Describe(engine::FieldTable<PlayerController>& t);

    /// The player of the game scene, or nullptr when there is none.
    static PlayerController* Instance();

    // --- properties -------------------------------------------------------------------------

    /// The rigid body's kinematic flag; true takes the player out of physics (tweens move it).
    bool IsKinematic() const;
    void SetIsKinematic(bool kinematic);
    bool IsGrounded() const { return _isGrounded; }
    void SetIsGrounded(bool grounded) { _isGrounded = grounded; }
    /// Running direction: true to the right (+x), false to the left.
    bool IsRightDirection() const { return _isRightDirection; }
    void SetIsRightDirection(bool right) { _isRightDirection = right; }
    engine::Animator* PlayerAnimator() const { return _playerAnimator.Get(); }
    /// Vertical speed gathered from gravity, world units per second.
    float VerticalVelocity() const { return _verticalVelocity; }
    void SetVerticalVelocity(float velocity) { _verticalVelocity = velocity; }
    Game::SwordsTrail* SwordsTrail() const { return _swordsTrail.Get(); }
    /// Whether a chain's dash is under way (its path running, or paused at a cut).
    bool OnAttackPath() const { return _pathTween.IsActive(); }

    // --- operations -------------------------------------------------------------------------

    /// Starts the dash of a chain through `_wayPoints` (world positions, in order) in `_pathSpeed`
    /// seconds of scaled time; `enemyCount` enemies wait on it. With `needToJumpFromTop`, the
    /// cut numbered `numberOfEnemyWhichNeedToJump` (from 0) is the jump attack from above.
    void PathAttack(std::vector<glm::vec3> _wayPoints, int enemyCount, bool needToJumpFromTop,
                    int numberOfEnemyWhichNeedToJump);
    /// Attacks an enemy or hostage the player has reached: stops on the spot, plays the attack
    /// of the enemy's AttackType (ComboAttackFirst for a hostage) and cuts it once the attack
    /// clip has played long enough (AfterAttackEnemy).
    void PlayerAttack(engine::Object& enemy);
    /// Sets "Attack_type", "Path_type", the clip index, the cut delay divisor and the sound
    /// for the current attack type.
    void ChoosingPathAndAttack();
    /// Waits `time` / `_waitTimeForCut` seconds of scaled time, cuts the enemy (or kills the
    /// hostage and loses the level), then resumes the path; with more than one enemy in the
    /// chain after a further time / 2.2 seconds (time / 4.5 after the single attacks 4 and 5).
    /// `time` is the attack clip's length in seconds.
    engine::Routine AfterAttackEnemy(float time, engine::Ref<engine::Object> enemy);
    /// The dash has reached its end: trails off, animation back to running, free drawing on.
    void SlowMotionCompleted();
    /// A clean state for a (re)start: facing right, frozen, no ragdoll, trails off, no dash;
    /// the player's object is deactivated and reactivated, which ends its timed routines.
    void ResetPlayer();
    /// Death by a bullet: the run is lost at once, the body stops where it is and the ragdoll
    /// is thrown to the left.
    void PlayerDeathFromShurilken();
    /// Death in a duel reported after 0.5 s of scaled time: the death beat (its line "hit by the
    /// boss"), loses the run, shifts the camera 5 units along x unless `_camera`, and restores
    /// the normal time scale. Runs on the component that starts
    /// it (the winter boss's shuriken), so it lives on when the player resets.
    engine::Routine PlayerDeath(bool _camera);

    // --- component hooks --------------------------------------------------------------------

    /// Becomes Instance and takes the ragdoll bone's local pose, which ResetPlayer restores.
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    // --- set-up fields ----------------------------------------------------------------------

    /// Running speed, world units per second.
    float _speed = 7;
    /// Impulse on the ragdoll's first body at a bullet death, newton-seconds (to the left).
    float _pushForse = 200;
    /// Duration of the whole dash path, seconds of scaled time.
    float _pathSpeed = 1.5f;
    /// The point at the feet from which the ground is probed.
    engine::Ref<engine::Object> _bottomTransform;
    /// Length of the downward ground probe, world units.
    float _maxSlopeOffset = 1.5f;
    engine::Ref<engine::Animator> _playerAnimator;
    /// The animated model, the ragdoll model (inactive while alive) and the ragdoll's root bone.
    engine::Ref<engine::Object> _playerModel;
    engine::Ref<engine::Object> _playerRagdollModel;
    engine::Ref<engine::Object> _playerRagdollBone;
    /// The ragdoll's bodies; element 0 receives the death impulse.
    std::vector<engine::Ref<engine::Rigidbody>> _playerRagdollRb;
    /// One attack animation per AttackType value, in that order; their lengths time the cuts.
    std::vector<engine::AssetRef<engine::AnimationClip>> _attackClips;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Collider> _playerCollider;
    engine::Ref<Game::SwordsTrail> _swordsTrail;

private:
    void TurnModel(float yawDegrees);
    /// Signed slope angle under the feet in degrees (0 without ground in reach).
    float SlopeAngle(engine::Physics* physics) const;
    /// Ends the run for the body: no attack, no dash, frozen at rest, dead until ResetPlayer.
    void FreezeDeadBody();
    void SetTrigger(const char* trigger);
    void ResetTrigger(const char* trigger);
    void SetInteger(const char* parameter, int value);
    float AttackClipLength() const;

    float _verticalVelocity = 0;
    bool _isRightDirection = true;
    bool _playerDead = false;
    bool _needToJumpFromTop = false;
    int _numberOfEnemyWhichNeedToJump = 0;
    engine::Tween _pathTween;
    bool _isGrounded = false;
    bool _isAttaking = false;
    glm::vec3 _dirVector{1, 0, 0};
    int _clipIndex = 0;
    int _tempEnemyCounter = 0;
    float _waitTimeForCut = 1.2f;
    int _enemyCount = 0;
    Game::AttackType _attackType = Game::AttackType::ComboAttackFirst;
    glm::vec3 _modelPos{0};
    glm::quat _modelRot{1, 0, 0, 0};
    /// The running turn of the model, replaced by each new turn.
    engine::Tween modelTurn_;
};

}  // namespace Game

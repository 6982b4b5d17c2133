#pragma once
// AngryNinja: the boss of the night levels' duel (level index 19), a ninja with a sai in each
// hand.
//
// In the first two exchanges of each round it throws a sai at the player (the right-hand one,
// then the left-hand one); the sai flies until it is taken back 1.9 s later, hidden, into its
// holder. In the third the player strikes it at once and it answers with a close strike
// (HitPlayer) that kills unless the player somersaulted away. After a right answer in the first
// exchange it jumps to a new point (Jump).
//
// Animator parameters: triggers "Idle", "Attack", "Jump", "Hited", "Death",
// "DeathFromSensei" (on the player); integers "Attack_Type", "Jump_Type", "Hited_Type"; bool
// "IsRight" (the right hand is the one in use).

#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bosses/direction.h"
#include "bosses/duel_boss.h"
#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace engine {
class Animator;
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace Game {

class PlayerController;

/// The animation type of a direction for "Attack_Type" and "Jump_Type": the diagonals down 4,
/// up 3, Left and Right 0, Up 1, Down 2; nullopt for Other.
std::optional<int> AnimationTypeOf(Direction direction);

/// A held sai's pose in its holder, and its blade's in the sai.
struct HeldSaiPose {
    glm::vec3 saiPosition{0};
    glm::quat saiRotation{1, 0, 0, 0};
    glm::vec3 bladePosition{0};
    glm::quat bladeRotation{1, 0, 0, 0};
};

class AngryNinja : public DuelBoss {
public:
    AngryNinja();
    static void Describe(engine::FieldTable<AngryNinja>& t);

    /// The boss's properties under their own names: its health (hit points) and its animator.
    int AngryNinjaHealth() const { return Health(); }
    void SetAngryNinjaHealth(int health) { SetHealth(health); }
    engine::Animator* AngryNinjaAnimator() const { return Animator(); }

    const engine::Ref<engine::Object>& CurrentPos() const { return _currentPos; }
    void SetCurrentPos(engine::Ref<engine::Object> pos) { _currentPos = std::move(pos); }
    Direction PlayerDir() const { return _playerDir; }
    void SetPlayerDir(Direction dir) { _playerDir = dir; }

    /// Throws a sai: the right-hand one in stage 0, the left-hand one otherwise.
    void ThrowSai(int stage);
    /// The flight of one sai: 0.4 s after the throw it leaves the hand, pushed toward the
    /// player; 1.9 s later it is taken back, hidden, into `parentForSai`.
    engine::Routine MoveSai(engine::Ref<engine::Object> _sai, Direction _dir,
                            engine::Ref<engine::Object> parentForSai, bool isRightArm);
    /// The close strike: lands 1 s after it starts and kills unless `_canHit` was cleared.
    engine::Routine HitPlayer();
    /// Jumps to `_nextPos` 0.4 s after the answer, in 1 s of scaled time.
    engine::Routine Jump(engine::Ref<engine::Object> _nextPos, int stage, Direction _dir);
    /// End of the jump: "IsRight" and "Idle", and the facing flipped across the pairs.
    void PointReached();

    /// The duel's steps: the throw of a stage, the close strike toward the asked direction, the
    /// jump on after a right answer, and the hit reaction ("Hited" of type 0, then "IsRight").
    void Throw(int stage) override { ThrowSai(stage); }
    void CloseAttack(Direction asked) override;
    void MoveOn(const engine::Ref<engine::Object>& point, int stage, Direction asked) override;
    void StartHitReaction() override;
    void EndHitReaction() override;
    std::vector<std::string> SetUpProblems() const override;

    void Start() override;
    void OnDestroy() override;

    engine::Ref<engine::Animator> _angryNinjaAnimator;
    int _angryNinjaHealth = 3;
    engine::Ref<engine::Object> _angryNinjaModel;
    engine::Ref<engine::Object> _saiLeft;
    engine::Ref<engine::Object> _parentForSaiLeft;
    engine::Ref<engine::Object> _saiRight;
    engine::Ref<engine::Object> _parentForSaiRight;
    /// Q0 and Q1 form one pair of points, Q2 and Q3 another: a jump within a pair keeps the
    /// facing, any other flips it.
    std::vector<engine::Ref<engine::Object>> _allPoses;
    engine::Ref<engine::Object> _currentPosStart;
    engine::Ref<engine::Object> _blood;
    Direction _playerDir = Direction::Left;
    engine::Ref<engine::AudioSource> _audioSource;

private:
    void OnGameRestartedHandler();
    void ShowSais();
    bool IsPose(const engine::Ref<engine::Object>& point, size_t index) const;

    Direction _startDir = Direction::Left;
    engine::Ref<engine::Object> _player;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Object> _currentPos;
    int _battleStage = 0;
    bool _needToChangeDir = false;
    glm::vec3 _playerStartPos{0};
    engine::Tween _move;
    /// The sais' held poses when the ninja started, restored by a restart.
    HeldSaiPose _heldRight;
    HeldSaiPose _heldLeft;
};

/// SaiForAngryNinja: the blade of a sai; while the sai flies and the ninja's attack is deadly,
/// touching the player kills it.
class SaiForAngryNinja : public engine::Component {
public:
    static void Describe(engine::FieldTable<SaiForAngryNinja>& t);

    bool IsPushed() const { return _isPushed; }
    void SetIsPushed(bool pushed) { _isPushed = pushed; }

    void OnTriggerEnter(engine::Collider& other) override;
    /// 0.5 s of scaled time after the kill: the run is lost, the camera back, time scale 1.
    engine::Routine PlayerDeath();

    engine::Ref<AngryNinja> _angryNinja;

private:
    engine::Ref<PlayerController> _playerController;
    bool _isPushed = false;
};

}  // namespace Game

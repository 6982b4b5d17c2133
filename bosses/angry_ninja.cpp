/*
 * Plays one boss's side of a duel: throws at the player, a close strike, jumps between four
 * points, and the reset when the game restarts. The duel calls the step methods, which start
 * routines on the ninja; these wait, then change the animator, the sais and `_canHit`. That flag
 * is shared by both sais and the close strike, while each blade's `_isPushed` tells whether that
 * blade is the one in flight. A blade that touches the player under both flags reports the hit and
 * starts the losing sequence on the ninja. Start must run before a restart, since it records the
 * poses, position and direction that the restart puts back.
 */
#include "bosses/angry_ninja.h"

#include <fmt/format.h>

#include "bosses/duel_rules.h"
#include "bosses/sai_angles.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/transform_tweens.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_time.h"
#include "gameplay/player_controller.h"

namespace Game {

namespace {

// The waits are in seconds and add up within a routine: a sai is released at 0.4 s and taken back
// at 0.4 + 1.9 = 2.3 s after the throw.
constexpr float kSaiDelay = 0.4f;
constexpr float kSaiFlight = 1.9f;
// Multiplies the whole vector from blade to player, not a unit direction, so the push grows with
// distance: a player 5 units away gives a force of 200.
constexpr float kSaiForce = 40.0f;
constexpr float kStrikeWindUp = 0.5f;
constexpr float kStrikeLands = 0.5f;
constexpr float kJumpDelay = 0.4f;
constexpr float kJumpSeconds = 1.0f;
constexpr float kBladeDeathDelay = 0.5f;

// The blade is by convention the sai's first child, so reordering the children changes which
// object is turned and armed. Null when the sai has no children.
engine::Object* BladeOf(engine::Object& sai) {
    return sai.Children().empty() ? nullptr : sai.Children().front();
}

// Records local poses, so it must be called while the sai still hangs in its holder. Without a
// blade, the blade part stays at zero offset and identity rotation.
HeldSaiPose PoseOf(engine::Object& sai) {
    HeldSaiPose pose{sai.transform().LocalPosition(), sai.transform().LocalRotation(), glm::vec3(0),
                     glm::quat(1, 0, 0, 0)};
    if (engine::Object* blade = BladeOf(sai)) {
        pose.bladePosition = blade->transform().LocalPosition();
        pose.bladeRotation = blade->transform().LocalRotation();
    }
    return pose;
}

/// Puts a sai back into its holder: kinematic, at rest, in its held pose, not in flight.
void TakeBack(engine::Object& sai, engine::Object* holder, const HeldSaiPose& pose) {
    if (auto* rb = sai.GetComponent<engine::Rigidbody>()) {
        rb->SetVelocity(glm::vec3(0));
        rb->SetKinematic(true);
    }
    // The parent is set before the local pose, because the same local values mean another place
    // under another parent.
    if (holder) sai.SetParent(holder, false);
    sai.transform().SetLocalPosition(pose.saiPosition);
    sai.transform().SetLocalRotation(pose.saiRotation);
    if (engine::Object* blade = BladeOf(sai)) {
        blade->transform().SetLocalPosition(pose.bladePosition);
        blade->transform().SetLocalRotation(pose.bladeRotation);
        // Disarms the blade, so touching a held sai does nothing even while `_canHit` is set for
        // the other one.
        if (auto* edge = blade->GetComponent<SaiForAngryNinja>()) edge->SetIsPushed(false);
    }
}

}  // namespace

std::optional<int> AnimationTypeOf(Direction direction) {
    switch (direction) {
        case Direction::LeftDownDir:
        case Direction::RightDownDir:
            return 4;
        case Direction::LeftUpDir:
        case Direction::RightUpDir:
            return 3;
        case Direction::Right:
        case Direction::Left:
            return 0;
        case Direction::Up:
            return 1;
        case Direction::Down:
            return 2;
        case Direction::Other:
            break;
    }
    // Only Other ends here. Callers then log and leave the animator's integer at its previous
    // value.
    return std::nullopt;
}

// The base class is constructed before these fields, so its constructor may bind references to
// them but must not read their values.
AngryNinja::AngryNinja()
    : DuelBoss("AngryNinja", {_angryNinjaHealth, _angryNinjaAnimator, _angryNinjaModel, _blood, _audioSource},
               false) {}

void AngryNinja::Describe(engine::FieldTable<AngryNinja>& t) {
    t.Field("_angryNinjaAnimator", &AngryNinja::_angryNinjaAnimator)
        .Field("_angryNinjaHealth", &AngryNinja::_angryNinjaHealth)
        .Field("_angryNinjaModel", &AngryNinja::_angryNinjaModel)
        .Field("_saiLeft", &AngryNinja::_saiLeft)
        .Field("_parentForSaiLeft", &AngryNinja::_parentForSaiLeft)
        .Field("_saiRight", &AngryNinja::_saiRight)
        .Field("_parentForSaiRight", &AngryNinja::_parentForSaiRight)
        .Field("_allPoses", &AngryNinja::_allPoses)
        .Field("_currentPosStart", &AngryNinja::_currentPosStart)
        .Field("_blood", &AngryNinja::_blood)
        .Field("_playerDir", &AngryNinja::_playerDir)
        .Field("_audioSource", &AngryNinja::_audioSource);
}

// An empty list means that both checks passed. Unset sais are not reported here; MoveSai logs them
// when thrown.
std::vector<std::string> AngryNinja::SetUpProblems() const {
    std::vector<std::string> problems;
    if (_allPoses.size() != 4)
        problems.push_back(
            fmt::format("the angry ninja has {} points in _allPoses; it needs 4", _allPoses.size()));
    if (!_currentPosStart) problems.push_back("_currentPosStart is not set");
    return problems;
}

void AngryNinja::Start() {
    _playerStartPos = transform().Position();
    Trigger("Idle");
    if (_angryNinjaAnimator) _angryNinjaAnimator->SetBool("IsRight", true);
    _isRightDirection = false;
    // Keeps the direction set up for the level, since jumps and close attacks overwrite
    // `_playerDir`; a restart returns to it.
    _startDir = _playerDir;
    _rb = object().GetComponent<engine::Rigidbody>();
    if (_rb) _rb->SetKinematic(true);
    KeepMaxHealth();
    ChangeBossBar(static_cast<float>(_angryNinjaHealth));
    GameController* game = GameController::Instance();
    _player = game ? game->Player() : nullptr;
    if (game) game->OnGameRestart.Subscribe(this, &AngryNinja::OnGameRestartedHandler);
    _currentPos = _currentPosStart;
    ShowBlood(false);
    // Taken before the first throw, so a restart has a held pose even when it interrupts a flight.
    if (_saiRight) _heldRight = PoseOf(*_saiRight);
    if (_saiLeft) _heldLeft = PoseOf(*_saiLeft);
    // Only logged; the duel goes on, and IsPose treats a missing point as no match.
    if (_allPoses.size() != 4)
        engine::LogError("AngryNinja on \"{}\": _allPoses needs 4 points, it has {}", ObjectName(),
                         _allPoses.size());
}

void AngryNinja::OnDestroy() {
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Unsubscribe(this, &AngryNinja::OnGameRestartedHandler);
    // A sai in flight hangs from no holder, so it would outlive the level.
    for (const auto& sai : {_saiLeft, _saiRight}) {
        if (sai && !sai->Parent()) world().Destroy(*sai);
    }
}

// Compares object identity, not position. An unset point or an index past the end gives false, so
// a short `_allPoses` is never read out of bounds.
bool AngryNinja::IsPose(const engine::Ref<engine::Object>& point, size_t index) const {
    return point && index < _allPoses.size() && _allPoses[index].Get() == point.Get();
}

void AngryNinja::ShowSais() {
    if (_saiLeft) _saiLeft->SetActive(true);
    if (_saiRight) _saiRight->SetActive(true);
}

// The asked direction is stored for later steps; the strike itself uses attack type 0 whatever it
// is.
void AngryNinja::CloseAttack(Direction asked) {
    SetPlayerDir(asked);
    StartRoutine(HitPlayer());
}

void AngryNinja::MoveOn(const engine::Ref<engine::Object>& point, int stage, Direction asked) {
    StartRoutine(Jump(point, stage, asked));
}

void AngryNinja::StartHitReaction() {
    Trigger("Hited");
    if (_angryNinjaAnimator) _angryNinjaAnimator->SetInteger("Hited_Type", 0);
}

void AngryNinja::EndHitReaction() {
    if (_angryNinjaAnimator) _angryNinjaAnimator->SetBool("IsRight", true);
    Trigger("Idle");
}

void AngryNinja::ThrowSai(int stage) {
    // Clears an Idle request left by an earlier step, so it does not compete with the attack; the
    // one raised at the end of this method is new.
    if (_angryNinjaAnimator) _angryNinjaAnimator->ResetTrigger("Idle");
    const bool right = stage == 0;
    if (_angryNinjaAnimator) _angryNinjaAnimator->SetBool("IsRight", right);
    StartRoutine(MoveSai(right ? _saiRight : _saiLeft, _playerDir,
                         right ? _parentForSaiRight : _parentForSaiLeft, right));
    ShowBlood(false);
    Trigger("Attack");
    PlayEnemySound(EnemyAudioSource::Attack, _audioSource.Get());
    if (const std::optional<int> type = AnimationTypeOf(_playerDir)) {
        if (_angryNinjaAnimator) _angryNinjaAnimator->SetInteger("Attack_Type", *type);
    } else {
        engine::LogInfo("Wrong");
    }
    Trigger("Idle");
}

// The parameters are taken by value because the routine outlives the call that starts it: a later
// change of `_playerDir` does not alter a throw already under way.
engine::Routine AngryNinja::MoveSai(engine::Ref<engine::Object> _sai, Direction _dir,
                                    engine::Ref<engine::Object> parentForSai, bool isRightArm) {
    if (!_sai) {
        engine::LogError("AngryNinja on \"{}\": a sai is not set", ObjectName());
        co_return;
    }
    engine::Object* blade = BladeOf(*_sai);
    auto* edge = blade ? blade->GetComponent<SaiForAngryNinja>() : nullptr;
    auto* rb = _sai->GetComponent<engine::Rigidbody>();
    // Read before the wait, while the sai is held; once it is detached, its local pose no longer
    // describes its place in the hand.
    const HeldSaiPose pose = PoseOf(*_sai);
    co_await engine::WaitSeconds{kSaiDelay};
    // The sai may have been destroyed during the wait, so the reference is tested again after each
    // one.
    if (!_sai) co_return;

    _canHit = true;
    if (edge) edge->SetIsPushed(true);
    if (rb) rb->SetKinematic(false);
    // Detached so that the ninja's movement no longer carries it. Having no parent is also how
    // OnDestroy recognises a sai in flight.
    _sai->SetParent(nullptr, true);
    const glm::vec3 from = blade ? blade->transform().Position() : _sai->transform().Position();
    // Aims at where the player is at release, not at the throw, and does not follow afterwards.
    // Without a player the vector is zero and the sai gets no push.
    const glm::vec3 to = _player ? _player->transform().Position() : from;
    if (rb) rb->AddForce(kSaiForce * (to - from));
    if (blade) blade->transform().SetLocalEulerAngles(SaiAnglesOfAssets().For(_dir, isRightArm));

    co_await engine::WaitSeconds{kSaiFlight};
    if (!_sai) co_return;
    // The sai stays hidden after it is back in its holder, until ShowSais runs for a close strike
    // or a restart.
    _sai->SetActive(false);
    _canHit = false;
    TakeBack(*_sai, parentForSai.Get(), pose);
}

engine::Routine AngryNinja::HitPlayer() {
    // Earlier throws leave their sais hidden, so both are shown again before the strike.
    ShowSais();
    co_await engine::WaitSeconds{kStrikeWindUp};
    Trigger("Attack");
    if (_angryNinjaAnimator) {
        _angryNinjaAnimator->SetInteger("Attack_Type", 0);
        _angryNinjaAnimator->ResetTrigger("Idle");
    }
    co_await engine::WaitSeconds{kStrikeLands};
    // Tested only once, 0.5 + 0.5 = 1 s after the start, so clearing the flag at any moment before
    // that avoids the strike.
    if (!_canHit) {
        Trigger("Idle");
        co_return;
    }
    co_await CloseAttackLanded();
}

engine::Routine AngryNinja::Jump(engine::Ref<engine::Object> _nextPos, int stage, Direction _dir) {
    // Stored for PointReached, which runs when the tween completes, 0.4 + 1 = 1.4 s after this
    // routine starts.
    _battleStage = stage;
    co_await engine::WaitSeconds{kJumpDelay};
    if (!_nextPos) co_return;
    // Uses the direction held before this jump; `_dir` replaces it only at the end of the routine.
    if (const std::optional<int> type = AnimationTypeOf(_playerDir)) {
        if (_angryNinjaAnimator) _angryNinjaAnimator->SetInteger("Jump_Type", *type);
    } else {
        engine::LogInfo("Wrong");
    }
    Trigger("Jump");
    // From point 0 to 1 or back stays within a pair, while 1 to 2 crosses over and flips the
    // facing on landing. An unknown point, or a jump to the same point, also counts as crossing.
    const bool withinPair =
        (IsPose(_currentPos, 0) && IsPose(_nextPos, 1)) || (IsPose(_currentPos, 1) && IsPose(_nextPos, 0)) ||
        (IsPose(_currentPos, 2) && IsPose(_nextPos, 3)) || (IsPose(_currentPos, 3) && IsPose(_nextPos, 2));
    _needToChangeDir = !withinPair;
    // Ends an earlier jump first, or two tweens would move the same transform.
    _move.Kill();
    _move = engine::TweenMove(world().tweens(), transform(), _nextPos->transform().Position(), kJumpSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this] { PointReached(); });
    // Updated at take-off rather than on landing, and only after the pair test above, which needs
    // the old point.
    _currentPos = _nextPos;
    _playerDir = _dir;
}

void AngryNinja::PointReached() {
    if (_angryNinjaAnimator) _angryNinjaAnimator->SetBool("IsRight", _battleStage == 1);
    Trigger("Idle");
    if (_needToChangeDir) _isRightDirection = !_isRightDirection;
}

void AngryNinja::OnGameRestartedHandler() {
    // The throws, the strike and the jump under way end with the attempt.
    _move.Kill();
    // Must come before the sais are taken back: a waiting MoveSai would otherwise resume and
    // release or hide a sai in the new attempt.
    StopAllRoutines();
    _playerDir = _startDir;
    Trigger("Idle");
    RestoreHealthAndFacing();
    transform().SetPosition(_playerStartPos);
    if (_angryNinjaAnimator) _angryNinjaAnimator->SetBool("IsRight", true);
    _currentPos = _currentPosStart;
    _canHit = false;
    // Uses the poses from Start, because the pose saved by an interrupted throw is lost with its
    // routine.
    if (_saiRight) TakeBack(*_saiRight, _parentForSaiRight.Get(), _heldRight);
    if (_saiLeft) TakeBack(*_saiLeft, _parentForSaiLeft.Get(), _heldLeft);
    ShowSais();
    ShowBlood(false);
}

// --- the blade --------------------------------------------------------------------------------

void SaiForAngryNinja::Describe(engine::FieldTable<SaiForAngryNinja>& t) {
    t.Field("_angryNinja", &SaiForAngryNinja::_angryNinja);
}

void SaiForAngryNinja::OnTriggerEnter(engine::Collider& other) {
    // Both flags are needed: `_canHit` belongs to the ninja and may be set by the other sai, while
    // `_isPushed` belongs to this blade.
    if (!other.object().CompareTag("Player") || !_angryNinja || !_angryNinja->CanHit() || !_isPushed) return;
    // Searches upward too, as the collider touched may sit on a child of the player's object.
    _playerController = other.object().GetComponentInParent<PlayerController>();
    _angryNinja->ThrownWeaponHit(_playerController.Get());
    // Owned by the ninja: the sai is hidden (its routines stopped) when it is taken back.
    _angryNinja->StartRoutine(PlayerDeath());
}

engine::Routine SaiForAngryNinja::PlayerDeath() {
    // The routine runs on the ninja, so this blade can be destroyed during the wait; the reference
    // lets the code notice before it touches a member.
    const engine::Ref<SaiForAngryNinja> self(this);
    co_await engine::WaitSeconds{kBladeDeathDelay};
    if (!self) co_return;
    _isPushed = false;
    if (_angryNinja) _angryNinja->SetCanHit(false);
    LoseRun();
    // The camera is shifted only when the duel does not already have it on the right.
    if (_angryNinja && !_angryNinja->Duel().cameraIsRight) ShiftCamera(5);
    SetGameTimescale(1);
}

}  // namespace Game

/*
 * Runs one exchange of the Sensei duel from the trigger's side. Contact subscribes PlayerDodge to
 * the Sensei's Dodge event, Attack sends the Sensei off through Fight, and a harmless landing
 * raises Dodge. PlayerDodge then takes the hit point and schedules either the somersault or the
 * final run in `_pending`. Camera side is shared by the duel's triggers through Duel(), while the
 * subscription and the pending call belong to this trigger and must be dropped when the exchange
 * is cut short.
 */
#include "bosses/fighting_trigger.h"

#include <fmt/format.h>

#include "bosses/sensei.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "gameplay/player_controller.h"

namespace Game {

namespace {

constexpr float kSaltoDelay = 1.0f;
constexpr float kRunOnDelay = 2.0f;
constexpr float kCameraShift = 5.0f;

const DuelRules kSenseiDuel{
    .trigger = "FightingTrigger",
    .boss = "Sensei",
    .bossField = "_sensei",
    .attackDelay = 1.5f,
    .windowDelay = 0,
    .windowTimeScale = 0.3f,
    .verticalSwipes = false,
    .stages = {{.attack = BossAttack::Dash, .asked = AskedChoice::Any, .turn = ContactTurn::AfterTheFirst}},
};

}  // namespace

FightingTrigger::FightingTrigger() : DuelTrigger(kSenseiDuel, _nextWayPoint) {}

void FightingTrigger::Describe(engine::FieldTable<FightingTrigger>& t) {
    t.Inherit<DuelTrigger>()
        .Field("_sensei", &FightingTrigger::_sensei)
        .Field("_nextWayPoint", &FightingTrigger::_nextWayPoint)
        .Field("_wayPointsForSensei", &FightingTrigger::_wayPointsForSensei)
        .Field("_isTopPoint", &FightingTrigger::_isTopPoint)
        .Field("_leftDownPoint", &FightingTrigger::_leftDownPoint);
}

DuelBoss* FightingTrigger::Boss() const {
    return _sensei.Get();
}

std::vector<std::string> FightingTrigger::FieldProblems() const {
    std::vector<std::string> problems;
    // Each exchange offers exactly two choices, and a choice indexes all three lists, so a length
    // other than 2 in one of them is reported.
    if (_nextWayPoint.size() != 2 || _arrows.size() != 2 || _directions.size() != 2)
        problems.push_back(
            fmt::format("a Sensei trigger needs 2 entries in _nextWayPoint, _arrows and "
                        "_directions (it has {}, {} and {})",
                        _nextWayPoint.size(), _arrows.size(), _directions.size()));
    if (_wayPointsForSensei.empty() || _wayPointsForSensei.size() > 2)
        problems.push_back(fmt::format("_wayPointsForSensei has {} points; a Sensei trigger has 1 or 2",
                                       _wayPointsForSensei.size()));
    return problems;
}

// Subscribes for this exchange only. PlayerDodge removes the subscription after the landing, and
// Restarted or Destroyed does so if the landing never comes.
void FightingTrigger::Contact(const DuelStage&) {
    _sensei->Dodge.Subscribe(this, &FightingTrigger::PlayerDodge);
    PlayerController* player = _playerController.Get();
    PlayerResetTrigger(player, "Attack");
    PlayerInteger(player, "Attack_type", kDuelAttackType);
}

void FightingTrigger::ShiftCameraAtContact() {
    // The side shifts take precedence: when one applies, the top-point rule below is not tried.
    if (ShiftCameraAtSide(_isLeftPoint, _isRightPoint, Duel().cameraIsRight)) return;
    if (_isTopPoint && Duel().cameraIsRight && _sensei && _leftDownPoint &&
        SamePoint(_sensei->CurrentPoint(), _leftDownPoint->transform().Position())) {
        ShiftCamera(-kCameraShift);
        // Recording the new side keeps the next top-point contact from shifting the camera a
        // further 5 to the left.
        Duel().cameraIsRight = false;
    }
}

void FightingTrigger::Attack(const DuelStage&) {
    const glm::vec3 player = _playerController ? _playerController->transform().Position() : glm::vec3(0);
    std::optional<glm::vec3> target;
    // With a single point there is nothing to choose, so the player's position does not matter.
    if (_wayPointsForSensei.size() < 2) {
        if (!_wayPointsForSensei.empty()) target = PointOf(_wayPointsForSensei[0]);
    } else {
        const std::optional<glm::vec3> a = PointOf(_wayPointsForSensei[0]);
        const std::optional<glm::vec3> b = PointOf(_wayPointsForSensei[1]);
        // The target is the point opposite the player: with points A and B, a player at A draws
        // the Sensei to B, and one at B draws it to A. Both points must resolve, or no target is
        // set.
        if (a && SamePoint(player, *a) && b) {
            target = b;
        } else if (b && SamePoint(player, *b) && a) {
            target = a;
        } else {
            engine::LogInfo("wrong");
        }
    }
    // Without a target Fight is not called, so no landing follows and neither Dodge nor the
    // killing blow comes from this attack.
    if (target) _sensei->Fight(*target);
}

// Decides whether BeforeSalto must turn the player. Facing right, LeftDownDir sets the flag and
// RightDownDir clears it; facing left it is the reverse. Other keeps the earlier answer, and the
// remaining directions clear it.
void FightingTrigger::Classified(Direction lineDir) {
    const bool facesRight = _playerController && _playerController->IsRightDirection();
    switch (lineDir) {
        case Direction::LeftDownDir:
            _needToChangeDirAfterFight = facesRight;
            break;
        case Direction::RightDownDir:
            _needToChangeDirAfterFight = !facesRight;
            break;
        case Direction::Other:
            break;
        default:
            _needToChangeDirAfterFight = false;
            break;
    }
}

void FightingTrigger::BeforeSalto() {
    if (_needToChangeDirAfterFight) TurnPlayer(_playerController.Get());
}

// Runs inside the Sensei's Dodge.Raise, so the event has to tolerate a handler that unsubscribes
// during the call.
void FightingTrigger::PlayerDodge() {
    PlayerController* player = _playerController.Get();
    PlayerTrails(player, true);
    _sensei->SetHealth(_sensei->Health() - 1);
    // The cast keeps the fraction: 2 points left of 4 fills the bar to 0.5, where whole-number
    // division would give 0.
    ChangeBossBar(static_cast<float>(_sensei->Health()) / _sensei->MaxHealth());
    if (_tempArrow) SetArrow(_tempArrow, false, _redArrowSprite);
    PlayerInteger(player, "Attack_type", kDuelAttackType);
    PlayerTrigger(player, "Attack");
    // Read after the point is taken, so a Sensei that landed with 1 hit point counts as beaten
    // here.
    const bool beaten = _sensei->Health() <= 0;
    if (beaten) BossFell(world(), kSenseiDuel.boss);
    // Kept in `_pending` so that Restarted can cancel it. The lambda captures `this` and the
    // outcome as it stands now, not as it would be after the delay.
    _pending = world()
                   .tweens()
                   .DelayedCall(beaten ? kRunOnDelay : kSaltoDelay,
                                [this, beaten] { beaten ? KillingSensei() : Salto(); })
                   .SetLifeWatch(Watch());
    // Left subscribed, this trigger would also answer landings that belong to later exchanges and
    // take a second hit point for each.
    _sensei->Dodge.Unsubscribe(this, &FightingTrigger::PlayerDodge);
}

void FightingTrigger::KillingSensei() {
    PlayerController* player = _playerController.Get();
    PlayerResetTrigger(player, "Attack");
    RunOnAfterBossFell(player);
    // Moves the camera back by the same 5 that a left shift took, and only if it is still on the
    // left.
    if (!Duel().cameraIsRight) ShiftCamera(kCameraShift);
}

void FightingTrigger::Restarted() {
    // The delayed somersault or run would otherwise act on the new attempt.
    _pending.Kill();
    // A restart before the landing would leave the subscription from Contact in place, and the
    // next Contact would add another.
    if (_sensei) _sensei->Dodge.Unsubscribe(this, &FightingTrigger::PlayerDodge);
}

void FightingTrigger::Destroyed() {
    // The Sensei can outlive this trigger, and its event must not call a destroyed object.
    if (_sensei) _sensei->Dodge.Unsubscribe(this, &FightingTrigger::PlayerDodge);
}

}  // namespace Game

/*
 * Holds the behaviour bosses share in a duel: animator triggers, blood, facing and the two ways a
 * boss kills the player. Attack steps a boss does not override end in an error log. Both kills
 * first close the open exchange as unanswered, then bar the somersault and start the player's
 * death.
 */
#include "bosses/duel_boss.h"

#include "bosses/duel_rules.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "gameplay/player_controller.h"

namespace Game {

namespace {

constexpr float kCloseKillEnd = 2.0f;

}  // namespace

// BossParts holds references into the derived boss, whose fields are not constructed yet at this
// point, so the constructor may bind them but must not read them.
DuelBoss::DuelBoss(std::string name, BossParts parts, bool canHit)
    : _canHit(canHit), _name(std::move(name)), _parts(parts) {}

DuelState& DuelBoss::Duel() {
    return DuelStateOf(world(), _name);
}

void DuelBoss::Trigger(const char* name) {
    if (engine::Animator* animator = Animator()) animator->SetTrigger(name);
}

void DuelBoss::ResetTrigger(const char* name) {
    if (engine::Animator* animator = Animator()) animator->ResetTrigger(name);
}

void DuelBoss::ShowBlood(bool shown) {
    if (_parts.blood) _parts.blood->SetActive(shown);
}

void DuelBoss::FixedUpdate() {
    _facing.Apply(_isRightDirection, _parts.model.Get());
}

void DuelBoss::Throw(int stage) {
    engine::LogError("{} on \"{}\" has nothing to throw in stage {}", _name, ObjectName(), stage);
}

void DuelBoss::CloseAttack(Direction) {
    engine::LogError("{} on \"{}\" has no close attack", _name, ObjectName());
}

void DuelBoss::MoveOn(const engine::Ref<engine::Object>&, int stage, Direction) {
    engine::LogError("{} on \"{}\" cannot move on in stage {}", _name, ObjectName(), stage);
}

// Needs KeepMaxHealth to have run, since _maxHealth is 0 until then.
void DuelBoss::RestoreHealthAndFacing() {
    _parts.health = _maxHealth;
    _isRightDirection = false;
}

engine::Routine DuelBoss::CloseAttackLanded() {
    ExchangeUnanswered(world(), Health());
    Duel().canJump = false;
    PlayerTrigger(GamePlayer(), "DeathFromSensei");
    PlayPlayerSound(MainCharacterAudioSource::DeathFromBoss);
    Trigger("Idle");
    // The coroutine is suspended here; the camera flag is read only afterwards, so a shift made
    // during the wait counts.
    co_await engine::WaitSeconds{kCloseKillEnd};
    if (!Duel().cameraIsRight) ShiftCamera(5);
    LoseRun();
    Trigger("Idle");
}

void DuelBoss::ThrownWeaponHit(PlayerController* player) {
    ExchangeUnanswered(world(), Health());
    Duel().canJump = false;
    PlayerTrigger(player, "DeathFromSensei");
    PlayPlayerSound(MainCharacterAudioSource::DeathFromShuriken);
}

}  // namespace Game

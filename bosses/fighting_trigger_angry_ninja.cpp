/*
 * Describes the angry-ninja duel as a three-stage table and answers the shared DuelTrigger's
 * questions about it. Destinations are judged through a parallel list of ninja points, compared
 * with the ninja point the duel currently holds. Classified and Contact cooperate through
 * Duel().isUpOrDown, which outlives a single trigger: swipes set it, and the next strike uses it
 * up.
 */
#include "bosses/fighting_trigger_angry_ninja.h"

#include <fmt/format.h>

#include "bosses/angry_ninja.h"
#include "engine/log/log.h"

namespace Game {

namespace {

const DuelRules kAngryNinjaDuel{
    .trigger = "FightingTriggerAngryNinja",
    .boss = "AngryNinja",
    .bossField = "_angryNinja",
    .attackDelay = 1.3f,
    .windowDelay = 0.4f,
    .windowTimeScale = 0.4f,
    .verticalSwipes = true,
    .stages =
        {
            {.attack = BossAttack::Throw, .asked = AskedChoice::AwayFromBoss, .bossMovesOn = true},
            {.attack = BossAttack::Throw, .asked = AskedChoice::BesideBoss},
            {.attack = BossAttack::Strike, .asked = AskedChoice::Any},
        },
};

}  // namespace

FightingTriggerAngryNinja::FightingTriggerAngryNinja() : DuelTrigger(kAngryNinjaDuel, _nextWayPoint) {}

void FightingTriggerAngryNinja::Describe(engine::FieldTable<FightingTriggerAngryNinja>& t) {
    t.Inherit<DuelTrigger>()
        .Field("_angryNinja", &FightingTriggerAngryNinja::_angryNinja)
        .Field("_nextWayPoint", &FightingTriggerAngryNinja::_nextWayPoint)
        .Field("_nextPointsForAngryNinja", &FightingTriggerAngryNinja::_nextPointsForAngryNinja)
        .Field("_triggerPosForAngryNinja", &FightingTriggerAngryNinja::_triggerPosForAngryNinja);
}

DuelBoss* FightingTriggerAngryNinja::Boss() const {
    return _angryNinja.Get();
}

std::vector<std::string> FightingTriggerAngryNinja::FieldProblems() const {
    // All four lists are indexed by the same choice, so they must agree on exactly 3 entries; one
    // message reports all four lengths.
    if (_nextWayPoint.size() == 3 && _nextPointsForAngryNinja.size() == 3 && _arrows.size() == 3 &&
        _directions.size() == 3)
        return {};
    return {fmt::format(
        "an angry-ninja trigger needs 3 entries in _nextWayPoint, _nextPointsForAngryNinja, "
        "_arrows and _directions (it has {}, {}, {} and {})",
        _nextWayPoint.size(), _nextPointsForAngryNinja.size(), _arrows.size(), _directions.size())};
}

// Compares object identity: two different objects at the same place are different points.
bool FightingTriggerAngryNinja::BesideBoss(size_t choice, const engine::Object* bossPoint) const {
    return choice < _nextPointsForAngryNinja.size() && _nextPointsForAngryNinja[choice].Get() == bossPoint;
}

engine::Object* FightingTriggerAngryNinja::StartBossPoint() const {
    return _angryNinja ? _angryNinja->_currentPosStart.Get() : nullptr;
}

void FightingTriggerAngryNinja::Contact(const DuelStage& stage) {
    _angryNinja->SetCanHit(false);
    // Throw stages stop here and leave isUpOrDown as it is, so the turn waits for the strike.
    if (stage.attack != BossAttack::Strike) return;
    // The flag is tested before it is cleared, giving at most one turn per strike. A vertical
    // swipe in stage 0 and a Right in stage 1 still turn the player once in stage 2.
    if (Duel().isUpOrDown) TurnPlayer(_playerController.Get());
    Duel().isUpOrDown = false;
    _angryNinja->Trigger("Idle");
}

void FightingTriggerAngryNinja::Classified(Direction lineDir) {
    DuelTrigger::Classified(lineDir);
    // Left, Right and Other do not clear the flag; they only leave it unchanged.
    if (lineDir != Direction::Left && lineDir != Direction::Right && lineDir != Direction::Other)
        Duel().isUpOrDown = true;
}

}  // namespace Game

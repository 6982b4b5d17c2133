#include "bosses/fighting_trigger_angry_ninja.h"

#include "bosses/angry_ninja.h"
#include "engine/log/log.h"
#include "engine/object/world.h"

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

void FightingTriggerAngryNinja::Describe(engine::FieldTable<FightingTriggerAngryNinja>& t) {
    t.Inherit<DuelTrigger>()
        .Field("_angryNinja", &FightingTriggerAngryNinja::_angryNinja)
        .Field("_nextWayPoint", &FightingTriggerAngryNinja::_nextWayPoint)
        .Field("_nextPointsForAngryNinja", &FightingTriggerAngryNinja::_nextPointsForAngryNinja)
        .Field("_triggerPosForAngryNinja", &FightingTriggerAngryNinja::_triggerPosForAngryNinja);
}

DuelState& FightingTriggerAngryNinja::State(engine::World& world) {
    return DuelStateOf(world, kAngryNinjaDuel.boss);
}

const DuelRules& FightingTriggerAngryNinja::Rules() const {
    return kAngryNinjaDuel;
}

DuelBoss* FightingTriggerAngryNinja::Boss() const {
    return _angryNinja.Get();
}

void FightingTriggerAngryNinja::CheckSetUp() const {
    if (_nextWayPoint.size() != 3 || _nextPointsForAngryNinja.size() != 3 || _arrows.size() != 3 ||
        _directions.size() != 3) {
        engine::LogError("{}: needs 3 way points, ninja points, arrows and directions", Owner());
    }
}

bool FightingTriggerAngryNinja::BesideBoss(size_t choice) const {
    return choice < _nextPointsForAngryNinja.size() &&
           _nextPointsForAngryNinja[choice].Get() == State(world()).currentBossPoint.Get();
}

void FightingTriggerAngryNinja::Started() {
    // The ninja's start point, read from its set-up: the ninja may start after this trigger.
    Duel().currentBossPoint = _angryNinja->_currentPosStart;
}

void FightingTriggerAngryNinja::Contact(const DuelStage& stage) {
    _angryNinja->SetCanHit(false);
    if (stage.attack != BossAttack::Strike) return;
    if (Duel().isUpOrDown) TurnPlayer(_playerController.Get());
    Duel().isUpOrDown = false;
    _angryNinja->Trigger("Idle");
}

void FightingTriggerAngryNinja::Classified(Direction lineDir) {
    DuelTrigger::Classified(lineDir);
    if (lineDir != Direction::Left && lineDir != Direction::Right && lineDir != Direction::Other)
        Duel().isUpOrDown = true;
}

void FightingTriggerAngryNinja::AfterSalto(const DuelStage& stage) {
    Duel().currentBossPoint = _triggerPosForAngryNinja;
    if (stage.bossMovesOn && _angryNinja)
        _angryNinja->MoveOn(_triggerPosForAngryNinja, Duel().battleStage, _currentDir);
}

void FightingTriggerAngryNinja::Restarted() {
    if (_angryNinja) Duel().currentBossPoint = _angryNinja->_currentPosStart;
}

}  // namespace Game

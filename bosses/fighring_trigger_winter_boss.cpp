#include "bosses/fighring_trigger_winter_boss.h"

#include <algorithm>

#include "bosses/winter_boss.h"
#include "engine/log/log.h"

namespace Game {

namespace {

const DuelRules kWinterBossDuel{
    .trigger = "FighringTriggerWinterBoss",
    .boss = "WinterBoss",
    .bossField = "_winterBoss",
    .attackDelay = 1.3f,
    .windowDelay = 0.4f,
    .windowTimeScale = 0.4f,
    .verticalSwipes = true,
    .stages =
        {
            {.attack = BossAttack::Throw, .asked = AskedChoice::AwayFromBoss},
            {.attack = BossAttack::Throw, .asked = AskedChoice::AwayFromBoss},
            {.attack = BossAttack::Throw, .asked = AskedChoice::BesideBoss},
            {.attack = BossAttack::Strike, .asked = AskedChoice::Any, .turn = ContactTurn::Never},
        },
};

}  // namespace

FighringTriggerWinterBoss::FighringTriggerWinterBoss()
    : DuelTrigger(kWinterBossDuel, _nextPointsForMainCharacter) {}

void FighringTriggerWinterBoss::Describe(engine::FieldTable<FighringTriggerWinterBoss>& t) {
    t.Inherit<DuelTrigger>()
        .Field("_winterBoss", &FighringTriggerWinterBoss::_winterBoss)
        .Field("_nextPointsForMainCharacter", &FighringTriggerWinterBoss::_nextPointsForMainCharacter)
        .Field("_middlePoses", &FighringTriggerWinterBoss::_middlePoses);
}

DuelBoss* FighringTriggerWinterBoss::Boss() const {
    return _winterBoss.Get();
}

void FighringTriggerWinterBoss::CheckSetUp() const {
    if (_nextPointsForMainCharacter.empty() || _arrows.size() != _nextPointsForMainCharacter.size() ||
        _directions.size() != _nextPointsForMainCharacter.size() || _middlePoses.size() != 2) {
        engine::LogError("{}: needs as many arrows and directions as way points, and 2 middle points",
                         Owner());
    }
}

bool FighringTriggerWinterBoss::BesideBoss(size_t choice, const engine::Object*) const {
    const engine::Object* point = _nextPointsForMainCharacter[choice].Get();
    return std::any_of(_middlePoses.begin(), _middlePoses.end(),
                       [&](const engine::Ref<engine::Object>& m) { return m && m.Get() == point; });
}

void FighringTriggerWinterBoss::Contact(const DuelStage&) {
    PlayerResetTrigger(_playerController.Get(), "Salto");
}

}  // namespace Game

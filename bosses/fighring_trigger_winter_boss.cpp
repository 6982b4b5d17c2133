/*
 * Describes the winter-boss duel as data and supplies the parts the shared DuelTrigger asks of it.
 * The rules table gives the timing and the attack for each stage, and the constructor hands it to
 * the base with the list of destinations. The overrides then answer the base's questions: which
 * boss is fought, whether the set-up is usable, and which destinations count as beside the boss.
 */
#include "bosses/fighring_trigger_winter_boss.h"

#include <algorithm>

#include <fmt/format.h>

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

// The base is constructed before the member list it is given, so its constructor must not read the
// list's entries.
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

std::vector<std::string> FighringTriggerWinterBoss::FieldProblems() const {
    std::vector<std::string> problems;
    const size_t n = _nextPointsForMainCharacter.size();
    // The three lists are parallel, indexed by the same choice: 3 destinations with 2 arrows would
    // leave choice 2 without an arrow.
    if (n == 0 || _arrows.size() != n || _directions.size() != n)
        problems.push_back(
            fmt::format("a winter-boss trigger needs as many _arrows and _directions as "
                        "_nextPointsForMainCharacter, at least 1 (it has {}, {} and {})",
                        _arrows.size(), _directions.size(), n));
    if (_middlePoses.size() != 2)
        problems.push_back(fmt::format("_middlePoses has {} points; it needs 2", _middlePoses.size()));
    return problems;
}

// Compares object identity, not position, and ignores the boss point. `choice` is not
// range-checked, so it must be below the destination count.
bool FighringTriggerWinterBoss::BesideBoss(size_t choice, const engine::Object*) const {
    const engine::Object* point = _nextPointsForMainCharacter[choice].Get();
    // The test of `m` keeps an unset middle point from matching an unset destination.
    return std::any_of(_middlePoses.begin(), _middlePoses.end(),
                       [&](const engine::Ref<engine::Object>& m) { return m && m.Get() == point; });
}

void FighringTriggerWinterBoss::Contact(const DuelStage&) {
    PlayerResetTrigger(_playerController.Get(), "Salto");
}

}  // namespace Game

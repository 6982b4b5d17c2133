#pragma once
// FightingTriggerAngryNinja: one point of the angry-ninja duel where the player stands for an
// exchange.
//
// The battle stage runs 0, 1, 2, 0, ... over the exchanges. In stages 0 and 1 the ninja throws
// a sai 1.3 s of scaled time after the contact; in stage 2 the player strikes the ninja as it
// lands (one hit point) and the ninja answers with a close strike. The swipe window opens 1.7 s
// after the contact at time scale 0.4; a right swipe sends the player to the next trigger at
// once and leaves the attack harmless (in stage 0 the ninja jumps on to
// `_triggerPosForAngryNinja` 0.4 s later), a wrong one leaves it deadly. Swipes are read with
// all nine rules. At a strike the player first turns when a swipe since the last strike was a
// diagonal or vertical one.
//
// The destination of an exchange is drawn among the entries of `_nextWayPoint` that suit the
// stage, judged by the ninja point that belongs to each (`_nextPointsForAngryNinja`) and the
// shared current ninja point: in stage 0 those whose point is not the current one, in stage 1
// those whose point is, in stage 2 any. `_nextWayPoint`, `_nextPointsForAngryNinja`, `_arrows`
// and `_directions` have 3 entries each.

#include <vector>

#include "bosses/duel_trigger.h"

namespace Game {

class AngryNinja;

class FightingTriggerAngryNinja : public DuelTrigger {
public:
    FightingTriggerAngryNinja();
    static void Describe(engine::FieldTable<FightingTriggerAngryNinja>& t);

    engine::Ref<AngryNinja> _angryNinja;
    std::vector<engine::Ref<engine::Object>> _nextWayPoint;
    std::vector<engine::Ref<engine::Object>> _nextPointsForAngryNinja;
    engine::Ref<engine::Object> _triggerPosForAngryNinja;

    /// The choice's ninja point is the current one.
    bool BesideBoss(size_t choice, const engine::Object* bossPoint) const override;
    /// The ninja's start point, read from its set-up (the ninja may start after this trigger),
    /// and this trigger's point for the ninja.
    engine::Object* StartBossPoint() const override;
    engine::Object* BossPointAfterSalto() const override { return _triggerPosForAngryNinja.Get(); }

protected:
    DuelBoss* Boss() const override;
    std::vector<std::string> FieldProblems() const override;
    void Contact(const DuelStage& stage) override;
    void Classified(Direction lineDir) override;
};

}  // namespace Game

#pragma once
// FightingTrigger: one point of the Sensei duel where the player stands for an exchange.
//
// The duel has one stage, a dash: 1.5 s of scaled time after the contact the Sensei attacks
// toward the point the player does not stand on (or the trigger's only point) and the swipe
// window opens at time scale 0.3. A right swipe leaves the Sensei harmless (the arrow turns
// green), a wrong one or none lets it kill the player when it arrives. When a harmless Sensei
// arrives the trigger takes its hit point, and 1 s later the player somersaults to the next
// trigger (on the last hit point, 2 s later the player runs on to the finish). Swipes are read
// without the vertical rules; the player turns at every contact after the first, and before
// the somersault after a down-diagonal swipe drawn against its facing. Besides the side shifts
// of every duel, the camera shifts left at a top point while the Sensei stands at its
// left-down point.
//
// Set-up (every list indexed by the exchange's choice): _sensei; _nextWayPoint (2), each lying
// exactly on a Sensei point of the trigger it lands in; _wayPointsForSensei (1 for a trigger
// reached by running, else 2: the Sensei attacks toward the one the player does not stand on);
// the shared _arrows (2) and _directions (2), _isRightPoint, _isLeftPoint; _isTopPoint,
// _leftDownPoint.

#include <vector>

#include "bosses/duel_trigger.h"
#include "engine/tween/tween.h"

namespace Game {

class Sensei;

class FightingTrigger : public DuelTrigger {
public:
    FightingTrigger();
    static void Describe(engine::FieldTable<FightingTrigger>& t);

    /// The Sensei arrived harmless: its hit point, the bar, the player's blow, then the
    /// somersault (1 s) or, on the last hit point, the run to the finish (2 s).
    void PlayerDodge();
    /// The Sensei is beaten: the player runs on to the finish and the kill is counted.
    void KillingSensei();

    engine::Ref<Sensei> _sensei;
    std::vector<engine::Ref<engine::Object>> _nextWayPoint;
    std::vector<engine::Ref<engine::Object>> _wayPointsForSensei;
    bool _isTopPoint = false;
    engine::Ref<engine::Object> _leftDownPoint;

protected:
    DuelBoss* Boss() const override;
    std::vector<std::string> FieldProblems() const override;
    const std::vector<engine::Ref<engine::Object>>* BossWayPoints() const override {
        return &_wayPointsForSensei;
    }
    void Contact(const DuelStage& stage) override;
    void ShiftCameraAtContact() override;
    /// The dash toward the Sensei's target ("wrong" is logged and it stays when the player
    /// stands at neither of two points).
    void Attack(const DuelStage& stage) override;
    void Classified(Direction lineDir) override;
    void BeforeSalto() override;
    void Restarted() override;
    void Destroyed() override;

private:
    bool _needToChangeDirAfterFight = false;
    /// The delayed somersault or run: a restart ends it.
    engine::Tween _pending;
};

}  // namespace Game

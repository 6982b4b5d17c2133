#pragma once
// FighringTriggerWinterBoss: one point of the winter-boss duel where the player stands for an
// exchange.
//
// The battle stage runs 0, 1, 2, 3, 0, ... In stages 0 to 2 the boss throws a shuriken 1.3 s
// of scaled time after the contact; in stage 3 the player strikes it as it lands (one hit
// point) and the boss answers with its sword, and the player does not turn at that contact.
// The window opens 1.7 s after the contact at time scale 0.4; a right swipe somersaults the
// player on and leaves the attack harmless, a wrong one leaves it deadly. Swipes are read with
// all nine rules.
//
// The destination is drawn among the entries of `_nextPointsForMainCharacter` that suit the
// stage: in stages 0 and 1 those that are neither of the two `_middlePoses` (the points beside
// the boss), in stage 2 those that are one of them, in stage 3 any. `_arrows` and `_directions`
// are as long as `_nextPointsForMainCharacter`.

#include <vector>

#include "bosses/duel_trigger.h"

namespace Game {

class WinterBoss;

class FighringTriggerWinterBoss : public DuelTrigger {
public:
    FighringTriggerWinterBoss();
    static void Describe(engine::FieldTable<FighringTriggerWinterBoss>& t);

    engine::Ref<WinterBoss> _winterBoss;
    std::vector<engine::Ref<engine::Object>> _nextPointsForMainCharacter;
    std::vector<engine::Ref<engine::Object>> _middlePoses;

    /// The choice's destination is one of the middle points.
    bool BesideBoss(size_t choice, const engine::Object*) const override;

protected:
    DuelBoss* Boss() const override;
    std::vector<std::string> FieldProblems() const override;
    void Contact(const DuelStage& stage) override;
};

}  // namespace Game

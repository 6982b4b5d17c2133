/*
 * Makes the boss and duel components known to the engine under the names that scenes and templates
 * use, and collects the arrows of a world's duel triggers. Registration has to run before anything
 * looks one of these types up by name.
 */
#include "bosses/boss_components.h"

#include "bosses/angry_ninja.h"
#include "bosses/boss_slider.h"
#include "bosses/duel_support.h"
#include "bosses/duel_trigger.h"
#include "bosses/fighring_trigger_winter_boss.h"
#include "bosses/fighting_trigger.h"
#include "bosses/fighting_trigger_angry_ninja.h"
#include "bosses/sensei.h"
#include "bosses/winter_boss.h"
#include "engine/assets/fields.h"
#include "engine/object/world.h"

namespace Game {

// Walks the duel triggers found in the world and skips arrow slots that are unset. The pointers
// are borrowed, so use the list before arrows can be destroyed; an arrow shared by two triggers is
// listed twice.
std::vector<engine::Object*> DuelArrows(engine::World& world) {
    std::vector<engine::Object*> arrows;
    for (DuelTrigger* trigger : world.FindComponents<DuelTrigger>()) {
        for (const auto& arrow : trigger->_arrows) {
            if (arrow) arrows.push_back(arrow.Get());
        }
    }
    return arrows;
}

void RegisterBossComponents() {
    engine::RegisterComponent<Boss_Slider>("Boss_Slider");
    engine::RegisterComponent<FightingTrigger>("FightingTrigger");
    engine::RegisterComponent<Sensei>("Sensei");
    engine::RegisterComponent<FightingTriggerAngryNinja>("FightingTriggerAngryNinja");
    engine::RegisterComponent<AngryNinja>("AngryNinja");
    engine::RegisterComponent<SaiForAngryNinja>("SaiForAngryNinja");
    engine::RegisterComponent<FighringTriggerWinterBoss>("FighringTriggerWinterBoss");
    engine::RegisterComponent<WinterBoss>("WinterBoss");
    engine::RegisterComponent<WinterBossShuriken>("WinterBossShuriken");
}

}  // namespace Game

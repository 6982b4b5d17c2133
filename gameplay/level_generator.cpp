/*
 * Builds a level by instantiating the three templates a LevelData names, one after another. The
 * copies are not kept here, so a second call adds a second set beside the first.
 */
#include "gameplay/level_generator.h"

#include <utility>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/log/log.h"

void LevelData::Describe(engine::FieldTable<LevelData>& t) {
    t.Field("GameField", &LevelData::GameField)
        .Field("BattleFields", &LevelData::BattleFields)
        .Field("CheckPoints", &LevelData::CheckPoints);
}

namespace Game {

void LevelGenerator::GenerateLevel(const LevelData& levelData) {
    // The order of this table is the build order. It holds pointers into levelData, which are used
    // only during this call.
    const std::pair<const char*, const engine::Ref<engine::Object>*> parts[] = {
        {"BattleFields", &levelData.BattleFields},
        {"CheckPoints", &levelData.CheckPoints},
        {"GameField", &levelData.GameField},
    };
    for (const auto& [name, part] : parts) {
        if (const engine::Object* original = part->Get()) {
            engine::Instantiate(*original);
        } else {
            engine::LogError("LevelGenerator: {} of level data '{}' is not set", name,
                             levelData.ObjectName());
        }
    }
}

}  // namespace Game

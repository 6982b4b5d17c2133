#pragma once
// LevelData and LevelGenerator: a level described as three templates, built in one call.
//
// The level flow instantiates whole level templates (GameController::_levelList) and does not
// use these; they serve for levels assembled from parts.

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

/// A stored level description: the templates of its playing field, its battle fields (the
/// slow-motion zones with their enemies) and its checkpoints. Placed on a data object of a
/// template, with each field naming a template ({"asset": "<resource path>"}).
class LevelData : public engine::Component {
public:
    static void Describe(engine::FieldTable<LevelData>& t);

    engine::Ref<engine::Object> GameField;
    engine::Ref<engine::Object> BattleFields;
    engine::Ref<engine::Object> CheckPoints;
};

namespace Game {

class LevelGenerator : public engine::Component {
public:
    static void Describe(engine::FieldTable<LevelGenerator>&) {}

    /// Instantiates `levelData`'s BattleFields, then CheckPoints, then GameField, each at its
    /// template's own placement. A template that is not set is logged and skipped.
    void GenerateLevel(const LevelData& levelData);
};

}  // namespace Game

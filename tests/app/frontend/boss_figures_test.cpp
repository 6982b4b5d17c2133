// The bosses' figures: the mesh id each boss template gives its renderer picks that boss's look,
// which adds the boss's own pieces to the figure.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/frontend/boss_figures.h"
#include "app/frontend/figure.h"

namespace {

/// The mesh id of the skinned mesh renderer in the template `prefab` (assets/Prefabs/...).
std::string MeshIdOf(const std::string& prefab) {
    std::ifstream in(std::string(VELKARO_ASSET_DIR) + "/Prefabs/" + prefab + ".json");
    const nlohmann::json root = nlohmann::json::parse(in);
    for (const nlohmann::json& child : root.value("children", nlohmann::json::array())) {
        for (const nlohmann::json& c : child.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "SkinnedMeshRenderer") return c.value("mesh", "");
        }
    }
    return "";
}

TEST(BossFigures, EachBossTemplateIsDrawnInItsOwnLook) {
    const std::pair<const char*, app::FigureStyle> cases[] = {
        {"Sensei", app::FigureStyle::BossSensei},
        {"AngryNinja", app::FigureStyle::BossAngryNinja},
        {"WinterBoss", app::FigureStyle::BossWinter}};
    for (const auto& [prefab, style] : cases) {
        SCOPED_TRACE(prefab);
        const std::string id = MeshIdOf(prefab);
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(app::FigureStyleFor(id), style);
        std::vector<engine::MeshInstance> pieces;
        app::AppendFigure(glm::mat4(1), engine::Pose(), {}, pieces, style);
        EXPECT_GT(static_cast<int>(pieces.size()), app::FigurePieceCount()) << "the boss adds its own pieces";
        EXPECT_EQ(pieces.front().mesh, engine::PrimitiveMesh::Sphere) << "the head stays the first piece";
    }
    EXPECT_FALSE(app::IsBossStyle(app::FigureStyleFor("enemy_default")));
}

}  // namespace

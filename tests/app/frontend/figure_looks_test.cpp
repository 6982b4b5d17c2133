// The figures' looks: the mesh id each boss template gives its renderer picks that boss's look,
// which adds the boss's own pieces to the figure; the table file's rows and their errors.

#include "app/frontend/figure_looks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/frontend/figure.h"
#include "engine/assets/resources.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace app {
namespace {

using Json = nlohmann::json;

/// The mesh id of the skinned mesh renderer in the template `prefab` (assets/Prefabs/...).
std::string MeshIdOf(const std::string& prefab) {
    std::ifstream in(std::string(VELKARO_ASSET_DIR) + "/Prefabs/" + prefab + ".json");
    // A template that cannot be opened makes the parse throw, which fails the test rather than
    // yielding an empty id.
    const Json root = Json::parse(in);
    // Looks at the components of the root's direct children, not at the root's own or at deeper
    // levels. The first skinned renderer found decides, and the result is empty if it has no mesh
    // id.
    for (const Json& child : root.value("children", Json::array())) {
        for (const Json& c : child.value("components", Json::array())) {
            if (c.value("type", "") == "SkinnedMeshRenderer") return c.value("mesh", "");
        }
    }
    return "";
}

TEST(FigureLooks, EachBossTemplateIsDrawnInItsOwnLook) {
    // Set up before the load, so that complaints about the shipped table are captured.
    test_support::LogCapture log;
    const FigureLookTable table =
        FigureLookTable::Load(engine::Resources::FileOf("Data/FigureLooks", "json"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
    const std::pair<const char*, const char*> cases[] = {
        {"Sensei", "BossSensei"}, {"AngryNinja", "BossAngryNinja"}, {"WinterBoss", "BossWinter"}};
    for (const auto& [prefab, name] : cases) {
        SCOPED_TRACE(prefab);
        const std::string id = MeshIdOf(prefab);
        // Stops the test here, since looking up an empty id would say nothing about the boss's
        // row.
        ASSERT_FALSE(id.empty());
        const FigureLook& look = table.Find(id);
        EXPECT_EQ(look.name, name);
        std::vector<engine::MeshInstance> pieces;
        AppendFigure(glm::mat4(1), engine::Pose(), {}, pieces, look);
        // Strictly more than the plain figure's count: a look that matched by name but lost its
        // own pieces would fail here.
        EXPECT_GT(static_cast<int>(pieces.size()), FigurePieceCount()) << "the boss adds its own pieces";
        EXPECT_EQ(pieces.front().mesh, engine::PrimitiveMesh::Sphere) << "the head stays the first piece";
    }
    // Guards against a row whose words are so loose that an ordinary enemy picks up a boss's
    // pieces.
    EXPECT_TRUE(table.Find("enemy_default").pieces.empty());
}

// Each bad row comes before a looser row that would also match "boss_x".
TEST(FigureLookTable, ABadRowIsReportedAndDrawnAsThePlainNinja) {
    // The rows are raw JSON text, pasted into a complete table by the loop below. Each has a
    // single mistake, so the expected problem can't be hidden by another one.
    const struct {
        const char* row;
        const char* problem;
        const char* looseRowName;  // the look "boss_x" then takes
    } cases[] = {
        {R"({"words": "boss_x", "name": "X", "body": "robot"})", R"(unknown body "robot")", "Ninja"},
        {R"({"words": "boss_x", "body": "enemy"})", R"(no "name")", "Ninja"},
        {R"({"words": "boss_x", "name": "X", "hat": 1})", R"(unknown key "hat")", "Ninja"},
        {R"({"words": "boss_x", "name": "X", "pieces": [{"joint": "hed", "mesh": "cube", "at": [0, 0, 0],
             "size": [1, 1, 1], "color": "red"}]})",
         R"(piece 1: unknown joint "hed")", "Ninja"},
        {R"({"words": "boss_x", "name": "X", "pieces": [{"joint": "head", "mesh": "cone", "at": [0, 0, 0],
             "size": [1, 1, 1], "color": "red"}]})",
         R"(unknown mesh "cone")", "Ninja"},
        {R"({"words": "boss_x", "name": "X", "pieces": [{"joint": "head", "mesh": "cube", "at": [0, 0],
             "size": [1, 1, 1], "color": "red"}]})",
         "at [0,0] is not [x, y, z]", "Ninja"},
        {R"({"words": "boss_x", "name": "X", "pieces": [{"joint": "head", "mesh": "cube", "at": [0, 0, 0],
             "size": [1, 1, 1], "color": "blue"}]})",
         R"(unknown color "blue")", "Ninja"},
        {R"({"words": "boss_x", "name": "X", "pieces": [{"joint": "head", "mesh": "cube", "color": "red"}]})",
         R"(no "at")", "Ninja"},
        // Without readable words the row claims nothing and the looser row draws the figure.
        {R"({"words": "Boss_X", "name": "X"})", "words must be lower case", "Boss"},
        {R"({"name": "X"})", R"(no "words")", "Boss"},
        {R"({"words": " ", "name": "X"})", R"(no "words")", "Boss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        std::vector<std::string> errors;
        // The row under test becomes figure 1 and a valid "boss" row becomes figure 2. Red is the
        // one colour defined, which is why "blue" counts as unknown while the other pieces can use
        // "red".
        const FigureLookTable table = FigureLookTable::FromJson(
            Json::parse(std::string(R"({"colors": {"red": [1, 0, 0]}, "figures": [)") + c.row +
                        R"(, {"words": "boss", "name": "Boss", "body": "hostage"}]})"),
            errors);
        // Exactly one error shows that the mistake is reported once and that the valid second row
        // adds none. It is an ASSERT because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 tests for a prefix; figures are numbered from 1 in the messages.
        EXPECT_EQ(errors[0].rfind("figure 1 (", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        // The row with the unknown key "hat" still claims "boss_x", giving "Ninja"; the row whose
        // words are a single space claims nothing, so the lookup falls through to "Boss".
        EXPECT_EQ(table.Find("boss_x").name, c.looseRowName);
        // "boss_y" contains "boss" but not "boss_x", so it reaches the second row whatever the
        // first one holds.
        EXPECT_EQ(table.Find("boss_y").body, FigureBody::Hostage) << "the rows after a bad one still count";
    }
}

TEST(FigureLookTable, AMissingOrDamagedFileIsLoggedAndEveryFigureIsThePlainNinja) {
    test_support::ScratchDir dir;
    const struct {
        const char* text;  // nullptr: no file
        const char* logged;
    } cases[] = {
        {nullptr, "every figure is drawn as the plain ninja"},
        {R"({"figures": [)", "not valid JSON"},
        {R"({"looks": []})", R"(no "figures" array)"},
        {R"({"colors": {"red": [2, 0, 0]}, "figures": []})", R"(color "red")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        // A new capture for each case, so a message logged by an earlier case cannot satisfy this
        // one's checks.
        test_support::LogCapture log;
        // The cases share one directory. Missing.json is not written by any of them, so the null
        // case really has no file, while the others overwrite FigureLooks.json in turn.
        const std::filesystem::path file = dir.Path() / (c.text ? "FigureLooks.json" : "Missing.json");
        // The temporary stream closes at the end of this statement, which puts the text on disk
        // before Load reads it.
        if (c.text) std::ofstream(file) << c.text;
        const FigureLookTable table = FigureLookTable::Load(file);
        EXPECT_EQ(table.RowCount(), 0u);
        // With no rows the lookup still returns a usable look, the plain ninja, even for a boss's
        // id.
        EXPECT_EQ(table.Find("boss_sensei").name, "Ninja");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.filename().string())) << "names the file";
    }
}

}  // namespace
}  // namespace app

/*
 * Checks how a sprite's name is turned into a look: a shape with quarter turns, a style and
 * perhaps a colour and a label. A table read from JSON holds rows of words, and the first row
 * whose words all occur in the name decides; a name that matches no row gets the default, plain
 * look. Load reads a file and reports problems to the log, so those tests start a log capture
 * before calling it, while FromJson hands its problems back in a list. The later tests ask
 * LookForSprite, which takes no table, and check the corner coordinates that turn a shape.
 */
#include "app/frontend/sprite_looks.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace app {
namespace {

using engine::LogLevel;
using Json = nlohmann::json;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned for loading. The file name is fixed: a second call with the same folder
// replaces the first text.
std::filesystem::path WriteFile(const test_support::ScratchDir& dir, const std::string& text) {
    const std::filesystem::path file = dir.Path() / "SpriteLooks.json";
    std::ofstream(file) << text;
    return file;
}

// The narrower row, "crate lid", stands before "crate". In the other order "crate" would match
// first and the lid row would never be reached.
TEST(SpriteLookTable, LooksComeFromTheTableFile) {
    test_support::ScratchDir dir;
    test_support::LogCapture log;
    const SpriteLookTable table = SpriteLookTable::Load(WriteFile(dir, R"({"looks": [
        {"words": "crate lid", "icon": "Coin", "color": [1, 0, 0.5], "turns": 5},
        {"words": "crate", "shape": "circle", "style": "panel", "label": "NEW"}
    ]})"));
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(table.RowCount(), 2u);
    // Upper case in the name does not matter. The row's 5 quarter turns come back as 1, a full
    // circle of four being dropped, and the style it leaves out is Flat.
    EXPECT_EQ(table.Find("Wooden_Crate_Lid"),
              (SpriteLook{IconShape(Icon::Coin), 1, Style::Flat, glm::vec3(1, 0, 0.5f)}));
    // This name has no "lid", so the first row is passed over. The second gives no colour, which
    // stays unset and does not become some default colour.
    EXPECT_EQ(table.Find("crate"), (SpriteLook{Shape::Circle, 0, Style::Panel, std::nullopt, "NEW"}));
    EXPECT_EQ(table.Find("barrel"), SpriteLook{});
    EXPECT_EQ(table.Find(""), SpriteLook{});
}

TEST(SpriteLookTable, TheShippedTableReadsCleanly) {
    test_support::LogCapture log;
    const SpriteLookTable table =
        SpriteLookTable::Load(engine::Resources::FileOf("Data/SpriteLooks", "json"));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
    // A lower bound, so that rows can be added to the shipped file without touching this test.
    EXPECT_GT(table.RowCount(), 40u);
}

// Each bad row comes before a looser row that would also match "boss_sensei".
TEST(SpriteLookTable, ABadRowIsReportedAndDrawnPlain) {
    const SpriteLook skull{IconShape(Icon::Skull)};
    // Two outcomes are expected. A row with readable words but a bad value still claims its
    // sprites and draws them plain, hence the {} looks; a row whose words can't be read lets
    // "boss" match and give the skull.
    const struct {
        const char* row;
        const char* problem;
        SpriteLook looseRowLook;  // what "boss_sensei" then looks like
    } cases[] = {
        {R"({"words": "boss sensei", "icon": "Sensei"})", R"(unknown icon "Sensei")", {}},
        {R"({"words": "boss sensei", "icon": 5})", "unknown icon 5", {}},
        {R"({"words": "boss sensei", "shape": "star"})", R"(unknown shape "star")", {}},
        {R"({"words": "boss sensei", "icon": "Coin", "shape": "circle"})", R"(both "icon" and "shape")", {}},
        {R"({"words": "boss sensei", "style": "raised"})", R"(unknown style "raised")", {}},
        {R"({"words": "boss sensei", "colour": [1, 0, 0]})", R"(unknown key "colour")", {}},
        {R"({"words": "boss sensei", "color": [1, 2, 0]})", "is not [r, g, b] in 0..1", {}},
        {R"({"words": "boss sensei", "color": [1, 0]})", "is not [r, g, b] in 0..1", {}},
        {R"({"words": "boss sensei", "turns": 1.5})", "is not a whole number", {}},
        {R"({"words": "boss sensei", "label": 7})", "is not text", {}},
        // Without readable words the row claims nothing and the looser row draws the sprite.
        {R"({"words": "Boss Sensei", "icon": "Coin"})", "words must be lower case", skull},
        {R"({"words": " ", "icon": "Coin"})", R"(no "words")", skull},
        {R"({"icon": "Coin"})", R"(no "words")", skull},
        {R"("boss sensei")", "not an object", skull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        std::vector<std::string> errors;
        const SpriteLookTable table = SpriteLookTable::FromJson(
            Json::parse(std::string(R"({"looks": [)") + c.row + R"(, {"words": "boss", "icon": "Skull"}]})"),
            errors);
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the row's number. Rows are counted from 1.
        EXPECT_EQ(errors[0].rfind("row 1 (", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        EXPECT_EQ(table.Find("boss_sensei"), c.looseRowLook);
        // This name lacks "sensei", so only the second row can match it, whatever became of the
        // first.
        EXPECT_EQ(table.Find("boss_mark"), skull) << "the rows after a bad one still count";
    }
}

// Whatever is wrong with the file, Load still returns a usable table: no rows, and the plain look
// for a name such as "coin". The failure shows only as an error in the log.
TEST(SpriteLookTable, AMissingOrDamagedFileIsLoggedAndEverySpriteIsPlain) {
    test_support::ScratchDir dir;
    const struct {
        const char* text;  // nullptr: no file
        const char* logged;
    } cases[] = {
        {nullptr, "every sprite is drawn plain"},
        {R"({"looks": [)", "not valid JSON"},
        {R"({"rows": []})", R"(no "looks" array)"},
        {R"([1, 2])", R"(no "looks" array)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        // A new capture for each case, so that an error logged for one file cannot satisfy the
        // check of the next.
        test_support::LogCapture log;
        const std::filesystem::path file = c.text ? WriteFile(dir, c.text) : dir.Path() / "Missing.json";
        const SpriteLookTable table = SpriteLookTable::Load(file);
        EXPECT_EQ(table.RowCount(), 0u);
        EXPECT_EQ(table.Find("coin"), SpriteLook{});
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.filename().string())) << "names the file";
    }
}

// The arrow cases fix the count of turns: none is up, 1 right, 2 down and 3 left. Words are found
// in joined names such as "RightArrow" as well as between underscores, and in either order, as
// "ArrowLeft" shows.
TEST(SpriteLook, ComesFromWordsInTheName) {
    const std::pair<const char*, SpriteLook> cases[] = {
        {"", {}},
        {"background", {}},
        {"Arrow", {IconShape(Icon::Arrow), 0}},
        {"RightArrow", {IconShape(Icon::Arrow), 1}},
        {"arrow_down_red", {IconShape(Icon::Arrow), 2}},
        {"ArrowLeft", {IconShape(Icon::Arrow), 3}},
        {"TutorialFinger", {IconShape(Icon::Finger)}},
        {"coin_icon", {IconShape(Icon::Coin), 0, Style::Flat, glm::vec3(1.0f, 0.82f, 0.2f)}},
        {"sign_back_circle", {Shape::Circle}},
        {"BuyButton", {Shape::RoundedRect, 0, Style::Button}},
        {"card_frame", {Shape::RoundedRect, 0, Style::Panel}},
        // Every word of a row must be there, and the first row that matches wins.
        {"emoji_circle_dead", {IconShape(Icon::FaceDead)}},
        {"emoji_circle_calm", {IconShape(Icon::FaceWorried)}},
        {"setting_day_circle", {IconShape(Icon::Sun)}},
        {"music_on_circle", {IconShape(Icon::Music)}},
    };
    for (const auto& [name, look] : cases) EXPECT_EQ(LookForSprite(name), look) << name;

    // Rows that also give the interface a colour or a label.
    EXPECT_EQ(LookForSprite("enemy_day_circle").shape, IconShape(Icon::Enemy)) << "not the day's sun";
    // Only the presence of a colour is checked here, so its shade can change freely in the table.
    EXPECT_TRUE(LookForSprite("enemy_night").color);
    const SpriteLook off = LookForSprite("music_off");
    EXPECT_EQ(off.shape, IconShape(Icon::MusicOff));
    EXPECT_TRUE(off.color) << "grey when off";
    EXPECT_EQ(LookForSprite("soon_badge_rounded").label, "SOON");
}

// For each corner of the drawn quad, RotatedQuad gives the point of the shape that is seen there.
// The corners whose local y is 1 therefore show the shape's top, and tell which way an arrow
// points.
TEST(SpriteLook, QuarterTurnsPointTheShapeClockwise) {
    // Local +y is where an arrow points; corners are bottom-left, bottom-right, top-left, top-right.
    const std::array<glm::vec2, 4> up = RotatedQuad(0), right = RotatedQuad(1), down = RotatedQuad(2);
    EXPECT_EQ(up[2].y, 1);
    EXPECT_EQ(up[3].y, 1);
    EXPECT_EQ(right[1].y, 1);  // the right side reads the shape's top
    EXPECT_EQ(right[3].y, 1);
    // After two turns the top of the shape is read at the two bottom corners, so an arrow points
    // down.
    EXPECT_EQ(down[0].y, 1);
    EXPECT_EQ(down[1].y, 1);
    // Four quarter turns come back to the start, so a count past 3 is accepted.
    EXPECT_EQ(RotatedQuad(4), up);
}

}  // namespace
}  // namespace app

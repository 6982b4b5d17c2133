// The icons' pictures as data: the shipped table, the shapes' distances, and what a damaged
// entry falls back to.

#include "app/frontend/icon_looks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/frontend/font.h"
#include "engine/assets/resources.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace app {
namespace {

using Json = nlohmann::json;

TEST(IconLookTable, TheShippedTableReadsCleanlyWithEveryIcon) {
    // The capture has to be in place before Load runs, since the test takes an empty log as proof
    // that no entry of the shipped file was refused.
    test_support::LogCapture log;
    const IconLookTable table = IconLookTable::Load(engine::Resources::FileOf("Data/IconLooks", "json"));
    // The message may read front() although the log should be empty: googletest evaluates what is
    // streamed in only when the check fails, and then there is at least one line.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i)
        EXPECT_GT(table.Layers(static_cast<Icon>(i)).size(), 0u) << IconName(static_cast<Icon>(i));
}

// The distance of a shape read from `json` at `p`.
float DistanceOf(const char* shape, glm::vec2 p) {
    std::vector<std::string> errors;
    const IconLookTable table = IconLookTable::FromJson(
        Json::parse(std::string(R"({"icons": {"Coin": [{"fill": "base", "shape": )") + shape + "}]}}"),
        errors);
    // Every enumerator without an entry adds one error, so a shape that reads well leaves exactly
    // Count - 1. A further error means the shape itself was refused, and the distance returned
    // would be that of the plain disc put in its place.
    EXPECT_EQ(errors.size(), static_cast<size_t>(Icon::Count) - 1) << "only Coin is given";
    return table.Layers(Icon::Coin).front().form.Distance(p);
}

// Distances are negative inside a shape and positive outside. A ring of 0.1 takes the distance to
// the outline less 0.1: at the centre of a circle of 0.5 that is 0.5 - 0.1 = 0.4. Scaling scales
// the distance too: the circle doubled has radius 1, so (2, 0) lies 1 away. A union takes the
// smaller distance, an intersection the larger, and a cut the larger of the first and the negated
// second: max(-0.5, 0.2) = 0.2. Turns are in degrees, counter-clockwise: 90 carries (0.5, 0) to
// (0, 0.5).
TEST(IconForm, ShapesMeasureTheirDistanceAfterTheirMoves) {
    const struct {
        const char* shape;
        glm::vec2 at;
        float distance;
    } cases[] = {
        {R"({"circle": [0, 0, 0.5]})", {1, 0}, 0.5f},
        {R"({"circle": [0, 0, 0.5], "move": [1, 0]})", {1, 0}, -0.5f},
        {R"({"circle": [0.5, 0, 0.1], "mirror": true})", {-0.5f, 0}, -0.1f},
        {R"({"circle": [0.5, 0, 0.1], "flip": true})", {-0.5f, 0}, -0.1f},
        {R"({"circle": [0.5, 0, 0.1], "turn": 90})", {0, 0.5f}, -0.1f},
        {R"({"circle": [0, 0, 0.5], "scale": 2})", {2, 0}, 1},
        {R"({"circle": [0, 0, 0.5], "ring": 0.1})", {0, 0}, 0.4f},
        {R"({"circle": [0, 0, 0.5], "grow": 0.1})", {0.6f, 0}, 0},
        {R"({"box": [0, 0, 0.5, 0.25, 0]})", {0, 0.5f}, 0.25f},
        {R"({"capsule": [-1, 0, 1, 0, 0.1]})", {0, 0.3f}, 0.2f},
        {R"({"half": [0, 1, 0.2]})", {0, 0.5f}, 0.3f},
        {R"({"polygon": [[-1, -1], [1, -1], [0, 1]]})", {0, -2}, 1},
        {R"({"union": [{"circle": [-1, 0, 0.5]}, {"circle": [1, 0, 0.5]}]})", {0.8f, 0}, -0.3f},
        {R"({"intersect": [{"circle": [0, 0, 0.5]}, {"half": [0, 1, 0]}]})", {0, 0.3f}, 0.3f},
        {R"({"cut": [{"circle": [0, 0, 0.5]}, {"circle": [0, 0, 0.2]}]})", {0, 0}, 0.2f},
        {R"({"repeat": 4, "turn": 90, "of": {"circle": [0.5, 0, 0.1]}})", {0, -0.5f}, -0.1f},
        {R"({"circle": [0, 0, 0.5], "within": [0, 0, -45, 45]})", {-0.25f, 0}, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_NEAR(DistanceOf(c.shape, c.at), c.distance, 1e-4f);
    }
}

TEST(IconLookTable, ABadIconIsReportedAndPaintedAsAPlainDisc) {
    const struct {
        const char* layers;
        const char* problem;
    } cases[] = {
        {R"([{"fill": "gold", "shape": {"circle": [0, 0, 1]}}])",
         R"(icon Coin: layer 1: unknown tone "gold")"},
        {R"([{"fill": "base", "shape": {"circle": [0, 0]}}])", "circle [0,0] is not 3 numbers"},
        {R"([{"fill": "base", "shape": {"star": [0, 0, 1]}}])", "names no primitive"},
        {R"([{"fill": "base", "shape": {"circle": [0, 0, 1], "box": [0, 0, 1, 1, 0]}}])",
         R"(both "circle" and "box")"},
        {R"([{"fill": "base", "shape": {"circle": [0, 0, 1], "spin": 1}}])", R"(unknown key "spin")"},
        {R"([{"fill": "base", "shape": "blob"}])", R"(unknown shape "blob")"},
        {R"([{"fill": "base", "shape": {"cut": [{"circle": [0, 0, 1]}]}}])", "cut needs two shapes"},
        {R"([{"fill": "base", "shape": {"polygon": [[0, 0], [1, 1]]}}])", "three corners"},
        {R"([{"fill": "base", "shape": {"repeat": 0, "turn": 1, "of": {"circle": [0, 0, 1]}}}])",
         "count of 1 to 64"},
        {R"([{"part": "rim"}])", R"(unknown part "rim")"},
        {R"([{"part": "loop"}])", "nested too deep"},
        {R"([{"glint": [0, 0]}])", "is not [cx, cy, r]"},
        {R"([{"shape": {"circle": [0, 0, 1]}}])", "not a sticker, fill, glint or part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layers);
        std::vector<std::string> errors;
        // Every case shares one fixture. The part "loop" names itself, so following it never ends
        // by itself, but it is reported only in the case whose Coin layer uses it. Skull is a
        // valid icon beside the broken one, there to show that the damage stays with Coin.
        const IconLookTable table = IconLookTable::FromJson(
            Json::parse(std::string(R"({"parts": {"loop": [{"part": "loop"}]}, "icons": {"Coin": )") +
                        c.layers + R"(, "Skull": [{"fill": "base", "shape": {"circle": [0, 0, 0.5]}}]}})"),
            errors);
        ASSERT_FALSE(errors.empty());
        // Enumerators missing from the fixture are reported too, so the list holds more than one
        // error. The checks rely on Coin's problem being the first of them.
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("painted as a plain disc"), std::string::npos) << errors[0];
        EXPECT_EQ(table.Layers(Icon::Coin).size(), 1u);
        // The point (0.8, 0) tells the two pictures apart: it lies inside the plain disc, but 0.8
        // - 0.5 = 0.3 outside Skull's own circle.
        EXPECT_LT(table.Layers(Icon::Coin).front().form.Distance({0.8f, 0}), 0) << "the plain disc";
        EXPECT_GT(table.Layers(Icon::Skull).front().form.Distance({0.8f, 0}), 0)
            << "the other icons still count";
    }
}

// A name that is no enumerator is a further icon in the next free atlas cell, while cells last.
TEST(IconLookTable, FurtherIconsTakeTheFreeAtlasCells) {
    Json icons = Json::object();
    // The loop runs up to and including `room`, which makes one icon more than there are free
    // cells. The default nlohmann object keeps its keys sorted as text, where "Kite10" comes
    // before "Kite2", so the name with the highest number is also the last one only while `room`
    // is a single digit.
    const int room = GlyphAtlas::kIconCount - static_cast<int>(Icon::Count);
    for (int i = 0; i <= room; ++i)
        icons["Kite" + std::to_string(i)] =
            Json::parse(R"([{"fill": "base", "shape": {"circle": [0, 0, 0.5]}}])");
    std::vector<std::string> errors;
    const IconLookTable table = IconLookTable::FromJson(Json{{"icons", icons}}, errors);
    EXPECT_EQ(table.CellCount(), GlyphAtlas::kIconCount);
    const std::optional<Icon> first = table.Further("Kite0");
    ASSERT_TRUE(first.has_value());
    // Further icons are numbered on from the enumerators, so the first one has the value
    // Icon::Count itself and can be passed to Layers like any other icon.
    EXPECT_EQ(static_cast<int>(*first), static_cast<int>(Icon::Count));
    EXPECT_GT(table.Layers(*first).front().form.Distance({0.8f, 0}), 0)
        << "its own picture, not the plain disc";
    EXPECT_FALSE(table.Further("Coin").has_value()) << "an enumerator is no further icon";
    const std::string last = "Kite" + std::to_string(room);
    EXPECT_FALSE(table.Further(last).has_value());
    // The whole message is matched and counted, not the length of the list, because the
    // enumerators left out of this JSON add errors of their own.
    EXPECT_EQ(std::count_if(
                  errors.begin(), errors.end(),
                  [&](const std::string& e) { return e == "icon " + last + ": no atlas cell left for it"; }),
              1);
}

TEST(IconLookTable, AMissingOrDamagedFileIsLoggedAndEveryIconIsAPlainDisc) {
    test_support::ScratchDir dir;
    const struct {
        const char* text;  // nullptr: no file
        const char* logged;
    } cases[] = {
        {nullptr, "every icon is a plain disc"},
        {R"({"icons": )", "not valid JSON"},
        {R"({"looks": {}})", R"(no "icons" object)"},
        {R"({"icons": {"Coin": []}})", "icon Coin: the layers are not a list of one or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        test_support::LogCapture log;
        // The case without a file uses a name that is never written in the scratch directory. The
        // other cases write the same file again, each replacing the text of the one before.
        const std::filesystem::path file = dir.Path() / (c.text ? "IconLooks.json" : "Missing.json");
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before Load opens the file.
        if (c.text) std::ofstream(file) << c.text;
        const IconLookTable table = IconLookTable::Load(file);
        // Logo appears in none of the texts, not even in the one that names Coin, so its single
        // layer has to be the fallback.
        EXPECT_EQ(table.Layers(Icon::Logo).size(), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.filename().string())) << "names the file";
    }
}

}  // namespace
}  // namespace app

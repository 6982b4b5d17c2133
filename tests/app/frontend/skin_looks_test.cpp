// The skins' additions to the figure and their card portraits, on the CPU side.

#include "app/frontend/skin_looks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "tests/support/log_capture.h"

namespace app {
namespace {

// Materials for a figure whose slots all share one colour. The default of 8 matches the eight
// colours a skin lists in the table tests below, and the silhouette's slot count.
std::vector<engine::Material> Slots(glm::vec4 colour, int count = 8) {
    std::vector<engine::Material> slots;
    for (int i = 0; i < count; ++i) slots.push_back({"slot" + std::to_string(i), colour});
    return slots;
}

// One output list serves all three other figures and is not cleared between them, so a piece added
// for an earlier name would also fail the later checks. The list must still be empty when the
// skin's own pieces are counted.
TEST(SkinLooks, OnlySkinFiguresGetAdditionsAndASilhouetteStaysDark) {
    const engine::Pose rest;
    std::vector<engine::MeshInstance> out;
    for (const char* other : {"ninja_default", "enemy_red", "hostage"}) {
        AppendSkinExtras(other, glm::mat4(1), rest, Slots({1, 0, 0, 1}), out);
        EXPECT_TRUE(out.empty()) << other;
    }
    AppendSkinExtras("skin_iron", glm::mat4(1), rest, Slots({1, 0, 0, 1}), out);
    // More than 4 means at least the five kinds of piece named in the message. The bound is not
    // exact, so a kind may be built from several pieces.
    EXPECT_GT(out.size(), 4u) << "helmet, crest, pads, belt and visor";

    // A silhouette: slot 0 black, every other slot emptied.
    std::vector<engine::Material> silhouette(8);
    // The seven slots after this one keep their default material, so a piece that took its colour
    // from its own slot would not match the dark colour checked below.
    silhouette[0] = {"silhouette", {0.02f, 0.02f, 0.03f, 1}};
    // The red pieces of the call above must go first, or the loop below would compare them with
    // the silhouette's colour.
    out.clear();
    AppendSkinExtras("skin_iron", glm::mat4(1), rest, silhouette, out);
    for (const engine::MeshInstance& piece : out) {
        EXPECT_EQ(piece.color, silhouette[0].color);
        EXPECT_FALSE(piece.emissive) << "a silhouette's visor does not glow";
    }
}

// The result and the batch must agree: true comes with quads added, false with the batch
// untouched. Each case has a new batch, so that Empty() speaks for that sprite alone.
TEST(SkinLooks, PortraitsAreDrawnForTheirOwnSpritesOnly) {
    const engine::PixelRect rect{0, 0, 100, 80};
    struct Case {
        const char* sprite;
        bool drawn;
    };
    // Numbers 0 and 9 are the two ends of the accepted range and 10 is the first past it, in step
    // with the ten skins counted in the shipped table. A missing number or a letter in its place
    // is refused too.
    const Case cases[] = {{"skin_portrait_0", true},
                          {"skin_portrait_9_locked", true},
                          {"skin_portrait_10", false},
                          {"skin_portrait_", false},
                          {"coin", false},
                          {"skin_portrait_x", false}};
    for (const Case& c : cases) {
        QuadBatch batch;
        EXPECT_EQ(AddSkinPortrait(batch, c.sprite, rect, 1), c.drawn) << c.sprite;
        EXPECT_EQ(batch.Empty(), !c.drawn) << c.sprite;
    }
    // A locked portrait is the owned one with every colour dimmed (not a black shape), under a
    // light lock.
    QuadBatch owned, locked;
    // Both portraits use the same number, rectangle and last argument, so that vertex q of one can
    // be compared with vertex q of the other.
    AddSkinPortrait(owned, "skin_portrait_6", rect, 1);
    AddSkinPortrait(locked, "skin_portrait_6_locked", rect, 1);
    const std::vector<QuadVertex>& own = owned.Vertices();
    const std::vector<QuadVertex>& dim = locked.Vertices();
    // The lock is one quad, hence 4 more vertices. This has to be an ASSERT: the loop below
    // indexes the locked vertices by the owned count.
    ASSERT_EQ(dim.size(), own.size() + 4) << "the same shapes and a lock";
    bool coloured = false;
    // Four vertices make a quad, and the first one's colour stands for the whole quad.
    for (size_t q = 0; q < own.size(); q += 4) {
        const glm::vec3 was(own[q].color), now(dim[q].color);
        for (int c = 0; c < 3; ++c) {
            // Each channel must fall to between 0.3 and 0.6 of its old level: 0.5 has to land
            // between 0.15 and 0.3. The small margin lets a channel that was 0 stay 0, which a
            // strict comparison would refuse.
            EXPECT_LT(now[c], was[c] * 0.6f + 1e-4f) << "quad " << q / 4;
            EXPECT_GT(now[c], was[c] * 0.3f - 1e-4f) << "quad " << q / 4;
        }
        // Taking red away from all channels leaves zero for a grey. A dimmed (0.3, 0.1, 0.1)
        // leaves (0, -0.2, -0.2), length about 0.28, and counts as coloured; one such quad is
        // enough.
        coloured = coloured || glm::length(now - glm::vec3(now.r)) > 0.05f;
    }
    EXPECT_TRUE(coloured) << "the locked skin keeps its hues";
    // The last vertex belongs to the lock only because the lock's quad comes after the portrait's
    // shapes.
    EXPECT_GT(dim.back().color.r, 0.8f) << "the lock is light";
}

// The log capture has to exist before Load, so that a complaint about the shipped file is caught.
// The message's front() is evaluated only when the check fails, and then there is a line to show.
TEST(SkinLookTable, TheShippedTableReadsCleanlyWithAPortraitForEveryStoreSkin) {
    test_support::LogCapture log;
    const SkinLookTable table = SkinLookTable::Load(engine::Resources::FileOf("Data/SkinLooks", "json"));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
    EXPECT_EQ(table.Count(), 10u);
    ASSERT_NE(table.Find("skin_iron"), nullptr);
    // What a skin wears is a set of bits, one for each addition. Comparing the whole value makes
    // an extra addition fail as well as a missing one.
    EXPECT_EQ(table.Find("skin_iron")->wears, table.AdditionBit("helmet") | table.AdditionBit("pads") |
                                                  table.AdditionBit("belt") | table.AdditionBit("visor"));
}

// Each case puts one bad entry ahead of a good one in the list it names and leaves the other two
// lists good. Exactly one error must come back, and the good entries must still work.
TEST(SkinLookTable, ABadEntryIsReportedAndTheRestStillCount) {
    const char* kGood =
        R"({"mesh": "skin_b", "wears": ["belt"], "colors": {"suit": [0, 0, 0], "hood": [0, 0, 1],
        "sleeves": [0, 0, 0], "trousers": [0, 0, 0], "boots": [0, 0, 0], "face": [1, 1, 1], "accent": [1, 0, 0],
        "trim": [0, 1, 0]}})";
    const char* kPiece =
        R"({"when": "belt", "joint": "hips", "mesh": "cube", "slot": "accent", "at": [0, 0, 0],
                             "size": [1, 1, 1]})";
    // The condition is the opposite of the good piece's, so the belt-wearing good skin must
    // satisfy one and not the other.
    const char* kShape =
        R"({"when": "not belt", "shape": "circle", "at": [0, 0], "size": [1, 1], "color": "hood"})";
    const struct {
        const char* key;  // which list the bad entry joins
        const char* entry;
        const char* problem;
    } cases[] = {
        {"skins", R"({"mesh": "skin_a", "wears": ["horns"], "colors": {}})",
         R"(skin 0: unknown addition "horns")"},
        {"skins", R"({"mesh": "skin_a", "colors": {"hood": [0, 0, 2]}})",
         "hood [0,0,2] is not [r, g, b] in 0..1"},
        {"skins", R"({"mesh": "skin_a", "colors": {"hat": [0, 0, 0]}})", R"(unknown slot "hat")"},
        {"skins", R"({"mesh": "skin_a", "colors": {"hood": [0, 0, 0]}})", R"(no "suit" colour)"},
        {"skins", R"({"mesh": "skin_a", "cape": true, "colors": {}})", R"(unknown key "cape")"},
        {"skins", R"({"wears": [], "colors": {}})", R"(no "mesh")"},
        {"pieces", R"({"when": "cape", "joint": "hips", "mesh": "cube", "slot": "accent", "at": [0, 0, 0],
                       "size": [1, 1, 1]})",
         R"(piece 1: when: unknown addition "cape")"},
        {"pieces",
         R"({"joint": "tail", "mesh": "cube", "slot": "accent", "at": [0, 0, 0], "size": [1, 1, 1]})",
         R"(piece 1: unknown joint "tail")"},
        {"pieces", R"({"joint": "hips", "mesh": "cube", "slot": "cape", "at": [0, 0, 0], "size": [1, 1, 1]})",
         R"(piece 1: unknown slot "cape")"},
        {"pieces", R"({"joint": "hips", "mesh": "cube", "slot": "accent", "size": [1, 1, 1]})", R"(no "at")"},
        {"portrait", R"({"shape": "star", "at": [0, 0], "size": [1, 1], "color": "hood"})",
         R"(portrait shape 1: unknown shape "star")"},
        {"portrait", R"({"shape": "circle", "at": [0, 0], "size": [1, 1], "color": "cape"})",
         "is not a slot or [r, g, b] in 0..1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string key = c.key;
        // The bad entry goes first, so reading has to carry on past it to reach the good one.
        // Messages number skins from 0 but pieces and portrait shapes from 1, hence "skin 0"
        // beside "piece 1" in the cases.
        const std::string text = std::string(R"({"additions": ["belt"], "skins": [)") +
                                 (key == "skins" ? std::string(c.entry) + ", " : "") + kGood +
                                 R"(], "pieces": [)" + (key == "pieces" ? std::string(c.entry) + ", " : "") +
                                 kPiece + R"(], "portrait": [)" +
                                 (key == "portrait" ? std::string(c.entry) + ", " : "") + kShape + "]}";
        std::vector<std::string> errors;
        const SkinLookTable table = SkinLookTable::FromJson(nlohmann::json::parse(text), errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        EXPECT_EQ(table.Pieces().size(), 1u) << "a bad piece is left out, the good one kept";
        EXPECT_EQ(table.Portrait().size(), 1u);
        const SkinLook* good = table.Find("skin_b");
        ASSERT_NE(good, nullptr) << "the skins after a bad one still count";
        // Index 1 is the hood, the only colour in the good skin that is pure blue, so a mix-up of
        // slots would show here.
        EXPECT_EQ(good->colors[1], glm::vec3(0, 0, 1));
        EXPECT_TRUE(table.Pieces()[0].when.HoldsFor(good->wears));
        EXPECT_FALSE(table.Portrait()[0].when.HoldsFor(good->wears));
        // Unlike a bad piece or shape, a bad skin is not dropped: it stays at index 0 wearing
        // nothing, in grey, and the good skin remains at index 1.
        if (key == "skins") {
            ASSERT_EQ(table.Count(), 2u) << "the bad skin keeps its number";
            EXPECT_EQ(table.At(0)->wears, 0u);
            EXPECT_EQ(table.At(0)->colors[1], glm::vec3(0.6f)) << "drawn grey";
        }
    }
}

}  // namespace
}  // namespace app

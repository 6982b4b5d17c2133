// The skins' additions to the figure and their card portraits, on the CPU side.

#include "app/frontend/skin_looks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// All slots get the same colour but a name of their own. That stands for an ordinary figure, in
// contrast to the silhouette, where only slot 0 is filled.
std::vector<engine::Material> Slots(glm::vec4 colour, int count = 8) {
    std::vector<engine::Material> slots;
    for (int i = 0; i < count; ++i) slots.push_back({"slot" + std::to_string(i), colour});
    return slots;
}

TEST(SkinLooks, OnlySkinFiguresGetAdditionsAndASilhouetteStaysDark) {
    const engine::Pose rest;
    std::vector<engine::MeshInstance> out;
    for (const char* other : {"ninja_default", "enemy_red", "hostage"}) {
        // The list is not cleared between the names, so it must stay empty through all three.
        AppendSkinExtras(other, glm::mat4(1), rest, Slots({1, 0, 0, 1}), out);
        EXPECT_TRUE(out.empty()) << other;
    }
    AppendSkinExtras("skin_iron", glm::mat4(1), rest, Slots({1, 0, 0, 1}), out);
    EXPECT_GT(out.size(), 4u) << "helmet, crest, pads, belt and visor";

    // A silhouette: slot 0 black, every other slot emptied.
    std::vector<engine::Material> silhouette(8);
    // The other seven slots keep a default material. All the added pieces must therefore take the
    // colour of slot 0, or parts of the skin would show through the dark shape.
    silhouette[0] = {"silhouette", {0.02f, 0.02f, 0.03f, 1}};
    out.clear();
    AppendSkinExtras("skin_iron", glm::mat4(1), rest, silhouette, out);
    for (const engine::MeshInstance& piece : out) {
        EXPECT_EQ(piece.color, silhouette[0].color);
        EXPECT_FALSE(piece.emissive) << "a silhouette's visor does not glow";
    }
}

TEST(SkinLooks, PortraitsAreDrawnForTheirOwnSpritesOnly) {
    const engine::PixelRect rect{0, 0, 100, 80};
    struct Case {
        const char* sprite;
        bool drawn;
    };
    // The name must be the prefix and a single digit, with "_locked" allowed after it; "10" has
    // two digits and is refused. A refused name also has to leave the batch untouched.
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
    // A locked portrait shows the head's shape in one dark colour, under a light lock.
    QuadBatch locked;
    AddSkinPortrait(locked, "skin_portrait_6_locked", rect, 1);
    const std::vector<QuadVertex>& v = locked.Vertices();
    // The bound leaves out the last quad, which is the light lock: with 12 vertices, q takes 0 and
    // 4, and 8 + 4 < 12 fails. Quads added after the lock would break this.
    for (size_t q = 0; q + 4 < v.size(); q += 4) EXPECT_LT(v[q].color.r, 0.1f) << "quad " << q / 4;
}

}  // namespace
}  // namespace app

// Which variant of the quad shader draws each kind of quad: a quad drawn by a variant without
// the code its shape needs would come out wrong (a radial fill uncut, an icon as a plain box).

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/frontend/gl_renderer.h"

namespace app {
namespace {

TEST(QuadClass, EachShapeGoesToAVariantThatDrawsIt) {
    struct Case {
        const char* what;
        float shape;
        float fill;  // radial fill, or the glyph's edge threshold
        QuadClass expected;
    };
    const float icon = static_cast<float>(IconShape(Icon::Coin));
    const Case cases[] = {
        {"plain colour", 0, -1, QuadClass::Solid},
        {"plain colour cut by a radial fill", 0, 0.5f, QuadClass::Full},
        {"glyph (its threshold is no fill)", 1, 0.5f, QuadClass::Glyph},
        {"rounded rect", 2, -1, QuadClass::Shapes},
        {"circle", 3, -1, QuadClass::Shapes},
        {"soft dot", 4, -1, QuadClass::Soft},
        {"shadow", 5, -1, QuadClass::Soft},
        {"circle cut by a radial fill", 3, 0, QuadClass::Full},
        {"icon", icon, -1, QuadClass::Icon},
        {"icon cut by a radial fill", icon, 0.25f, QuadClass::Full},
        {"a shape number with no code of its own", 7, -1, QuadClass::Full},
    };
    for (const Case& c : cases) {
        QuadVertex v;
        v.params = {c.shape, c.fill, 1, 0};
        EXPECT_EQ(ClassOf(v), c.expected) << c.what;
    }
}

TEST(RowsCoveredBy, OnlyOpaquePlainRectanglesAcrossTheWholeWidthAgainstAnEdgeHideRows) {
    const glm::ivec2 screen(100, 200);
    struct Case {
        const char* what;
        engine::PixelRect rect;
        glm::vec4 color;
        Shape shape;
        CoveredRows expected;
    };
    const glm::vec4 opaque(0.9f, 0.9f, 0.9f, 1), seeThrough(0.9f, 0.9f, 0.9f, 0.5f);
    const Case cases[] = {
        {"a banner along the bottom", {0, 0, 100, 30}, opaque, Shape::Solid, {29, 0}},
        {"a bar along the top", {0, 170, 100, 30}, opaque, Shape::Solid, {0, 29}},
        {"wider than the screen", {-5, -5, 110, 35}, opaque, Shape::Solid, {29, 0}},
        {"the whole screen", {0, 0, 100, 200}, opaque, Shape::Solid, {199, 199}},
        {"see-through", {0, 0, 100, 30}, seeThrough, Shape::Solid, {}},
        {"rounded corners", {0, 0, 100, 30}, opaque, Shape::RoundedRect, {}},
        {"short of the right edge", {0, 0, 99, 30}, opaque, Shape::Solid, {}},
        {"off the bottom edge", {0, 1, 100, 30}, opaque, Shape::Solid, {}},
    };
    for (const Case& c : cases) {
        QuadBatch batch;
        batch.AddRect(c.rect, c.color, c.shape);
        EXPECT_EQ(RowsCoveredBy(batch, screen), c.expected) << c.what;
    }
    // A quad with its corners off the rectangle of its bounds (turned) hides no whole row.
    QuadBatch turned;
    turned.Add({glm::vec3(-10, 0, 0), {110, -10, 0}, {-10, 30, 0}, {110, 20, 0}}, kFullQuad, glm::vec4(1),
               {static_cast<float>(Shape::Solid), -1, 1, 0});
    EXPECT_EQ(RowsCoveredBy(turned, screen), CoveredRows{});
}

// The frame is cleared to the colour of the quad found and draws nothing before it: a quad that
// lets anything through, or leaves a pixel out, must not be taken.
TEST(LastScreenCover, OnlyAnOpaquePlainRectangleOfOneColourOverTheWholeScreen) {
    const glm::ivec2 screen(100, 200);
    const glm::vec4 dark(0.1f, 0.1f, 0.2f, 1), light(0.9f, 0.9f, 0.9f, 1);
    const engine::PixelRect whole{0, 0, 100, 200};
    struct Case {
        const char* what;
        std::function<void(QuadBatch&)> build;
        std::optional<size_t> expected;
    };
    const Case cases[] = {
        {"the whole screen", [&](QuadBatch& b) { b.AddRect(whole, dark); }, 0},
        {"wider and taller than the screen",
         [&](QuadBatch& b) {
             b.AddRect({-5, -5, 110, 210}, dark);
         },
         0},
        {"the last of two, under a banner",
         [&](QuadBatch& b) {
             b.AddRect(whole, dark);
             b.AddRect(whole, light);
             b.AddRect({0, 0, 100, 30}, dark);
         },
         1},
        {"short of the top edge",
         [&](QuadBatch& b) {
             b.AddRect({0, 0, 100, 199}, dark);
         },
         std::nullopt},
        {"see-through",
         [&](QuadBatch& b) {
             b.AddRect(whole, {0.1f, 0.1f, 0.2f, 0.9f});
         },
         std::nullopt},
        {"rounded corners", [&](QuadBatch& b) { b.AddRect(whole, dark, Shape::RoundedRect); }, std::nullopt},
        {"a gradient", [&](QuadBatch& b) { b.AddVerticalGradient(whole, dark, light); }, std::nullopt},
        {"nothing", [](QuadBatch&) {}, std::nullopt},
    };
    for (const Case& c : cases) {
        QuadBatch batch;
        c.build(batch);
        EXPECT_EQ(LastScreenCover(batch, screen), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace app

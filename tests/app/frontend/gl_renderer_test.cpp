// Which variant of the quad shader draws each kind of quad: a quad drawn by a variant without
// the code its shape needs would come out wrong (a radial fill uncut, an icon as a plain box).

#include <gtest/gtest.h>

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
        {"soft dot", 4, -1, QuadClass::Shapes},
        {"shadow", 5, -1, QuadClass::Shapes},
        {"circle cut by a radial fill", 3, 0, QuadClass::Full},
        {"icon", icon, -1, QuadClass::Full},
        {"a shape number with no code of its own", 7, -1, QuadClass::Full},
    };
    for (const Case& c : cases) {
        QuadVertex v;
        v.params = {c.shape, c.fill, 1, 0};
        EXPECT_EQ(ClassOf(v), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace app

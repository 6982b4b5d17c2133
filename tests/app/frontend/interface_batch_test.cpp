// The interface quads: fills, drawing order, texts, buttons, cards and icon looks.

#include "app/frontend/interface_batch.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/frames.h"

namespace app {
namespace {

using test_support::kFrame;

class InterfaceTest : public ::testing::Test {
protected:
    InterfaceTest() {
        world_.AddModule<engine::Screen>().SetSize(400, 800);
        world_.AddModule<engine::Input>();
        ui_ = &world_.AddModule<engine::UiSystem>(world_);
        auto& canvas = world_.CreateObject("Canvas").AddComponent<engine::Canvas>();
        // With a constant pixel size one canvas unit is one screen pixel, so the tests can compare
        // the rectangles they place directly with the positions of the quads.
        canvas.SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        canvas_ = &canvas.object();
    }
    // Anchors and pivot all sit in the lower left corner, so the anchored position is that corner
    // of the image and the size delta is its full size. Y grows upwards. Images made later are
    // drawn over earlier ones, which the tests count on when they pick quads by index.
    engine::UIImage& Image(engine::PixelRect r) {
        auto& o = world_.CreateObject("Image", canvas_);
        auto& rect = o.AddComponent<engine::UIRect>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({r.x, r.y});
        rect.SetSizeDelta({r.width, r.height});
        return o.AddComponent<engine::UIImage>();
    }

    engine::World world_;
    engine::UiSystem* ui_;
    engine::Object* canvas_;
    Fonts fonts_;
    // Must stay declared after fonts_, since members are built in the order of their declaration.
    // The painter sees fonts loaded after it was built, so a test may call Load in its body; one
    // that does not paints without any font.
    InterfacePainter painter_{fonts_};
    QuadBatch batch_;
};

// The screen rectangle a quad covers: its lowest and highest corner.
struct QuadBounds {
    glm::vec2 low{0}, high{0};
    glm::vec2 Centre() const { return (low + high) / 2.0f; }
    // The comparison is strict on all four sides: a rectangle that shares even one edge with the
    // other is not enclosed.
    bool Encloses(const QuadBounds& inner) const {
        return low.x < inner.low.x && low.y < inner.low.y && high.x > inner.high.x && high.y > inner.high.y;
    }
};

// Takes the first of a quad's four vertices and does not depend on the order of its corners. It
// starts from the first corner and not from the zero defaults, which would pull the origin into
// every rectangle.
QuadBounds BoundsOf(const QuadVertex* quad) {
    QuadBounds b{glm::vec2(quad[0].position), glm::vec2(quad[0].position)};
    for (int i = 1; i < 4; ++i) {
        b.low = glm::min(b.low, glm::vec2(quad[i].position));
        b.high = glm::max(b.high, glm::vec2(quad[i].position));
    }
    return b;
}

TEST_F(InterfaceTest, FillsCutTheImageFromItsStartingEdge) {
    struct Case {
        engine::FillMethod fill;
        float amount;
        size_t quads;
        engine::PixelRect drawn;
        float radial;
    };
    // At an amount of 0.25 the horizontal fill keeps 100 * 0.25 = 25 pixels of width and the
    // vertical one 50 * 0.25 = 12.5 of height. A radial fill keeps the whole rectangle and hands
    // the amount on in params.y, where -1 stands for no radial cut. Without a fill method the
    // amount has no effect.
    const engine::PixelRect r{10, 20, 100, 50};
    const Case cases[] = {
        {engine::FillMethod::None, 0.25f, 1, r, -1},
        {engine::FillMethod::Horizontal, 0.25f, 1, {10, 20, 25, 50}, -1},
        {engine::FillMethod::Vertical, 0.25f, 1, {10, 20, 100, 12.5f}, -1},
        {engine::FillMethod::Radial, 0.25f, 1, r, 0.25f},
        {engine::FillMethod::Horizontal, 0, 0, {}, -1},
    };
    engine::UIImage& image = Image(r);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        image.SetFill(c.fill);
        image.SetFillAmount(c.amount);
        batch_.Clear();
        painter_.Build(*ui_, batch_);
        ASSERT_EQ(batch_.QuadCount(), c.quads);
        // An empty fill draws nothing, so there are no vertices to read below.
        if (c.quads == 0) continue;
        const std::vector<QuadVertex>& v = batch_.Vertices();
        // Vertex 0 is the lower left corner of the quad and vertex 3 the upper right one. Local
        // coordinates run from -1 to 1 over the whole image, so a quarter fill ends at -1 + 2 *
        // 0.25 = -0.5 along the cut axis and at 1 along the other.
        EXPECT_EQ(glm::vec2(v[0].position), glm::vec2(c.drawn.x, c.drawn.y));
        EXPECT_EQ(glm::vec2(v[3].position), glm::vec2(c.drawn.x + c.drawn.width, c.drawn.y + c.drawn.height));
        EXPECT_EQ(v[0].params.y, c.radial);
        EXPECT_EQ(v[0].params.z, 2) << "the shape keeps the aspect of the whole image";
        // The cut shape shows its own left or bottom part, not a squeezed whole.
        EXPECT_EQ(v[3].local.x, c.fill == engine::FillMethod::Horizontal ? -0.5f : 1);
        EXPECT_EQ(v[3].local.y, c.fill == engine::FillMethod::Vertical ? -0.5f : 1);
    }
}

TEST_F(InterfaceTest, DrawsEnabledVisibleElementsInDrawingOrder) {
    engine::UIImage& back = Image({0, 0, 400, 800});
    back.SetColor({0, 0, 1, 1});
    engine::UIImage& hidden = Image({0, 0, 10, 10});
    hidden.SetAlpha(0);
    engine::UIImage& off = Image({0, 0, 10, 10});
    off.SetEnabled(false);
    engine::UIImage& coin = Image({5, 5, 20, 10});
    coin.SetSprite("coin");
    coin.SetPreserveAspect(true);
    painter_.Build(*ui_, batch_);
    // Four images were made, but neither the one with alpha 0 nor the disabled one leaves a quad,
    // so the coin's vertices start at index 4.
    ASSERT_EQ(batch_.QuadCount(), 2u);
    EXPECT_EQ(batch_.Vertices()[0].color, glm::vec4(0, 0, 1, 1));
    // A drawn sprite keeping its aspect is a square in the middle of the rect.
    const QuadVertex* c = &batch_.Vertices()[4];
    EXPECT_EQ(c[0].params.x, static_cast<float>(IconShape(Icon::Coin)));
    // The rect is 20 by 10, so the square has a side of 10 and moves in by (20 - 10) / 2 = 5 on
    // the left: x runs from 10 to 20, while y keeps its 5 to 15.
    EXPECT_EQ(glm::vec2(c[0].position), glm::vec2(10, 5));
    EXPECT_EQ(glm::vec2(c[3].position), glm::vec2(20, 15));
}

// The loading screen bakes ahead what Load left out, a character a call: every printable one of
// both faces, each once, the letters (a text's words) before the signs.
TEST_F(InterfaceTest, BakingAheadTakesTheRestOfThePrintableCharactersOfBothFacesLettersFirst) {
    fonts_.Load(VELKARO_FONT_DIR);
    if (!fonts_.regular || !fonts_.bold) GTEST_SKIP() << "no fonts";
    int baked = 0;
    while (!fonts_.bold->Baked(U'z')) {
        // The assertion also ends the loop: if baking ran out before reaching 'z', the condition
        // would never change.
        ASSERT_TRUE(fonts_.BakeAhead());
        ++baked;
    }
    EXPECT_EQ(baked, 26)
        << "Load bakes the regular letters and bold capitals; the bold small letters come next";
    // The regular face still lacks its signs at this point, which shows that the letters of both
    // faces go before the signs of either.
    EXPECT_FALSE(fonts_.regular->Baked(U'!'));
    while (fonts_.BakeAhead()) ++baked;
    // 95 printable characters a face; Load baked 62 of the regular face's and 37 of the bold's.
    EXPECT_EQ(baked, 2 * 95 - 62 - 37);
    for (char32_t c = U' '; c <= U'~'; ++c) {
        EXPECT_TRUE(fonts_.regular->Baked(c) && fonts_.bold->Baked(c)) << static_cast<char>(c);
    }
    // Once nothing is left the call keeps returning false, so a caller can use the result as its
    // signal to stop.
    EXPECT_FALSE(fonts_.BakeAhead());
}

TEST_F(InterfaceTest, TextsBecomeGlyphQuadsWithAnOutlineUnderneath) {
    fonts_.Load(VELKARO_FONT_DIR);
    if (!fonts_.regular) GTEST_SKIP() << "no font";
    auto& o = world_.CreateObject("Label", canvas_);
    o.AddComponent<engine::UIRect>().SetSizeDelta({300, 60});
    auto& text = o.AddComponent<engine::UIText>();
    text.SetText("A b");
    painter_.Build(*ui_, batch_);
    ASSERT_EQ(batch_.QuadCount(), 2u);  // the space has no quad
    EXPECT_EQ(batch_.Vertices()[0].params.x, static_cast<float>(Shape::Glyph));

    text.SetOutline(true);
    text.SetOutlineColor({1, 0, 0, 1});
    batch_.Clear();
    painter_.Build(*ui_, batch_);
    // Each of the two visible letters now has two quads. The outlines come first, so vertex 0
    // belongs to an outline and vertex 8, the start of the third quad, to a letter painted over
    // them.
    ASSERT_EQ(batch_.QuadCount(), 4u);
    const std::vector<QuadVertex>& v = batch_.Vertices();
    EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_LT(v[0].params.y, v[8].params.y) << "the outline's edge lies outside the glyph's";
    EXPECT_EQ(v[8].color, glm::vec4(1));
}

TEST_F(InterfaceTest, RaisedButtonsSinkWhilePressedAndTurnGreyWhenDisabled) {
    engine::UIImage& face = Image({100, 100, 200, 80});
    face.SetSprite("button");
    face.SetColor({0.2f, 0.6f, 1, 1});
    auto& button = face.object().AddComponent<engine::UIButton>();
    auto& icon = world_.CreateObject("Icon", &face.object());
    auto& iconRect = icon.AddComponent<engine::UIRect>();
    iconRect.SetSizeDelta({40, 40});
    icon.AddComponent<engine::UIImage>().SetSprite("gear");
    // Quads: shadow, bottom edge, face, gloss, then the icon on the button.
    const auto build = [&] {
        batch_.Clear();
        painter_.Build(*ui_, batch_);
        EXPECT_EQ(batch_.QuadCount(), 5u);
        // The lambda returns a copy of the vertices, so the quads of an earlier state can still be
        // compared after the batch has been cleared and built again.
        return batch_.Vertices();
    };
    // The pointer leads into the vector passed in, which therefore has to outlive it; the tests
    // keep each state in a named local.
    const auto quad = [](const std::vector<QuadVertex>& v, int i) { return &v[static_cast<size_t>(i) * 4]; };

    const std::vector<QuadVertex> up = build();
    EXPECT_EQ(quad(up, 0)->params.x, static_cast<float>(Shape::Shadow));
    const QuadBounds edge = BoundsOf(quad(up, 1)), top = BoundsOf(quad(up, 2));
    EXPECT_EQ(top.low, glm::vec2(100, 100)) << "the face is where the button is";
    EXPECT_LT(edge.low.y, top.low.y) << "the edge shows below the face, so the button looks raised";
    EXPECT_EQ(edge.low.x, top.low.x);
    EXPECT_EQ(edge.high.x, top.high.x);
    EXPECT_LT(quad(up, 1)->color.b, quad(up, 2)->color.b) << "the edge is darker";
    EXPECT_EQ(quad(up, 4)->params.x, static_cast<float>(IconShape(Icon::Gear)));

    auto& input = *world_.GetModule<engine::Input>();
    // The button covers x 100 to 300 and y 100 to 180, so this point is its middle. The press only
    // reaches the button in the Step that follows.
    input.FeedPointer({engine::PointerEventKind::Down, {200, 140}});
    world_.Step(kFrame);
    ASSERT_TRUE(button.IsPressed());
    const std::vector<QuadVertex> down = build();
    EXPECT_EQ(quad(down, 1)->position, quad(up, 1)->position) << "the edge stays";
    // Y grows upwards, so a face that sinks has a smaller low.y than before, and the difference is
    // positive. It must stay below the height of the edge that shows under the raised face.
    const float sunk = top.low.y - BoundsOf(quad(down, 2)).low.y;
    EXPECT_GT(sunk, 0) << "the pressed face sinks";
    EXPECT_LT(sunk, top.low.y - edge.low.y) << "but not past the edge: the button stays in one piece";
    EXPECT_NEAR(BoundsOf(quad(up, 4)).low.y - BoundsOf(quad(down, 4)).low.y, sunk, 1e-4f)
        << "what is on it sinks with it";
    EXPECT_LT(quad(down, 2)->color.b, quad(up, 2)->color.b);

    // The pointer is let go away from the button before it is disabled, so the next build shows
    // the disabled look alone, with the face back at its raised height.
    input.FeedPointer({engine::PointerEventKind::Up, {5, 5}});
    button.SetInteractable(false);
    world_.Step(kFrame);
    const std::vector<QuadVertex> off = build();
    EXPECT_EQ(quad(off, 2)->position, quad(up, 2)->position);
    const glm::vec4 grey = quad(off, 2)->color;
    // The face was set to three different channels, so equal ones can only come from the disabled
    // look. The comparison leaves room for float rounding.
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    EXPECT_FLOAT_EQ(grey.g, grey.b);
}

// A button whose face is a child (its target graphic, drawn over what else the button holds)
// looks pressed and disabled like one whose face is its own image; another child does not.
TEST_F(InterfaceTest, AFaceOnAChildTakesItsButtonsState) {
    engine::UIImage& holder = Image({100, 100, 200, 80});
    holder.SetEnabled(false);  // the holder draws nothing itself
    auto& button = holder.object().AddComponent<engine::UIButton>();
    const auto child = [&](const char* name) -> engine::UIImage& {
        auto& o = world_.CreateObject(name, &holder.object());
        // The anchors span the whole holder, so both children lie over the same area and differ
        // only in which one the button names as its target graphic.
        o.AddComponent<engine::UIRect>().SetAnchors({0, 0}, {1, 1});
        engine::UIImage& image = o.AddComponent<engine::UIImage>();
        image.SetSprite("button");
        image.SetColor({0.2f, 0.6f, 1, 1});
        return image;
    };
    child("Underlay");
    engine::UIImage& face = child("Face");
    button.SetTargetGraphic(&face);
    // No Step runs between this call and Build, so the painter has to take the disabled state from
    // the button as it is at that moment.
    button.SetInteractable(false);
    batch_.Clear();
    painter_.Build(*ui_, batch_);
    // Per raised image: shadow, edge, face, gloss; the underlay first, then the face.
    ASSERT_EQ(batch_.QuadCount(), 8u);
    const auto grey = [&](int quad) {
        const glm::vec4 c = batch_.Vertices()[static_cast<size_t>(quad) * 4].color;
        return c.r == c.g && c.g == c.b;
    };
    // With four quads per raised image the underlay has quads 0 to 3 and the face 4 to 7. The face
    // quad is the third of each group, hence 2 and 6.
    EXPECT_FALSE(grey(2)) << "the underlay is no face of the button";
    EXPECT_TRUE(grey(6)) << "the face greys with its disabled button";
}

TEST_F(InterfaceTest, CardsCastASoftShadowAndHaveARim) {
    engine::UIImage& card = Image({100, 100, 300, 400});
    card.SetSprite("panel");
    card.SetColor({0.1f, 0.1f, 0.2f, 0.5f});
    painter_.Build(*ui_, batch_);
    ASSERT_EQ(batch_.QuadCount(), 3u);  // shadow, rim, face
    const std::vector<QuadVertex>& v = batch_.Vertices();
    // The card's own rectangle as corners: 100 + 300 = 400 and 100 + 400 = 500. The rim has to
    // match it exactly, while the shadow reaches beyond it and the face stays within the rim.
    const QuadBounds placed{{100, 100}, {400, 500}};
    const QuadBounds shadow = BoundsOf(&v[0]), rim = BoundsOf(&v[4]), face = BoundsOf(&v[8]);
    EXPECT_EQ(v[0].params.x, static_cast<float>(Shape::Shadow));
    EXPECT_TRUE(shadow.Encloses(placed)) << "the blurred shadow shows all round the card";
    EXPECT_LT(shadow.Centre().y, placed.Centre().y) << "lowered, as if lit from above";
    EXPECT_EQ(shadow.Centre().x, placed.Centre().x);
    EXPECT_LT(v[0].color.a, 0.5f) << "fainter than the card";
    EXPECT_GT(v[4].color.r, v[8].color.r) << "the rim is lighter than the face";
    EXPECT_TRUE(rim.Encloses(face)) << "the rim shows on every side of the face";
    EXPECT_EQ(rim.low, placed.low) << "and the card keeps its place and size";
    EXPECT_EQ(rim.high, placed.high);
}

TEST_F(InterfaceTest, LooksGiveIconsTheirColourAndBadgesTheirLabel) {
    fonts_.Load(VELKARO_FONT_DIR);
    engine::UIImage& done = Image({0, 0, 40, 40});
    done.SetSprite("level_completed");
    done.SetColor({1, 1, 1, 0.5f});
    engine::UIImage& badge = Image({100, 0, 80, 36});
    badge.SetSprite("soon_badge");
    badge.SetColor({1, 1, 1, 0.25f});
    painter_.Build(*ui_, batch_);
    const std::vector<QuadVertex>& v = batch_.Vertices();
    // Checked before the vertices are read, and only as a lower bound, because the number of label
    // quads depends on whether a bold font was found.
    ASSERT_GE(batch_.QuadCount(), 2u);
    EXPECT_EQ(v[0].params.x, static_cast<float>(IconShape(Icon::LevelDone)));
    EXPECT_EQ(glm::vec3(v[0].color), *LookForSprite("level_completed").color);
    EXPECT_EQ(v[0].color.a, 0.5f) << "the image's alpha stays";
    EXPECT_EQ(v[4].params.x, static_cast<float>(Shape::RoundedRect));
    // Only the label needs a font, so the skip comes after the checks on the icon's colour and the
    // badge's shape, which have then already run.
    if (!fonts_.bold) GTEST_SKIP() << "no font";
    ASSERT_EQ(batch_.QuadCount(), 2u + 4u) << "S, O, O, N";
    // Starts after the first two quads, the icon and the badge, at four vertices each, and goes on
    // one quad at a time.
    for (size_t i = 8; i < v.size(); i += 4) {
        EXPECT_EQ(v[i].params.x, static_cast<float>(Shape::Glyph));
        EXPECT_EQ(v[i].color.a, 0.25f) << "the label fades with its badge";
    }
}

}  // namespace
}  // namespace app

/*
 * Checks how canvases and rectangles turn into screen pixels, and in which order elements are
 * drawn. The fixture owns a world with a screen module; a test changes the screen size or a canvas
 * setting and reads the resulting scale or rectangle at once, without stepping the world. The draw
 * order tests add the interface module and compare the names it lists, lowest first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Canvas;
using engine::Object;
using engine::PixelRect;
using engine::UIRect;

// Compares within a thousandth of a pixel, since the rectangles come from float products of
// anchors, sizes and scale.
void ExpectRect(const PixelRect& actual, const PixelRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class LayoutTest : public ::testing::Test {
protected:
    // Makes a child object with a fully set UIRect. The size is added to the span between the
    // anchors: with equal anchors it is the size itself, with stretched ones a difference, so -40
    // means 40 units smaller than the parent.
    UIRect& Element(const std::string& name, Object& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        auto& rect = world.CreateObject(name, &parent).AddComponent<UIRect>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return rect;
    }

    engine::World world;
    // Initialised from the world, so it has to stay declared after it.
    engine::Screen& screen = world.AddModule<engine::Screen>();
};

// The expected numbers have their origin at the bottom left. At 720 by 1280 the centred one starts
// at 360 - 100 = 260 and 640 - 50 = 590, and the top bar at 1280 - 120 = 1160.
TEST_F(LayoutTest, AnchoredRectsFollowTheScreenSize) {
    Object& root = world.CreateObject("Canvas");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetReferenceResolution({720, 1280});
    canvas.SetMatchWidthOrHeight(0.5f);

    UIRect& centered =
        Element("Centered", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    UIRect& topBar = Element("TopBar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120});
    // Anchored and pivoted at the bar's top right corner. In the first case that corner is (720,
    // 1280), so the rectangle starts at 720 - 10 - 80 = 630 and 1280 - 10 - 80 = 1190.
    UIRect& close = Element("Close", topBar.object(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 80});
    // Stretched over the canvas and 40 units smaller both ways. The centred pivot splits that into
    // a margin of 20 on each side.
    UIRect& panel = Element("Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    // An object without a UIRect in between is skipped: its child is laid out in the canvas.
    Object& group = world.CreateObject("Group", &root);
    UIRect& skipped = Element("Skipped", group, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});

    struct Case {
        int width, height;
        float scale;
        PixelRect centered, topBar, close, panel, skipped;
    };
    const std::vector<Case> cases = {
        {720,
         1280,
         1,
         {260, 590, 200, 100},
         {0, 1160, 720, 120},
         {630, 1190, 80, 80},
         {20, 20, 680, 1240},
         {5, 5, 10, 10}},
        {1440,
         2560,
         2,
         {520, 1180, 400, 200},
         {0, 2320, 1440, 240},
         {1260, 2380, 160, 160},
         {40, 40, 1360, 2480},
         {10, 10, 20, 20}},
        // Landscape: half as high, ~1.78 times as wide; the blend of the two keeps scale 1.
        {1280,
         720,
         1,
         {540, 310, 200, 100},
         {0, 600, 1280, 120},
         {1190, 630, 80, 80},
         {20, 20, 1240, 680},
         {5, 5, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The same objects serve all the sizes, so a rectangle left over from the previous size
        // would show up as a mismatch.
        screen.SetSize(c.width, c.height);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(close.Scale(), c.scale, 1e-4f);
        ExpectRect(centered.ScreenRect(), c.centered);
        ExpectRect(topBar.ScreenRect(), c.topBar);
        ExpectRect(close.ScreenRect(), c.close);
        ExpectRect(panel.ScreenRect(), c.panel);
        ExpectRect(skipped.ScreenRect(), c.skipped);
    }
}

TEST_F(LayoutTest, CanvasScaleFactorMatchesWidthHeightOrABlend) {
    auto& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
    canvas.SetReferenceResolution({720, 1280});
    screen.SetSize(1280, 720);
    struct Case {
        float match, scale;
    };
    // Match 0 takes the width ratio, 1280 / 720 = 1.78, and match 1 the height ratio, 720 / 1280 =
    // 0.5625. Halfway gives 1, the square root of their product; a plain average would give about
    // 1.17.
    for (const Case& c : std::vector<Case>{{0, 1280.0f / 720}, {1, 720.0f / 1280}, {0.5f, 1}}) {
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << "match " << c.match;
    }
    canvas.SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    canvas.SetConstantScaleFactor(3);
    // In this mode the given factor is the whole answer: neither the screen size nor the match
    // value set above counts.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 3);
}

// The scale is the smaller of width / 720 and (height - insets) / 1280. For 540 by 960 with insets
// 60 and 90 these are 0.75 and 810 / 1280 = 0.633, so the height decides.
TEST_F(LayoutTest, FitSafeAreaKeepsTheWholeReferenceInsideTheSafeAreaAtEveryShape) {
    auto& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
    canvas.SetReferenceResolution({720, 1280});
    canvas.SetScaleMode(engine::CanvasScaleMode::FitSafeArea);
    struct Case {
        int width, height;
        float bottom, top;  // safe-area insets, pixels
        float scale;
    };
    for (const Case& c : std::vector<Case>{
             {540, 960, 0, 0, 0.75f},                    // the reference's shape
             {540, 1170, 0, 0, 0.75f},                   // taller: the width decides
             {1080, 2400, 60, 120, 1.5f},                // taller, and the insets leave room
             {540, 960, 60, 90, (960 - 150) / 1280.0f},  // the insets decide
             {1280, 720, 0, 0, 720 / 1280.0f},           // landscape: the height decides
         }) {
        screen.SetSize(c.width, c.height);
        // Set for every case, zeros included, because the screen keeps its insets when the size
        // changes.
        screen.SetSafeAreaInsets(c.bottom, c.top);
        const float scale = canvas.ScaleFactor();
        EXPECT_NEAR(scale, c.scale, 1e-4f) << c.width << "x" << c.height;
        // These two state the promise itself, apart from the expected scale: the scaled reference
        // fits both ways. The hundredth of a pixel allows for float rounding.
        EXPECT_LE(720 * scale, c.width + 0.01f);
        EXPECT_LE(1280 * scale, c.height - c.bottom - c.top + 0.01f);
    }
}

TEST_F(LayoutTest, DrawOrderSortsCanvasesThenWalksTreesDepthFirst) {
    engine::Input& input = world.AddModule<engine::Input>();
    (void)input;
    auto& ui = world.AddModule<engine::UiSystem>(world);

    Object& top = world.CreateObject("Top");
    top.AddComponent<Canvas>().SetSortingOrder(5);
    // Made after Top but left at the default order, so it is drawn first even though it is
    // younger.
    Object& bottom = world.CreateObject("Bottom");
    bottom.AddComponent<Canvas>();
    Object& a = world.CreateObject("A", &bottom);
    world.CreateObject("A1", &a);
    world.CreateObject("B", &bottom);
    // Inactive, so it must be missing from the list.
    world.CreateObject("Hidden", &bottom).SetActive(false);
    world.CreateObject("T1", &top);
    // A canvas inside another is its own root, drawn by its own sorting order (here: highest).
    Object& nested = world.CreateObject("Nested", &a);
    nested.AddComponent<Canvas>().SetSortingOrder(9);
    world.CreateObject("N1", &nested);

    std::vector<std::string> names;
    for (const Object* o : ui.ElementsInDrawOrder()) names.push_back(o->Name());
    // A canvas object is listed itself, ahead of its children. Nested sits under A in the tree but
    // comes after Top's elements, as its order 9 is above 5. The extra parentheses keep the macro
    // from splitting the list at its commas.
    EXPECT_EQ(names, (std::vector<std::string>{"Bottom", "A", "A1", "B", "Top", "T1", "Nested", "N1"}));
}

TEST_F(LayoutTest, DrawOrderFollowsCanvasesAsTheyAreEnabledDisabledAndDestroyed) {
    // Made before the interface module: it still counts.
    Object& first = world.CreateObject("First");
    Canvas& firstCanvas = first.AddComponent<Canvas>();
    world.AddModule<engine::Input>();
    auto& ui = world.AddModule<engine::UiSystem>(world);
    Object& second = world.CreateObject("Second");
    second.AddComponent<Canvas>();
    Object& third = world.CreateObject("Third");
    third.AddComponent<Canvas>();
    // Asks the interface again at each call. The canvases here have no children, so the list holds
    // just the roots.
    const auto roots = [&] {
        std::vector<std::string> names;
        for (const Object* o : ui.ElementsInDrawOrder()) names.push_back(o->Name());
        return names;
    };
    ASSERT_EQ(roots(), (std::vector<std::string>{"First", "Second", "Third"}));

    // Two ways to take a canvas out: the first loses its component, the second its whole object.
    firstCanvas.SetEnabled(false);
    second.SetActive(false);
    EXPECT_EQ(roots(), (std::vector<std::string>{"Third"}));
    // Enabled again, they take their places by creation order, not by when they came back.
    second.SetActive(true);
    // Comes back after Second, so a list ordered by return would read Third, Second, First.
    firstCanvas.SetEnabled(true);
    EXPECT_EQ(roots(), (std::vector<std::string>{"First", "Second", "Third"}));

    // Takes effect without a step, and the reference is invalid afterwards.
    world.DestroyImmediate(second);
    EXPECT_EQ(roots(), (std::vector<std::string>{"First", "Third"}));
}

}  // namespace

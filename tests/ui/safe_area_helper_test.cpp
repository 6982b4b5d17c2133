// SafeAreaHelper on a small canvas: a full-screen rect carrying it, and the rect it fits.

#include "ui/safe_area_helper.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/object/object.h"
#include "engine/screen/screen.h"
#include "engine/ui/rect.h"
#include "tests/support/frames.h"

namespace Game {
namespace {

constexpr float kScreenHeight = 2340;
constexpr float kUnitsHigh = 1600;
constexpr float kUnitsPerPixel = kUnitsHigh / kScreenHeight;

/// A 1080 × 2340 pixel screen and a canvas on which a full-screen rect is 1600 units high.
struct SafeAreaCanvas {
    SafeAreaCanvas() {
        screen.SetSize(1080, static_cast<int>(kScreenHeight));
        engine::Object& canvas = world.CreateObject("Canvas");
        auto& c = canvas.AddComponent<engine::Canvas>();
        c.SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        c.SetConstantScaleFactor(1 / kUnitsPerPixel);
        safeArea = &world.CreateObject("SafeArea", &canvas);
        Stretch(safeArea->AddComponent<engine::UIRect>());
        engine::Object& content = world.CreateObject("ScreenRect", safeArea);
        screenRect = &content.AddComponent<engine::UIRect>();
        // Set up as a rect of its own in the middle; only its x placement survives the fit.
        screenRect->SetAnchors({0, 0.5f}, {1, 0.5f});
        screenRect->SetPivot({0.5f, 0});
        screenRect->SetSizeDelta({-40, 300});
        helper = &safeArea->AddComponent<SafeAreaHelper>();
        helper->_screenRect = screenRect;
    }

    static void Stretch(engine::UIRect& rect) {
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
    }

    /// Distance of the fitted rect's bottom edge above the screen's, and its height, in units.
    float Inset() const { return screenRect->ScreenRect().y * kUnitsPerPixel; }
    float Height() const { return screenRect->ScreenRect().height * kUnitsPerPixel; }

    engine::World world;
    engine::Screen& screen = world.AddModule<engine::Screen>();
    engine::Object* safeArea = nullptr;
    engine::UIRect* screenRect = nullptr;
    SafeAreaHelper* helper = nullptr;
};

class SafeAreaHelperTest : public ::testing::Test, protected SafeAreaCanvas {};

TEST(SafeAreaHelper, FitsTheRectInsideTheSafeAreaOnceAndGoes) {
    struct Case {
        const char* name;
        std::optional<engine::PixelRect> safeArea;  // none: the whole screen
        float inset, height;                        // units
    };
    const float k = kUnitsPerPixel;
    const Case cases[] = {
        {"notch at the top", engine::PixelRect{0, 0, 1080, 2250}, 0, k * 2250},
        {"home bar and a fractional top", engine::PixelRect{0, 60, 1080, 2190.7f}, k * 60, k * 2190},
        {"no notch", std::nullopt, 0, kUnitsHigh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SafeAreaCanvas canvas;
        if (c.safeArea) canvas.screen.SetSafeArea(*c.safeArea);
        canvas.world.Step(test_support::kFrame);
        EXPECT_NEAR(canvas.Inset(), c.inset, 0.01f);
        EXPECT_NEAR(canvas.Height(), c.height, 0.01f);
        EXPECT_NEAR(canvas.screenRect->ScreenRect().width, 1080 - 40 / k, 0.01f) << "x as set up";
        EXPECT_EQ(canvas.safeArea->GetComponent<SafeAreaHelper>(), nullptr) << "removed after its start";
    }
}

TEST_F(SafeAreaHelperTest, TheFittedRectFollowsALaterResize) {
    screen.SetSafeAreaInsets(60, 90);
    world.Step(test_support::kFrame);
    ASSERT_NEAR(Height(), kUnitsPerPixel * (kScreenHeight - 150), 0.01f);

    // The window grows after the helper is gone: the insets stay, the rect stretches.
    screen.SetSize(1080, 2700);
    const engine::PixelRect fitted = screenRect->ScreenRect();
    EXPECT_NEAR(fitted.y * kUnitsPerPixel, kUnitsPerPixel * 60, 0.01f);
    EXPECT_NEAR((2700 - fitted.y - fitted.height) * kUnitsPerPixel, kUnitsPerPixel * 90, 0.01f);
}

TEST_F(SafeAreaHelperTest, RecalculatesOnlyForANewScreenSize) {
    helper->RecalculateCheck();
    const float fitted = Height();
    // The same size again leaves a rect moved since alone; a new size fits it again.
    screenRect->SetOffsetMax({screenRect->OffsetMax().x, -500});
    helper->RecalculateCheck();
    EXPECT_NEAR(Height(), fitted - 500, 0.01f);
    screen.SetSize(1080, 2000);
    helper->RecalculateCheck();
    EXPECT_EQ(helper->_lastScreenSize, glm::ivec2(1080, 2000));
    EXPECT_NEAR(Height(), kUnitsPerPixel * 2000, 0.01f);
}

}  // namespace
}  // namespace Game

// The screen's safe area: the whole screen, the screen less its insets at every size, or a
// rectangle fixed by hand.

#include <gtest/gtest.h>

#include "engine/screen/screen.h"

namespace {

void ExpectRect(const engine::PixelRect& r, float x, float y, float width, float height) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, width);
    EXPECT_FLOAT_EQ(r.height, height);
}

TEST(ScreenSafeArea, InsetsFollowTheSizeAndAFixedAreaWins) {
    engine::Screen screen;
    screen.SetSize(1080, 2340);
    ExpectRect(screen.SafeArea(), 0, 0, 1080, 2340);

    screen.SetSafeAreaInsets(60, 90);
    ExpectRect(screen.SafeArea(), 0, 60, 1080, 2190);
    screen.SetSize(540, 960);  // a resized window keeps its home bar and notch
    ExpectRect(screen.SafeArea(), 0, 60, 540, 810);

    screen.SetSafeArea({10, 20, 100, 200});
    screen.SetSize(720, 1280);
    ExpectRect(screen.SafeArea(), 10, 20, 100, 200);
    screen.ResetSafeArea();
    ExpectRect(screen.SafeArea(), 0, 60, 720, 1130);

    screen.SetSafeAreaInsets(800, 800);  // insets taller than the screen leave an empty area
    EXPECT_FLOAT_EQ(screen.SafeArea().height, 0);
}

}  // namespace

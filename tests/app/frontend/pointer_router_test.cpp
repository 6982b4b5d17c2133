// Where the window's pointer goes: the game's Input, the advert's buttons, or nowhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frontend/ads_overlay.h"
#include "app/frontend/frontend.h"
#include "app/frontend/pointer_router.h"
#include "engine/screen/screen.h"

namespace app {
namespace {

// Feeds the router presses, moves and releases and checks who got them, through the input's state
// after a world step, the advert outcomes recorded by the fixture and the overlay's visibility.
// The rule behind the cases is that a release belongs to whatever its press began on, even if an
// advert opens in between. The targets are passed anew with each call, while the router itself
// carries pointers from press to release. World steps come before the input is read, as its
// per-frame flags describe the latest step.
class PointerRouterTest : public ::testing::Test {
protected:
    PointerRouterTest() {
        ads_.Initialize();
        ads_.OnInterstitialCompleted.SubscribeKey(
            this, [this](const std::string& p) { outcomes_.push_back("closed " + p); });
        ads_.OnRewardedCompleted.SubscribeKey(
            this, [this](const std::string& p) { outcomes_.push_back("rewarded " + p); });
        ads_.OnRewardedSkipped.SubscribeKey(
            this, [this](const std::string& p) { outcomes_.push_back("skipped " + p); });
    }
    PointerRouter::Targets Targets() { return {&world_, &input_, &ads_, kScreen}; }
    // A press and a release at `at`, each followed by a frame.
    void Tap(glm::vec2 at) {
        // Press and release fall in separate frames, so after a tap ReleasedThisFrame tells
        // whether the game got the release.
        router_.Down(Targets(), 0, at);
        world_.Step(1.0f / 60);
        router_.Up(Targets(), 0, at);
        world_.Step(1.0f / 60);
    }
    AdsOverlayLayout Layout() const { return LayOutAdsOverlay(kScreen); }

    static constexpr glm::vec2 kScreen{540, 960};
    engine::World world_;
    engine::Input& input_ = world_.AddModule<engine::Input>();
    // Interstitials may be closed at once; rewarded adverts offer skip for 15 s.
    engine::sdk::DesktopAdsKit ads_{{.interstitialSeconds = 0, .rewardedSeconds = 15}};
    PointerRouter router_;
    std::vector<std::string> outcomes_;
};

TEST_F(PointerRouterTest, WithoutAnAdvertThePointerGoesToTheGame) {
    router_.Move(Targets(), 0, {10, 20});
    router_.Down(Targets(), 0, {100, 200});
    world_.Step(1.0f / 60);
    EXPECT_TRUE(input_.PressedThisFrame());
    EXPECT_EQ(input_.Position(), glm::vec2(100, 200));
    router_.Move(Targets(), 0, {150, 250});
    // Move and release share one frame; the position read afterwards is that of the release.
    router_.Up(Targets(), 0, {160, 260});
    world_.Step(1.0f / 60);
    EXPECT_TRUE(input_.ReleasedThisFrame());
    EXPECT_EQ(input_.Position(), glm::vec2(160, 260));
}

TEST_F(PointerRouterTest, TheAdvertsButtonsTakeClicksAndTheGameSeesNothing) {
    ads_.ShowInterstitial("level end");
    Tap(Layout().closeButton.Center());
    EXPECT_EQ(outcomes_, std::vector<std::string>{"closed level end"});
    EXPECT_FALSE(ads_.Overlay().visible);
    EXPECT_FALSE(input_.Held());
    EXPECT_FALSE(input_.ReleasedThisFrame());

    ads_.ShowRewarded("double coins");
    Tap(Layout().closeButton.Center());  // not offered while it counts down
    EXPECT_TRUE(ads_.Overlay().visible);
    // Nothing advances the advert's clock in this test, so all 15 seconds remain and skipping is
    // still offered.
    Tap(Layout().skipButton.Center());
    EXPECT_EQ(outcomes_.back(), "skipped double coins");
}

TEST_F(PointerRouterTest, AClickNeedsThePressAndReleaseOnTheSameButton) {
    ads_.ShowInterstitial("p");
    router_.Down(Targets(), 0, Layout().closeButton.Center());
    // Two half clicks, one ending off the button and one beginning off it; together they must not
    // add up to a click.
    router_.Up(Targets(), 0, {270, 480});
    router_.Down(Targets(), 0, {270, 480});
    router_.Up(Targets(), 0, Layout().closeButton.Center());
    world_.Step(1.0f / 60);
    EXPECT_TRUE(outcomes_.empty());
    EXPECT_TRUE(ads_.Overlay().visible);
    EXPECT_FALSE(input_.PressedThisFrame());
}

TEST_F(PointerRouterTest, APressStartedInTheGameIsReleasedThereWhenAnAdvertOpens) {
    router_.Down(Targets(), 0, {100, 100});
    world_.Step(1.0f / 60);
    ads_.ShowInterstitial("p");
    router_.Move(Targets(), 0, Layout().closeButton.Center());
    // The game still holds this press. If the advert took the release, Held would stay true after
    // it.
    router_.Up(Targets(), 0, Layout().closeButton.Center());
    world_.Step(1.0f / 60);
    EXPECT_TRUE(input_.ReleasedThisFrame());
    EXPECT_FALSE(input_.Held());
    EXPECT_TRUE(outcomes_.empty());  // the release does not click the button it ended on
}

TEST_F(PointerRouterTest, TheBannerCoversTheGame) {
    ads_.ShowBanner();
    Tap(BannerRect(kScreen).Center());
    EXPECT_FALSE(input_.ReleasedThisFrame());
    Tap({270, 480});
    EXPECT_TRUE(input_.ReleasedThisFrame());
}

TEST_F(PointerRouterTest, ReleaseAllEndsGamePressesAndDropsAdvertPresses) {
    router_.Down(Targets(), 1, {100, 100});
    world_.Step(1.0f / 60);
    ads_.ShowInterstitial("p");
    router_.Down(Targets(), 0, Layout().closeButton.Center());
    // Pointer 1 was pressed in the game and pointer 0 on the close button. The first gets its
    // release; the second must be forgotten without a click, or the advert would close.
    router_.ReleaseAll(Targets());
    world_.Step(1.0f / 60);
    EXPECT_FALSE(input_.Held());
    EXPECT_TRUE(ads_.Overlay().visible);
    EXPECT_TRUE(outcomes_.empty());
}

TEST(WindowToPixels, FlipsYAndScalesToTheDrawable) {
    struct Case {
        glm::vec2 point;
        glm::ivec2 window, drawable;
        glm::vec2 pixels;
    };
    // The centre of the pixel is used and y is flipped: at double density (0, 0) gives x = 0.5 × 2
    // = 1 and y = (200 - 0.5) × 2 = 399.
    const Case cases[] = {
        {{0, 0}, {100, 200}, {100, 200}, {0.5f, 199.5f}},    // top-left pixel
        {{99, 199}, {100, 200}, {100, 200}, {99.5f, 0.5f}},  // bottom-right pixel
        {{0, 0}, {100, 200}, {200, 400}, {1, 399}},          // high-density screen: two pixels a point
    };
    for (const Case& c : cases) EXPECT_EQ(WindowToPixels(c.point, c.window, c.drawable), c.pixels);
}

}  // namespace
}  // namespace app

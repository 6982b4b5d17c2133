/*
 * Checks the advert kit's modes, overlay, call records and outcome events without real adverts. A
 * show call opens an overlay, Update runs down its countdown, and then the advert ends by itself
 * when headless or waits for Close when there is a viewer. Each ending raises one of three events,
 * which the tests gather as text in the order they came. A kit must be initialized and have no
 * advert open before a show call is accepted; a refused call is recorded with its reason and
 * raises no event.
 */
#include "engine/sdk/ads.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/sdk/sdk_test_support.h"

namespace engine::sdk {
namespace {

using nlohmann::json;

// Every outcome event of a kit as "<outcome>:<placement>", in order.
struct Outcomes {
    std::vector<std::string> seen;

    explicit Outcomes(AdsKit& kit) {
        Listen(kit.OnInterstitialCompleted, "interstitialCompleted");
        Listen(kit.OnRewardedCompleted, "rewardedCompleted");
        Listen(kit.OnRewardedSkipped, "rewardedSkipped");
    }
    void Listen(Event<const std::string&>& event, std::string name) {
        // The object's address is both the key of the subscription and what the handler writes
        // through, so this object must stay in place while the kit can raise events.
        event.SubscribeKey(
            this, [this, name](const std::string& placement) { seen.push_back(name + ":" + placement); });
    }
};

std::vector<std::string> CallNames(const std::vector<json>& calls) {
    std::vector<std::string> names;
    for (const json& c : calls) {
        // A failed check here marks the test as failed but lets the list be completed, so the
        // comparison of names still runs.
        EXPECT_EQ(c["kind"], "ad") << c;
        names.push_back(c["call"]);
    }
    return names;
}

// One mode with what it must lead to: whether adverts are ready, the events raised and the calls
// recorded.
struct ModeCase {
    AdsMode mode;
    bool ready;
    std::vector<std::string> outcomes;
    std::vector<std::string> calls;
};

class AdsModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(AdsModeTest, HeadlessAdvertsEndAtNextUpdateWithTheModesOutcome) {
    const ModeCase& c = GetParam();
    RecordingAdsKit kit(c.mode);
    Outcomes outcomes(kit);
    kit.Initialize();
    EXPECT_EQ(kit.IsInterstitialReady(), c.ready);
    EXPECT_EQ(kit.IsRewardedReady(), c.ready);

    kit.ShowInterstitial("menu");
    EXPECT_TRUE(outcomes.seen.empty()) << "an advert must not end inside the show call";
    // Zero seconds are enough because this kit's headless advert has no countdown left to run. It
    // must end before the next show call, which would otherwise be refused as busy.
    kit.Update(0);
    kit.ShowRewarded("revive");
    kit.Update(0);

    EXPECT_EQ(outcomes.seen, c.outcomes);
    EXPECT_EQ(CallNames(kit.Calls()), c.calls);
    // Entry 0 is the initialize call, so entry 1 is the interstitial.
    const json& show = kit.Calls()[1];
    EXPECT_EQ(show["placement"], "menu");
    EXPECT_EQ(show["shown"], c.ready);
    // A reason is recorded just when the advert was refused.
    EXPECT_EQ(show.contains("reason"), !c.ready);
}

// Skip changes only the rewarded advert; the interstitial still completes. When unavailable, both
// show calls are recorded but no outcome follows.
INSTANTIATE_TEST_SUITE_P(Modes, AdsModeTest,
                         testing::Values(ModeCase{AdsMode::Ready,
                                                  true,
                                                  {"interstitialCompleted:menu", "rewardedCompleted:revive"},
                                                  {"initialize", "showInterstitial", "interstitialCompleted",
                                                   "showRewarded", "rewardedCompleted"}},
                                         ModeCase{AdsMode::Skip,
                                                  true,
                                                  {"interstitialCompleted:menu", "rewardedSkipped:revive"},
                                                  {"initialize", "showInterstitial", "interstitialCompleted",
                                                   "showRewarded", "rewardedSkipped"}},
                                         ModeCase{AdsMode::Unavailable,
                                                  false,
                                                  {},
                                                  {"initialize", "showInterstitial", "showRewarded"}}));

TEST(AdsModeParseTest, NamesRoundTripAndUnknownIsRejected) {
    for (const AdsMode mode : {AdsMode::Ready, AdsMode::Unavailable, AdsMode::Skip}) {
        EXPECT_EQ(ParseAdsMode(AdsModeName(mode)), mode);
    }
    EXPECT_EQ(ParseAdsMode("skip"), AdsMode::Skip);
    // Names are matched with their case, so only the lower case form is accepted.
    EXPECT_EQ(ParseAdsMode("Ready"), std::nullopt);
    EXPECT_EQ(ParseAdsMode(""), std::nullopt);
}

TEST(DesktopAdsTest, HeadlessAdvertWaitsForItsCountdown) {
    // A headless kit can still have a countdown. Of 0.5 s the first update leaves 0.2, and the
    // second passes the end, which closes the overlay without a Close call.
    DesktopAdsKit kit({.headless = true, .headlessSeconds = 0.5f});
    Outcomes outcomes(kit);
    kit.Initialize();
    kit.ShowRewarded("revive");
    kit.Update(0.3f);
    EXPECT_TRUE(outcomes.seen.empty());
    EXPECT_TRUE(kit.Overlay().visible);
    EXPECT_NEAR(kit.Overlay().secondsLeft, 0.2f, 1e-5f);
    kit.Update(0.3f);
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"rewardedCompleted:revive"});
    EXPECT_FALSE(kit.Overlay().visible);
}

class DesktopOverlayTest : public testing::Test {
protected:
    // Not headless, so adverts wait for a viewer's action. The kit is declared before the outcomes
    // because they subscribe to it on construction.
    DesktopOverlayTest() : kit_({.interstitialSeconds = 2, .rewardedSeconds = 3}), outcomes_(kit_) {
        kit_.Initialize();
    }
    DesktopAdsKit kit_;
    Outcomes outcomes_;
};

TEST_F(DesktopOverlayTest, InterstitialClosesOnlyAfterCountdown) {
    kit_.ShowInterstitial("level_end");
    // Refers to the kit's own overlay, so the later checks through it see the state after each
    // update.
    const AdOverlay& overlay = kit_.Overlay();
    EXPECT_TRUE(overlay.visible);
    EXPECT_FALSE(overlay.rewarded);
    EXPECT_EQ(overlay.placement, "level_end");
    EXPECT_FALSE(overlay.canClose);
    EXPECT_FALSE(overlay.canSkip);
    // An open advert makes the next one unavailable until it is closed.
    EXPECT_FALSE(kit_.IsInterstitialReady());

    // Refused actions return false and raise nothing. An interstitial cannot be skipped at any
    // point, only closed once its 2 s are over.
    EXPECT_FALSE(kit_.Close());
    EXPECT_FALSE(kit_.Skip());
    kit_.Update(1.5f);
    EXPECT_NEAR(overlay.secondsLeft, 0.5f, 1e-5f);
    EXPECT_FALSE(overlay.canClose);

    kit_.Update(1.0f);
    // However much time passes after the countdown, the advert does not close by itself.
    kit_.Update(100.0f);
    EXPECT_TRUE(overlay.canClose);
    EXPECT_TRUE(overlay.visible) << "with a viewer the overlay waits for the close button";
    EXPECT_TRUE(outcomes_.seen.empty());

    EXPECT_TRUE(kit_.Close());
    // With a viewer the event is raised inside Close, with no further update needed.
    EXPECT_EQ(outcomes_.seen, std::vector<std::string>{"interstitialCompleted:level_end"});
    EXPECT_FALSE(kit_.Overlay().visible);
    EXPECT_TRUE(kit_.IsInterstitialReady());
}

TEST_F(DesktopOverlayTest, RewardedSkippedBeforeTheEndGivesNoReward) {
    kit_.ShowRewarded("revive");
    EXPECT_TRUE(kit_.Overlay().rewarded);
    EXPECT_TRUE(kit_.Overlay().canSkip);
    kit_.Update(1);
    // Two of the three seconds are left, so closing is refused while skipping is still allowed.
    EXPECT_FALSE(kit_.Close());
    EXPECT_TRUE(kit_.Skip());
    EXPECT_EQ(outcomes_.seen, std::vector<std::string>{"rewardedSkipped:revive"});
    // Nothing is open any more, so a second skip is refused and cannot raise the event twice.
    EXPECT_FALSE(kit_.Skip());
}

TEST_F(DesktopOverlayTest, RewardedWatchedToTheEndAndClosedGivesReward) {
    kit_.ShowRewarded("revive");
    // Exactly the full countdown is enough to allow closing. From then on skipping is refused, so
    // a reward that has been earned cannot be lost that way.
    kit_.Update(3);
    EXPECT_TRUE(kit_.Overlay().canClose);
    EXPECT_FALSE(kit_.Overlay().canSkip);
    EXPECT_FALSE(kit_.Skip());
    EXPECT_TRUE(kit_.Close());
    EXPECT_EQ(outcomes_.seen, std::vector<std::string>{"rewardedCompleted:revive"});
}

TEST_F(DesktopOverlayTest, SkipModeEndsRewardedSkippedWhenCountdownRunsOut) {
    kit_.SetMode(AdsMode::Skip);
    kit_.ShowRewarded("revive");
    kit_.Update(3);
    // In this mode the countdown ends the advert within Update, even though a viewer is present
    // and pressed nothing.
    EXPECT_EQ(outcomes_.seen, std::vector<std::string>{"rewardedSkipped:revive"});
    EXPECT_FALSE(kit_.Overlay().visible);
}

TEST(DesktopAdsTest, ShowWhenNotReadyIsReportedWithReasonAndIgnored) {
    RecordingAdsKit kit;
    kit.ShowInterstitial("early");
    // The attempt is recorded even before Initialize, which is why the last entry can be read
    // here.
    EXPECT_EQ(kit.Calls().back()["reason"], "notInitialized");
    EXPECT_FALSE(kit.Overlay().visible);

    kit.Initialize();
    kit.ShowRewarded("first");
    kit.ShowInterstitial("second");
    EXPECT_EQ(kit.Calls().back()["shown"], false);
    EXPECT_EQ(kit.Calls().back()["reason"], "busy");
    // The refused call must leave the open advert as it was.
    EXPECT_EQ(kit.Overlay().placement, "first");
}

TEST(DesktopAdsTest, BannerShowsOnlyWhenAvailable) {
    RecordingAdsKit kit;
    kit.Initialize();
    kit.ShowBanner();
    EXPECT_TRUE(kit.BannerVisible());
    kit.HideBanner();
    EXPECT_FALSE(kit.BannerVisible());

    kit.SetMode(AdsMode::Unavailable);
    kit.ShowBanner();
    EXPECT_FALSE(kit.BannerVisible());
    // The whole record is compared, so a missing or additional key fails too. The extra
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(kit.Calls().back(), (json{{"kind", "ad"}, {"call", "showBanner"}, {"shown", false}}));
}

TEST(DesktopAdsTest, AdsRemovedIsKeptAndReported) {
    RecordingAdsKit kit;
    EXPECT_FALSE(kit.AdsRemoved());
    kit.SetAdsRemoved(true);
    EXPECT_TRUE(kit.AdsRemoved());
    EXPECT_EQ(kit.Calls().back(), (json{{"kind", "ad"}, {"call", "setAdsRemoved"}, {"removed", true}}));
}

TEST(DesktopAdsTest, ThrowingHandlerIsLoggedAndKitCarriesOn) {
    test::LogRecorder errors(LogLevel::Error);
    RecordingAdsKit kit;
    // Subscribed before the recorder below and under a different key, so both handlers stay
    // attached to the event.
    kit.OnRewardedCompleted.SubscribeKey(&kit, [](const std::string&) { throw std::runtime_error("boom"); });
    Outcomes outcomes(kit);
    kit.Initialize();

    kit.ShowRewarded("revive");
    // The error of the handler is caught and logged within the kit and does not reach the caller
    // of Update.
    EXPECT_NO_THROW(kit.Update(0));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("boom"), std::string::npos);

    kit.ShowInterstitial("menu");
    kit.Update(0);
    // The rewarded outcome is absent because the throw ended that event before the later handler
    // was called. The second advert still runs, so the kit was not left busy.
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"interstitialCompleted:menu"});
}

}  // namespace
}  // namespace engine::sdk

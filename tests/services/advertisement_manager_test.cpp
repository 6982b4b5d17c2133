/*
 * Drives the advertisement manager inside a simulated scene: a test adds the services as
 * components, asks for an advert, steps the world frame by frame and then compares the reward
 * events, time scale, log lines and metrics events with the expected ones. Create() builds the
 * usual scene, lets start-up run and wipes what start-up recorded, so that a test sees the results
 * of its own request. Rewarded closes arrive through a keyed subscription and pile up in `closed`.
 * The banner tests build their scene by hand, because the banner is requested during the very step
 * whose records Create() throws away.
 */
#include "services/advertisement_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/internet_connetction.h"
#include "services/my_metrics_manager.h"
#include "services/my_remote_settings.h"
#include "services/sdk_startup.h"
#include "tests/services/services_test_support.h"

namespace Game::test {
namespace {

// The services of the start-up scene around one advertisement manager, with every rewarded
// close recorded together with the time scale its subscriber saw.
class AdvertisementTest : public OnlineServicesTest {
protected:
    // The time scale is part of the record because it must be read inside the callback: checked
    // after the step, it could not tell whether the game was unfrozen before or after the
    // subscriber ran. The comparison is exact, which works as long as the expected scale is a
    // plain 1.
    struct Closed {
        bool success;
        RewardedAdType type;
        float timeScale;
        bool operator==(const Closed&) const = default;
    };

    // Registering the route does not yet make the monitor use it; that takes a call to
    // Probe("/ok").
    AdvertisementTest() { server.SetRoute("/ok", 200, "up"); }

    // `online`: the internet monitor reaches its probe.
    AdvertisementManager& Create(bool online = false, bool initializeAds = true) {
        // The probe has to be set before the step below, since the monitor's instant check runs in
        // that frame. Its answer becomes the last argument of AdEvent: 1 when connected, 0 when
        // not.
        if (online) Probe("/ok");
        w.Add<InternetConnetction>("InternetConnetction");
        w.Add<MyMetricsManager>("MyMetricsManager");
        w.Add<MyRemoteSettings>("MyRemoteSettings");
        // Without the initializer the kit never becomes ready, which is how a test gets the "not
        // available" path without choosing an ads mode.
        if (initializeAds) w.Add<AdsKitInitializer>("AdsKitInitializer");
        auto& ads = w.Add<AdvertisementManager>("AdvertisementManager");
        ads.OnRewardedAdClosed.SubscribeKey(this, [this](bool success, RewardedAdType type) {
            closed.push_back({success, type, w.world.time().TimeScale()});
        });
        // Start-up, including the banner request, happens in this step. Clearing before it would
        // leave the banner's events at the head of the lists that the tests compare in full.
        w.Step();
        w.Metrics().ClearCalls();
        w.Ads().ClearCalls();
        log.Clear();
        return ads;
    }

    float TimeScale() { return w.world.time().TimeScale(); }

    // Closes in the order they were reported; it stays empty for interstitials and for requests
    // that were not shown.
    std::vector<Closed> closed;
};

TEST_F(AdvertisementTest, RewardedAdNotReadyIsReportedAndNothingElseHappens) {
    auto& ads = Create(false, /*initializeAds=*/false);
    // A scale other than 0 and 1 reveals both mistakes: a freeze would give 0 and a needless
    // unfreeze would give 1.
    w.world.time().SetTimeScale(0.1f);
    ads.ShowRewardedAd(RewardedAdType::X2_COINS, CustomAdPlacement::GET_X2_COINS);
    w.Step(3);

    EXPECT_EQ(w.MetricsEvents(),
              (std::vector<json>{AdEvent("video_ads_available", "rewarded", "coins", "not_available", 0)}));
    // One request logs its readiness twice, while the attempt itself is logged once. The
    // successful cases below count the same two lines with True.
    EXPECT_EQ(log.Count("Velkaro: IsRewardedAdReady = False"), 2);
    EXPECT_EQ(log.Count("Velkaro: Attempt to show rewarded ad"), 1);
    EXPECT_TRUE(ServicesWorld::CallNames(w.Ads()).empty()) << "nothing is shown";
    EXPECT_FLOAT_EQ(TimeScale(), 0.1f);
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(ads.CurrentRewardedAdType(), RewardedAdType::X2_COINS) << "kept until an advert closes";
}

// One rewarded request together with the text its placement has in the metrics and the way the kit
// ends the advert. Ready ends it as watched, Skip as canceled.
struct RewardedCase {
    RewardedAdType type;
    CustomAdPlacement placement;
    const char* placementText;
    engine::sdk::AdsMode mode;
};

class RewardedAdTest : public AdvertisementTest, public testing::WithParamInterface<RewardedCase> {};

// Follows one request through freeze, close and reset. For X2_COINS with Skip, `watched` is false,
// so the recorded close is {false, X2_COINS, 1.0f}, the last metrics event says "canceled" and the
// log says "success = False". A skipped advert still raises the event and still unfreezes the
// game.
TEST_P(RewardedAdTest, ClosedAdvertUnfreezesAndTellsWhatItWasFor) {
    const RewardedCase& c = GetParam();
    const bool watched = c.mode == engine::sdk::AdsMode::Ready;
    auto& ads = Create(/*online=*/true);
    w.Ads().SetMode(c.mode);
    w.world.time().SetTimeScale(0.1f);

    // The freeze and the placement are checked before any step, so both must be in effect when
    // this call returns; the close itself is delivered by the next frame.
    ads.ShowRewardedAd(c.type, c.placement);
    EXPECT_EQ(TimeScale(), 0) << "frozen while the advert plays";
    EXPECT_EQ(ads.RewardedAdPlacement(), c.placement);
    EXPECT_TRUE(closed.empty());
    w.Step();

    // The 1.0f shows that normal speed is back before the subscribers run, so game code reacting
    // to the reward does not start in a frozen world.
    EXPECT_EQ(closed, (std::vector<Closed>{{watched, c.type, 1.0f}}));
    EXPECT_EQ(TimeScale(), 1) << "back to normal speed, not to the slow motion before";
    EXPECT_EQ(ads.CurrentRewardedAdType(), RewardedAdType::NONE);
    EXPECT_EQ(w.MetricsEvents(),
              (std::vector<json>{AdEvent("video_ads_available", "rewarded", c.placementText, "success", 1),
                                 AdEvent("video_ads_started", "rewarded", c.placementText, "started", 1),
                                 AdEvent("video_ads_watch", "rewarded", c.placementText,
                                         watched ? "watched" : "canceled", 1)}));
    EXPECT_EQ(log.Count(watched ? "Velkaro: Rewarded ad completed" : "Velkaro: Rewarded ad skipped"), 1);
    // The line names the requested type although the current type is NONE by now, so the manager
    // has to use the type for the log before resetting it.
    EXPECT_EQ(log.Count(std::string("Velkaro: RewardedAdClosed -> : success = ") +
                        (watched ? "True" : "False") + "_currentRewardedAdType = " + ToString(c.type)),
              1);
    EXPECT_EQ(log.Count("Velkaro: IsRewardedAdReady = True"), 2);
}

// BUY_SKIN, BUY_SWORD and BUY_COLOR share one placement and therefore one metrics text. Only the
// type passed to the subscriber tells them apart, which is why it is compared separately.
INSTANTIATE_TEST_SUITE_P(
    Requests, RewardedAdTest,
    testing::Values(RewardedCase{RewardedAdType::X2_COINS, CustomAdPlacement::GET_X2_COINS, "coins",
                                 engine::sdk::AdsMode::Ready},
                    RewardedCase{RewardedAdType::X2_COINS, CustomAdPlacement::GET_X2_COINS, "coins",
                                 engine::sdk::AdsMode::Skip},
                    RewardedCase{RewardedAdType::SKIP_CURRENT_PLAYING_LEVEL, CustomAdPlacement::SKIP_LEVEL,
                                 "skip_level", engine::sdk::AdsMode::Ready},
                    RewardedCase{RewardedAdType::BUY_SKIN, CustomAdPlacement::GET_STORE_ITEM,
                                 "get_store_item", engine::sdk::AdsMode::Ready},
                    RewardedCase{RewardedAdType::BUY_SWORD, CustomAdPlacement::GET_STORE_ITEM,
                                 "get_store_item", engine::sdk::AdsMode::Skip},
                    RewardedCase{RewardedAdType::BUY_COLOR, CustomAdPlacement::GET_STORE_ITEM,
                                 "get_store_item", engine::sdk::AdsMode::Ready},
                    RewardedCase{RewardedAdType::BUY_ROOM_ITEM, CustomAdPlacement::GET_ROOM_ITEM,
                                 "get_room_item", engine::sdk::AdsMode::Ready}));

// Two requests yield a single close, and it carries the second request's type: the manager keeps
// one current type and placement rather than a queue. The reward for BUY_SKIN is thus never
// reported.
TEST_F(AdvertisementTest, SecondRewardedRequestBeforeTheCloseReplacesTypeAndPlacement) {
    auto& ads = Create();
    ads.ShowRewardedAd(RewardedAdType::BUY_SKIN, CustomAdPlacement::GET_STORE_ITEM);
    // The kit is busy with the first advert, so this one is not shown; it still takes over.
    ads.ShowRewardedAd(RewardedAdType::X2_COINS, CustomAdPlacement::GET_X2_COINS);
    w.Step();
    EXPECT_EQ(closed, (std::vector<Closed>{{true, RewardedAdType::X2_COINS, 1.0f}}));
    // Only the last event is compared. It says "coins" although the store item's advert was the
    // one shown, because the placement is looked up at the close.
    EXPECT_EQ(w.MetricsEvents().back(), AdEvent("video_ads_watch", "rewarded", "coins", "watched", 0));
}

// The nested request sets a new current type while the first close is still being handled. The
// second entry can only carry BUY_ROOM_ITEM if the reset belonging to the first close does not
// wipe that type afterwards.
TEST_F(AdvertisementTest, SubscriberMayAskForTheNextRewardedAdWhileTheFirstCloses) {
    auto& ads = Create();
    bool askedAgain = false;
    // A key of its own keeps this subscription beside the fixture's recorder, which is registered
    // under `this`.
    ads.OnRewardedAdClosed.SubscribeKey(&askedAgain, [&](bool, RewardedAdType) {
        // The exchange returns the old flag: false at the first close, so the next advert is
        // requested, and true at the second, so the handler returns. Without it each close would
        // request another advert.
        if (std::exchange(askedAgain, true)) return;
        ads.ShowRewardedAd(RewardedAdType::BUY_ROOM_ITEM, CustomAdPlacement::GET_ROOM_ITEM);
    });
    ads.ShowRewardedAd(RewardedAdType::X2_COINS, CustomAdPlacement::GET_X2_COINS);
    // One frame for each of the two adverts.
    w.Step(2);
    EXPECT_EQ(closed, (std::vector<Closed>{{true, RewardedAdType::X2_COINS, 1.0f},
                                           {true, RewardedAdType::BUY_ROOM_ITEM, 1.0f}}));
}

// An exception from a subscriber must not leave the game frozen or the current type set, since the
// steps after the notification would otherwise be skipped.
TEST_F(AdvertisementTest, FailingSubscriberDoesNotCutTheCloseShort) {
    auto& ads = Create();
    ads.OnRewardedAdClosed.SubscribeKey(&ads,
                                        [](bool, RewardedAdType) { throw std::runtime_error("broken"); });
    ads.ShowRewardedAd(RewardedAdType::X2_COINS, CustomAdPlacement::GET_X2_COINS);
    w.Step();
    EXPECT_EQ(ads.CurrentRewardedAdType(), RewardedAdType::NONE);
    EXPECT_EQ(log.Count("Velkaro: RewardedAdClosed -> : success = True_currentRewardedAdType = X2_COINS"), 1);
    EXPECT_EQ(TimeScale(), 1);
}

TEST_F(AdvertisementTest, InterstitialFreezesTheGameUntilItEnds) {
    auto& ads = Create(/*online=*/true);
    w.world.time().SetTimeScale(0.4f);
    // Taken before the request, so the recorded show time cannot be earlier; "greater or equal"
    // also allows both readings to fall on the same clock tick.
    const auto before = AdvertisementManager::Clock::now();
    ads.ShowInterstitialAd(CustomAdPlacement::DEATH);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_GE(ads.LastInterstitialShowTime(), before);
    EXPECT_EQ(ads.InterstitialAdPlacement(), CustomAdPlacement::DEATH);
    w.Step();

    // The scale goes to 1 and not back to the 0.4 set above, just as after a rewarded advert.
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_TRUE(closed.empty()) << "interstitials raise no reward event";
    EXPECT_EQ(w.MetricsEvents(),
              (std::vector<json>{AdEvent("video_ads_available", "interstitial", "death", "success", 1),
                                 AdEvent("video_ads_started", "interstitial", "death", "started", 1),
                                 AdEvent("video_ads_watch", "interstitial", "death", "watched", 1)}));
    EXPECT_EQ(log.Count("Velkaro: Attempt to show interstitial ad"), 1);
    EXPECT_EQ(log.Count("Velkaro: IsInterstitialAdReady = True"), 2);
    EXPECT_EQ(log.Count("Velkaro: Intestitial ad completed."), 1);
    EXPECT_EQ(ServicesWorld::CallNames(w.Ads()),
              (std::vector<std::string>{"showInterstitial", "interstitialCompleted"}));
    EXPECT_EQ(w.Ads().Calls().front()["placement"], "death");
}

TEST_F(AdvertisementTest, InterstitialNotReadyLeavesTheGameRunning) {
    auto& ads = Create();
    // Here the kit is initialized but has no advert to offer, a different route to "not available"
    // from leaving the initializer out.
    w.Ads().SetMode(engine::sdk::AdsMode::Unavailable);
    ads.ShowInterstitialAd(CustomAdPlacement::FINISH_CURRENT_LEVEL);
    w.Step();
    EXPECT_EQ(TimeScale(), 1);
    // A default time point means that no interstitial has been shown. A failed request must not
    // stamp the time.
    EXPECT_EQ(ads.LastInterstitialShowTime(), AdvertisementManager::Clock::time_point{});
    EXPECT_EQ(w.MetricsEvents(), (std::vector<json>{AdEvent("video_ads_available", "interstitial",
                                                            "finish_current_level", "not_available", 0)}));
    EXPECT_EQ(log.Count("Velkaro: IsInterstitialAdReady = False"), 2);
}

// The three inputs of the start-up banner and what they should cause. `metrics` is the complete
// list after the first step, not just the banner's share of it.
struct BannerCase {
    bool showBannerSetting;
    bool online;
    bool adsRemoved;
    std::vector<json> metrics;
    bool bannerRequested;
};

class BannerTest : public AdvertisementTest, public testing::WithParamInterface<BannerCase> {};

// The setting decides whether the banner is requested at all; connection and removed adverts only
// change the reported result.
TEST_P(BannerTest, BannerAtStartFollowsTheRemoteSettingAndTheConnection) {
    const BannerCase& c = GetParam();
    if (c.online) Probe("/ok");
    w.Add<InternetConnetction>("InternetConnetction");
    w.Add<MyMetricsManager>("MyMetricsManager");
    auto& settings = w.Add<MyRemoteSettings>("MyRemoteSettings");
    // The remote value and the removed-adverts flag must both be in place before the step, because
    // the banner decision falls within it.
    w.Analytics().SetRemoteConfig({{"showbanner", c.showBannerSetting ? "1" : "0"}});
    w.Add<AdsKitInitializer>("AdsKitInitializer");
    w.Ads().SetAdsRemoved(c.adsRemoved);
    w.Add<AdvertisementManager>("AdvertisementManager");
    w.Step();
    ASSERT_TRUE(settings.IsReady());

    EXPECT_EQ(w.MetricsEvents(), c.metrics);
    const std::vector<std::string> calls = ServicesWorld::CallNames(w.Ads());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showBanner"), c.bannerRequested ? 1 : 0);
    EXPECT_EQ(log.Count(std::string("*** Show banner ") + (c.showBannerSetting ? "True" : "False")), 1);
    EXPECT_EQ(log.Count("Velkaro: try to show banner ad."), c.bannerRequested ? 1 : 0);
}

// A refused banner still reaches the kit as a showBanner call, so `bannerRequested` is true in the
// first three rows. In the third the trailing 1 shows that the connection was fine and
// "not_available" comes from the removed adverts. With the setting off there is neither a call nor
// an event.
INSTANTIATE_TEST_SUITE_P(
    Settings, BannerTest,
    testing::Values(BannerCase{true,
                               true,
                               false,
                               {AdEvent("video_ads_available", "banner", "game_started", "success", 1),
                                AdEvent("video_ads_started", "banner", "game_started", "started", 1)},
                               true},
                    BannerCase{true,
                               false,
                               false,
                               {AdEvent("video_ads_available", "banner", "game_started", "not_available", 0)},
                               true},
                    BannerCase{true,
                               true,
                               true,
                               {AdEvent("video_ads_available", "banner", "game_started", "not_available", 1)},
                               true},
                    BannerCase{false, true, false, {}, false}));

// A single close and a single log line show two things: destroying the copy did not cut the first
// manager off from the kit, and the copy left no second handler behind.
TEST_F(AdvertisementTest, SecondManagerDestroysItselfAndTheFirstKeepsItsSubscriptions) {
    auto& first = Create();
    auto& copy = w.world.CreateObject("AdvertisementManager (copy)");
    copy.AddComponent<AdvertisementManager>();
    EXPECT_TRUE(copy.IsDestroyed());
    EXPECT_EQ(AdvertisementManager::Instance(), &first);
    EXPECT_EQ(first.object().Scene(), engine::kKeptScene);

    first.ShowRewardedAd(RewardedAdType::X2_COINS, CustomAdPlacement::GET_X2_COINS);
    w.Step();
    EXPECT_EQ(closed, (std::vector<Closed>{{true, RewardedAdType::X2_COINS, 1.0f}}));
    EXPECT_EQ(log.Count("Velkaro: Rewarded ad completed"), 1);
}

// The monitor and the remote settings are missing here too. The lost metrics show up as warnings,
// whose number is deliberately left open, while freeze, close and reward work as usual.
TEST_F(AdvertisementTest, AdvertsGoOnWithoutTheMetricsManager) {
    w.Add<AdsKitInitializer>("AdsKitInitializer");
    auto& ads = w.Add<AdvertisementManager>("AdvertisementManager");
    ads.OnRewardedAdClosed.SubscribeKey(this, [this](bool success, RewardedAdType type) {
        closed.push_back({success, type, TimeScale()});
    });
    w.Step();
    ads.ShowRewardedAd(RewardedAdType::X2_COINS, CustomAdPlacement::GET_X2_COINS);
    w.Step();
    EXPECT_EQ(closed, (std::vector<Closed>{{true, RewardedAdType::X2_COINS, 1.0f}}));
    EXPECT_TRUE(w.MetricsEvents().empty());
    EXPECT_GT(log.CountLevel(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count("Velkaro: IsRewardedAdReady = True"), 2);
}

}  // namespace
}  // namespace Game::test

/*
 * Carries advert requests from the game to the ads kit and the kit's answers back to the game. A
 * full-screen request stores its placement, checks readiness, freezes time and calls the kit; the
 * matching completion handler later unfreezes time and reports the stored placement to the
 * metrics. Rewarded adverts also carry a purpose, which RewardedAdClosed hands to the subscribers
 * together with the outcome. The kit's events reach the handlers only between OnEnable and
 * OnDisable, so an advert that ends outside that span does not restore the time scale here.
 */
#include "services/advertisement_manager.h"

#include "engine/log/log.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"
#include "engine/sdk/sdk_module.h"
#include "services/internet_connetction.h"
#include "services/my_metrics_manager.h"
#include "services/my_remote_settings.h"

namespace Game {

namespace {

engine::Ref<AdvertisementManager> gAdvertisementManager;

// Looked up on each use rather than kept, so no reference to the kit is stored in this class.
engine::sdk::AdsKit& Ads() {
    return engine::sdk::SdkModule::Get().Ads();
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Adverts go on without the metrics manager; only their events are lost, and that is logged.
MyMetricsManager* Metrics() {
    MyMetricsManager* metrics = MyMetricsManager::Instance();
    if (!metrics) engine::LogWarning("Velkaro: no metrics manager is running; advert event not sent");
    return metrics;
}

// A missing monitor counts as no connection. So does a monitor that has not made its first check
// yet, because its answer starts as false; the banner asked for in Start can therefore be reported
// as not available.
bool HasConnection() {
    const InternetConnetction* monitor = InternetConnetction::Instance();
    return monitor && monitor->IsHasConnection();
}

}  // namespace

AdvertisementManager* AdvertisementManager::Instance() {
    return gAdvertisementManager.Get();
}

void AdvertisementManager::Awake() {
    engine::ClaimSingleInstance(gAdvertisementManager, *this, engine::CopyRemoval::Now);
}

// The handlers registered here are the sole way back from a frozen game to time scale 1. OnDisable
// has to name the same three pairs, so a handler added here needs its counterpart there.
void AdvertisementManager::OnEnable() {
    engine::sdk::AdsKit& ads = Ads();
    ads.OnInterstitialCompleted.Subscribe(this, &AdvertisementManager::InterstitialAdCompletedHandler);
    ads.OnRewardedCompleted.Subscribe(this, &AdvertisementManager::RewardedAdCompletedHandler);
    ads.OnRewardedSkipped.Subscribe(this, &AdvertisementManager::RewardedAdSkippedHandler);
}

void AdvertisementManager::OnDisable() {
    engine::sdk::AdsKit& ads = Ads();
    ads.OnInterstitialCompleted.Unsubscribe(this, &AdvertisementManager::InterstitialAdCompletedHandler);
    ads.OnRewardedCompleted.Unsubscribe(this, &AdvertisementManager::RewardedAdCompletedHandler);
    ads.OnRewardedSkipped.Unsubscribe(this, &AdvertisementManager::RewardedAdSkippedHandler);
}

void AdvertisementManager::Start() {
    // Without the remote settings component the stored default applies: a banner.
    const MyRemoteSettings* settings = MyRemoteSettings::Instance();
    // The null test comes first and short-circuits, so ShowBanner() is not called through a null
    // pointer.
    const bool showBanner = !settings || settings->ShowBanner();
    engine::LogInfo("*** Show banner {}", TrueFalse(showBanner));
    if (showBanner) ShowBannerAd();
}

bool AdvertisementManager::IsRewardedAdReady() const {
    const bool ready = Ads().IsRewardedReady();
    engine::LogInfo("Velkaro: IsRewardedAdReady = {}", TrueFalse(ready));
    return ready;
}

bool AdvertisementManager::IsInterstitialAdReady() const {
    const bool ready = Ads().IsInterstitialReady();
    engine::LogInfo("Velkaro: IsInterstitialAdReady = {}", TrueFalse(ready));
    return ready;
}

void AdvertisementManager::ShowBannerAd() {
    engine::LogInfo("Velkaro: try to show banner ad.");
    // Used for the metrics alone, not to hold the request back: with adverts removed or no
    // connection the event says NOTAVAILABLE, yet the kit is still asked below.
    const bool canShow = !Ads().AdsRemoved() && HasConnection();
    if (auto* metrics = Metrics()) {
        metrics->SendAdAvailableEvent(CustomAdType::BANNER, CustomAdPlacement::GAME_STARTED,
                                      canShow ? ResultType::SUCCESS : ResultType::NOTAVAILABLE);
    }
    // Asked for in any case: the kit shows it as soon as it can.
    Ads().ShowBanner();
    // Without this return a banner just reported as not available would also be reported as
    // started.
    if (!canShow) return;
    if (auto* metrics = Metrics()) {
        metrics->SendVideoAdsStartedEvent(CustomAdType::BANNER, CustomAdPlacement::GAME_STARTED,
                                          ResultType::STARTED);
    }
}

void AdvertisementManager::ShowRewardedAd(RewardedAdType rewardedAdType,
                                          CustomAdPlacement customAdPlacement) {
    // Kept in a member because the advert ends in a later callback, where the handlers need the
    // placement for their event.
    _rewardedAdPlacement = customAdPlacement;
    engine::LogInfo("Velkaro: Attempt to show rewarded ad");
    _currentRewardedAdType = rewardedAdType;
    const ResultType available = IsRewardedAdReady() ? ResultType::SUCCESS : ResultType::NOTAVAILABLE;
    if (auto* metrics = Metrics()) {
        metrics->SendAdAvailableEvent(CustomAdType::REWARDED, customAdPlacement, available);
    }
    // Asked again: the first answer went to the metrics, this one decides.
    if (!IsRewardedAdReady()) return;
    // The freeze comes before the kit is called. If the kit reported the end of the advert from
    // within that call, a freeze placed after it would overwrite the handler's reset to 1 and
    // leave the game standing still.
    SetTimeScale(0);
    // The kit gets the lower-case metrics text, so GET_X2_COINS goes out as "coins". The function
    // is static and works without a running metrics manager.
    Ads().ShowRewarded(MyMetricsManager::GetAdPlacementConstant(customAdPlacement));
    if (auto* metrics = Metrics()) {
        metrics->SendVideoAdsStartedEvent(CustomAdType::REWARDED, customAdPlacement, ResultType::STARTED);
    }
}

void AdvertisementManager::ShowInterstitialAd(CustomAdPlacement customAdPlacement) {
    _interstitialAdPlacement = customAdPlacement;
    engine::LogInfo("Velkaro: Attempt to show interstitial ad");
    const ResultType available = IsInterstitialAdReady() ? ResultType::SUCCESS : ResultType::NOTAVAILABLE;
    if (auto* metrics = Metrics()) {
        metrics->SendAdAvailableEvent(CustomAdType::INTERSTITIAL, customAdPlacement, available);
    }
    if (!IsInterstitialAdReady()) return;
    // Stamped when the advert is started, not when it ends, and only past the readiness check: a
    // request that finds nothing ready leaves the earlier time in place.
    lastInterstitialShowTime_ = Clock::now();
    SetTimeScale(0);
    Ads().ShowInterstitial(MyMetricsManager::GetAdPlacementConstant(customAdPlacement));
    if (auto* metrics = Metrics()) {
        metrics->SendVideoAdsStartedEvent(CustomAdType::INTERSTITIAL, customAdPlacement, ResultType::STARTED);
    }
}

void AdvertisementManager::RewardedAdCompletedHandler(const std::string&) {
    engine::LogInfo("Velkaro: Rewarded ad completed");
    if (auto* metrics = Metrics()) {
        metrics->SendVideoAdWatchedEvent(CustomAdType::REWARDED, _rewardedAdPlacement, ResultType::WATCHED);
    }
    // Comes after the metrics event on purpose. A subscriber may ask for the next rewarded advert
    // from inside this call, which replaces _rewardedAdPlacement, and the event would then name
    // the wrong placement.
    RewardedAdClosed(true);
}

// A skipped advert goes out through the same metrics call as a completed one, told apart by
// CANCELED, and subscribers are still notified, with false, so they can tell that no reward is
// due.
void AdvertisementManager::RewardedAdSkippedHandler(const std::string&) {
    engine::LogInfo("Velkaro: Rewarded ad skipped");
    if (auto* metrics = Metrics()) {
        metrics->SendVideoAdWatchedEvent(CustomAdType::REWARDED, _rewardedAdPlacement, ResultType::CANCELED);
    }
    RewardedAdClosed(false);
}

void AdvertisementManager::RewardedAdClosed(bool success) {
    SetTimeScale(1);
    // Cleared before the event so that a subscriber may ask for the next rewarded advert at once
    // without its purpose being wiped afterwards.
    const RewardedAdType closedType = _currentRewardedAdType;
    // With X2_COINS pending, closedType keeps X2_COINS while the member becomes NONE. The event
    // and the log line below both use the copy, so the log stays right even if a subscriber has
    // already set a new type.
    _currentRewardedAdType = RewardedAdType::NONE;
    // A failing subscriber must not cut the close short.
    world().Guard(&object(), "OnRewardedAdClosed", [&] { OnRewardedAdClosed.Raise(success, closedType); });
    engine::LogInfo("Velkaro: RewardedAdClosed -> : success = {}_currentRewardedAdType = {}",
                    TrueFalse(success), ToString(closedType));
}

// An interstitial has no purpose to clear and no reward to grant, so unfreezing the game and
// sending the metrics event is the whole of its close.
void AdvertisementManager::InterstitialAdCompletedHandler(const std::string&) {
    SetTimeScale(1);
    if (auto* metrics = Metrics()) {
        metrics->SendVideoAdWatchedEvent(CustomAdType::INTERSTITIAL, _interstitialAdPlacement,
                                         ResultType::WATCHED);
    }
    engine::LogInfo("Velkaro: Intestitial ad completed.");
}

// Written directly rather than through the time manager: a full-screen advert freezes
// whatever the game had set, and the game always resumes at normal speed.
void AdvertisementManager::SetTimeScale(float scale) {
    world().time().SetTimeScale(scale);
}

}  // namespace Game

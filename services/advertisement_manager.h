#pragma once
// The game's only door to the ads kit: the banner at start, interstitials when the level flow
// asks for one, rewarded adverts when the player asks for a reward.
//
// A full-screen advert freezes the game (engine time scale 0) until it ends, and the scale is
// then set back to 1, whatever it was before. Every step goes to the metrics. Whether a
// rewarded advert was watched to the end, and what it was for, is raised through
// OnRewardedAdClosed; the subscriber (the level flow, the store, the rooms) grants the reward.
// An advert that is not ready is reported as not available and nothing else happens: no event,
// so the caller's button stays as it was and can be tried again.

#include <chrono>
#include <string>

#include "engine/event/event.h"
#include "engine/object/component.h"
#include "services/ad_types.h"

namespace Game {

class AdvertisementManager : public engine::Component {
public:
    using Clock = std::chrono::system_clock;

    /// The running advertisement manager, or nullptr when there is none.
    static AdvertisementManager* Instance();

    /// Constants kept for the level flow's reference; how often interstitials appear is
    /// decided there with the remote settings (MyRemoteSettings).
    static constexpr bool NeedInterstitial() { return true; }
    static constexpr float InterstitialTime() { return 60; }

    /// When the last interstitial was started (shown as local time); the clock's epoch (a
    /// default-constructed time point) before the first one.
    Clock::time_point LastInterstitialShowTime() const { return lastInterstitialShowTime_; }

    /// Whether the ads kit has an advert of that kind ready. Each read logs
    /// "Velkaro: IsRewardedAdReady = True" (or False), resp. IsInterstitialAdReady.
    bool IsRewardedAdReady() const;
    bool IsInterstitialAdReady() const;

    /// Raised when a rewarded advert closes: true when it was watched to its end, and what it
    /// was for. Raised after the time scale is back to 1.
    engine::Event<bool, RewardedAdType> OnRewardedAdClosed;

    /// Shows a rewarded advert for `rewardedAdType`, asked for at `customAdPlacement`, if one is
    /// ready. A second request before the first closes replaces the pending type and placement.
    void ShowRewardedAd(RewardedAdType rewardedAdType, CustomAdPlacement customAdPlacement);
    /// Shows an interstitial, asked for at `customAdPlacement`, if one is ready.
    void ShowInterstitialAd(CustomAdPlacement customAdPlacement);
    /// Asks the ads kit for the banner at the bottom of the screen (it stays for the run).
    void ShowBannerAd();

    /// What the pending rewarded advert is for; NONE when none is pending.
    RewardedAdType CurrentRewardedAdType() const { return _currentRewardedAdType; }
    /// Placements of the last rewarded and interstitial requests; NONE before the first.
    CustomAdPlacement RewardedAdPlacement() const { return _rewardedAdPlacement; }
    CustomAdPlacement InterstitialAdPlacement() const { return _interstitialAdPlacement; }

    /// Handlers of the ads kit's events; the kit's placement text is not used (the placement
    /// of the request is).
    void RewardedAdCompletedHandler(const std::string& placement);
    void RewardedAdSkippedHandler(const std::string& placement);
    void InterstitialAdCompletedHandler(const std::string& placement);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    /// Unfreezes the game, clears the pending type and raises OnRewardedAdClosed with it.
    void RewardedAdClosed(bool success);
    void SetTimeScale(float scale);

    CustomAdPlacement _interstitialAdPlacement = CustomAdPlacement::NONE;
    CustomAdPlacement _rewardedAdPlacement = CustomAdPlacement::NONE;
    RewardedAdType _currentRewardedAdType = RewardedAdType::NONE;
    Clock::time_point lastInterstitialShowTime_{};
};

}  // namespace Game

#pragma once
// The ads kit: a banner at the bottom of the screen, interstitial adverts and rewarded adverts.
//
// Every call is reported as {"kind":"ad","call":"<call>", ...}: "initialize", "showBanner",
// "hideBanner", "showInterstitial", "showRewarded" (show calls carry "placement" and "shown",
// and "reason" when nothing was shown), "setAdsRemoved" ("removed"). Each advert outcome is
// reported as "interstitialCompleted", "rewardedCompleted" or "rewardedSkipped" with its
// "placement", then raised as the matching event. Readiness queries are not reported: the game
// polls them every frame.

#include <optional>
#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "engine/sdk/stand_in.h"

namespace engine::sdk {

/// How the desktop kit behaves (the --ads option):
///   Ready        adverts are ready; shown adverts run to their end
///   Unavailable  nothing is ever ready; show calls are reported and do nothing
///   Skip         adverts are ready; rewarded adverts end skipped
enum class AdsMode { Ready, Unavailable, Skip };

/// "ready", "unavailable" or "skip" to a mode; nullopt for anything else.
std::optional<AdsMode> ParseAdsMode(std::string_view text);
std::string_view AdsModeName(AdsMode mode);

class AdsKit : public SdkStandIn {
public:
    virtual bool IsInitialized() const = 0;
    /// Starts the kit; nothing is ready before.
    virtual void Initialize() = 0;

    /// An advert of that kind would be shown now (initialised, available, none showing).
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardedReady() const = 0;

    /// Shows the banner along the bottom edge of the screen, if banners are available.
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    /// Shows a full-screen advert for `placement` (the game's name for where it is shown) if
    /// one is ready; its outcome comes later as an event carrying the placement.
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void ShowRewarded(const std::string& placement) = 0;

    /// The player bought ad removal. The kit only keeps this state; the game decides what to
    /// stop showing.
    virtual bool AdsRemoved() const = 0;
    virtual void SetAdsRemoved(bool removed) = 0;

    /// Raised with the placement when an interstitial is closed.
    Event<const std::string&> OnInterstitialCompleted;
    /// Raised with the placement when a rewarded advert was watched to its end: grant the reward.
    Event<const std::string&> OnRewardedCompleted;
    /// Raised with the placement when a rewarded advert ended early: no reward.
    Event<const std::string&> OnRewardedSkipped;
};

/// What the front end draws while the desktop kit shows a full-screen advert.
struct AdOverlay {
    bool visible = false;
    bool rewarded = false;
    /// Real seconds until the advert has run its course.
    float secondsLeft = 0;
    /// The close button is offered (the countdown has run out).
    bool canClose = false;
    /// The skip button is offered (a rewarded advert still counting down).
    bool canSkip = false;
    std::string placement;
};

/// How the desktop kit shows adverts.
struct DesktopAdsSettings {
    AdsMode mode = AdsMode::Ready;
    bool headless = false;
    /// Countdown of every advert when headless, in real seconds; 0 ends it at the next Update.
    float headlessSeconds = 0.1f;
    /// Real seconds before an interstitial may be closed.
    float interstitialSeconds = 5;
    /// Real seconds a rewarded advert must run to earn its reward.
    float rewardedSeconds = 15;
};

/// The kit on desktop: a full-screen overlay with a countdown that the front end draws, and
/// whose close and skip buttons it forwards to Close() and Skip().
///
/// An interstitial counts down, then may be closed (completed). A rewarded advert may be
/// skipped while it counts down (skipped) and closed once it has run out (completed). When
/// headless, nobody clicks: each advert ends by itself when its countdown runs out, with the
/// outcome the mode gives. In Skip mode a rewarded advert ends skipped by itself when its
/// countdown runs out, headless or not.
class DesktopAdsKit : public AdsKit {
public:
    explicit DesktopAdsKit(DesktopAdsSettings settings = {});

    AdsMode Mode() const { return settings_.mode; }
    /// Changes readiness and outcomes from now on; an advert already showing keeps running.
    void SetMode(AdsMode mode) { settings_.mode = mode; }

    const AdOverlay& Overlay() const { return overlay_; }
    bool BannerVisible() const { return bannerVisible_; }

    /// Counts the overlay down by `realSeconds`; ends it when its countdown runs out and
    /// nobody needs to click.
    void Update(float realSeconds) override;
    /// The close button: ends an advert that may be closed. Returns whether it did.
    bool Close();
    /// The skip button: ends a rewarded advert that may be skipped. Returns whether it did.
    bool Skip();

    bool IsInitialized() const override { return initialized_; }
    void Initialize() override;
    bool IsInterstitialReady() const override;
    bool IsRewardedReady() const override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial(const std::string& placement) override;
    void ShowRewarded(const std::string& placement) override;
    bool AdsRemoved() const override { return adsRemoved_; }
    void SetAdsRemoved(bool removed) override;

private:
    enum class Outcome { InterstitialCompleted, RewardedCompleted, RewardedSkipped };

    /// Why nothing would be shown now, or null when an advert can be shown.
    const char* NotReadyReason() const;
    void Show(const std::string& placement, bool rewarded);
    void End(Outcome outcome);

    DesktopAdsSettings settings_;
    bool initialized_ = false;
    bool bannerVisible_ = false;
    bool adsRemoved_ = false;
    AdOverlay overlay_;
};

/// The desktop kit, headless with no countdown, that keeps what it reported: each shown advert
/// ends at the next Update with the outcome of the mode.
class RecordingAdsKit : public Recording<DesktopAdsKit> {
public:
    explicit RecordingAdsKit(AdsMode mode = AdsMode::Ready);
};

}  // namespace engine::sdk

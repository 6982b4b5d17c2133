/*
 * Simulates a banner and full-screen adverts on desktop. Both show calls go through Show, which
 * either reports why nothing can appear or fills the overlay that Update then counts down. An
 * advert ends through Update, Close or Skip, and all three lead to End, which clears the overlay,
 * reports the outcome and raises the matching event. Initialize has to come first, since show
 * calls are refused until then.
 */
#include "engine/sdk/ads.h"

#include <algorithm>
#include <utility>

namespace engine::sdk {

namespace {
using nlohmann::json;
}

// Compares with the names from AdsModeName, so parsing and printing stay in step. The match is
// exact: "Ready" with a capital gives nullopt. A new mode has to be added to this list to be
// parsed.
std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    for (const AdsMode mode : {AdsMode::Ready, AdsMode::Unavailable, AdsMode::Skip}) {
        if (AdsModeName(mode) == text) return mode;
    }
    return std::nullopt;
}

std::string_view AdsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Ready:
            return "ready";
        case AdsMode::Unavailable:
            return "unavailable";
        case AdsMode::Skip:
            return "skip";
    }
    return "ready";
}

DesktopAdsKit::DesktopAdsKit(DesktopAdsSettings settings) : settings_(std::move(settings)) {}

void DesktopAdsKit::Initialize() {
    initialized_ = true;
    Report({{"kind", "ad"}, {"call", "initialize"}});
}

// The first failing check gives the reason, so an unavailable kit that was not initialised answers
// "notInitialized". Skip mode is no obstacle here, as it only changes how a rewarded advert ends.
const char* DesktopAdsKit::NotReadyReason() const {
    if (!initialized_) return "notInitialized";
    if (settings_.mode == AdsMode::Unavailable) return "unavailable";
    if (overlay_.visible) return "busy";
    return nullptr;
}

bool DesktopAdsKit::IsInterstitialReady() const {
    return NotReadyReason() == nullptr;
}
bool DesktopAdsKit::IsRewardedReady() const {
    return NotReadyReason() == nullptr;
}

void DesktopAdsKit::ShowBanner() {
    // Worked out afresh on each call, so calling this in Unavailable mode also takes down a banner
    // that was showing.
    bannerVisible_ = initialized_ && settings_.mode != AdsMode::Unavailable;
    Report({{"kind", "ad"}, {"call", "showBanner"}, {"shown", bannerVisible_}});
}

void DesktopAdsKit::HideBanner() {
    bannerVisible_ = false;
    Report({{"kind", "ad"}, {"call", "hideBanner"}});
}

void DesktopAdsKit::ShowInterstitial(const std::string& placement) {
    Show(placement, false);
}
void DesktopAdsKit::ShowRewarded(const std::string& placement) {
    Show(placement, true);
}

void DesktopAdsKit::SetAdsRemoved(bool removed) {
    adsRemoved_ = removed;
    Report({{"kind", "ad"}, {"call", "setAdsRemoved"}, {"removed", removed}});
}

void DesktopAdsKit::Show(const std::string& placement, bool rewarded) {
    json report = {
        {"kind", "ad"}, {"call", rewarded ? "showRewarded" : "showInterstitial"}, {"placement", placement}};
    if (const char* reason = NotReadyReason()) {
        report["shown"] = false;
        report["reason"] = reason;
        Report(report);
        return;
    }
    report["shown"] = true;
    Report(report);

    float seconds = rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    if (settings_.headless) seconds = settings_.headlessSeconds;
    seconds = std::max(0.0f, seconds);
    // With 15 seconds a rewarded advert starts skippable and not closable; with 0 it is closable
    // at once and never skippable.
    overlay_ = {.visible = true,
                .rewarded = rewarded,
                .secondsLeft = seconds,
                .canClose = seconds == 0,
                .canSkip = rewarded && seconds > 0,
                .placement = placement};
}

void DesktopAdsKit::Update(float realSeconds) {
    if (!overlay_.visible) return;
    overlay_.secondsLeft = std::max(0.0f, overlay_.secondsLeft - realSeconds);
    if (overlay_.secondsLeft > 0) return;
    // The mode is read when the countdown runs out, so a SetMode call made during the advert still
    // decides this outcome.
    if (overlay_.rewarded && settings_.mode == AdsMode::Skip) {
        End(Outcome::RewardedSkipped);
    } else if (settings_.headless) {
        End(overlay_.rewarded ? Outcome::RewardedCompleted : Outcome::InterstitialCompleted);
    } else {
        // The advert stays visible at zero until Close is called; later updates only set these
        // same flags again.
        overlay_.canClose = true;
        overlay_.canSkip = false;
    }
}

bool DesktopAdsKit::Close() {
    if (!overlay_.visible || !overlay_.canClose) return false;
    End(overlay_.rewarded ? Outcome::RewardedCompleted : Outcome::InterstitialCompleted);
    return true;
}

bool DesktopAdsKit::Skip() {
    if (!overlay_.visible || !overlay_.canSkip) return false;
    End(Outcome::RewardedSkipped);
    return true;
}

void DesktopAdsKit::End(Outcome outcome) {
    // The overlay is cleared first so a handler may show the next advert at once.
    const std::string placement = std::move(overlay_.placement);
    overlay_ = {};
    const char* call = "interstitialCompleted";
    const Event<const std::string&>* event = &OnInterstitialCompleted;
    if (outcome == Outcome::RewardedCompleted) {
        call = "rewardedCompleted";
        event = &OnRewardedCompleted;
    } else if (outcome == Outcome::RewardedSkipped) {
        call = "rewardedSkipped";
        event = &OnRewardedSkipped;
    }
    // Reported before the event is raised, so anything a handler reports comes after this outcome.
    Report({{"kind", "ad"}, {"call", call}, {"placement", placement}});
    CallGuarded(call, [&] { event->Raise(placement); });
}

// Even with a zero countdown the advert ends in Update, not inside the show call, so callers get
// the event later, as with a real countdown.
RecordingAdsKit::RecordingAdsKit(AdsMode mode)
    : Recording<DesktopAdsKit>(DesktopAdsSettings{.mode = mode, .headless = true, .headlessSeconds = 0}) {}

}  // namespace engine::sdk

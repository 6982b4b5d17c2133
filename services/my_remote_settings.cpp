/*
 * Turns the analytics SDK's remote texts into advert settings and keeps them in the preference
 * store, which the getters read on each call. Both the SDK's update event and the internet
 * monitor's event lead to OnConfigUpdated, and Start runs it once more when the configuration is
 * already there. That method parses each text, falls back on a stored or default value, writes the
 * results back and then raises OnBecameReady. The subscriptions last from OnEnable to OnDisable.
 */
#include "services/my_remote_settings.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/stored_values.h"
#include "engine/io/number_text.h"
#include "engine/log/log.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/sdk/sdk_module.h"
#include "services/internet_connetction.h"

namespace Game {

namespace {

engine::Ref<MyRemoteSettings> gMyRemoteSettings;

// Remote and stored names differ: "inter_time" lands in "interstitialtime" and "showInter" in
// "showInterstitial", while "showbanner" is used on both sides. Renaming a stored key makes
// existing installations look as if nothing was stored, so they fall back to the defaults.
constexpr std::string_view kIntervalKey = "interstitialtime";
constexpr std::string_view kInterstitialKey = "showInterstitial";
constexpr std::string_view kBannerKey = "showbanner";
constexpr float kDefaultInterval = 60;
constexpr int kDefaultInterstitial = 1;

engine::sdk::Analytics& Analytics() {
    return engine::sdk::SdkModule::Get().GameAnalytics();
}

engine::Prefs& Store() {
    return engine::PrefsModule::Store();
}

// Surrounding blanks and a leading '+' are accepted, as a remote console may send them.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    text = text.substr(first, last - first + 1);
    // std::from_chars takes no leading '+', so " +45 " has to become "45" here. "+-5" keeps its
    // plus and then fails as an integer; without the last test it would pass as -5. A lone "+"
    // also stays and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// Gives a value only when the whole trimmed text is one number.
template <typename T>
std::optional<T> Parse(std::string_view text) {
    text = Trimmed(text);
    if constexpr (std::is_floating_point_v<T>) {
        return engine::ParseReal<T>(text);
    } else {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops quietly at the first character it can't use, so the end is compared
        // too: "1x" and "1.0" are refused as integers instead of counting as 1. A number too large
        // for T comes back as an error and is refused as well.
        if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
}

// A number that is not finite would disable the interval check, so it does not count as one.
std::optional<float> ParseSeconds(std::string_view text) {
    const std::optional<float> seconds = Parse<float>(text);
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    return seconds;
}

// The remote text of `key`; an empty text counts as absent.
std::optional<std::string> RemoteText(const char* key) {
    std::optional<std::string> text = Analytics().GetRemoteValue(key);
    // Only a text of length zero is absent. One made of blanks passes here and, for "showInter",
    // fails later in Parse with a warning.
    if (text && text->empty()) return std::nullopt;
    return text;
}

}  // namespace

MyRemoteSettings* MyRemoteSettings::Instance() {
    return gMyRemoteSettings.Get();
}

void MyRemoteSettings::Awake() {
    // A component that loses the claim leaves before it reaches the SDK.
    if (!engine::ClaimSingleInstance(gMyRemoteSettings, *this, engine::CopyRemoval::Now)) return;
    // The start-up makes the same call; the SDK ignores a repeat.
    Analytics().Initialize();
}

void MyRemoteSettings::OnEnable() {
    Analytics().OnRemoteConfigUpdated.Subscribe(this, &MyRemoteSettings::OnConfigUpdated);
    // The monitor is looked up once per enabling, so one that starts later is not noticed until
    // this component is enabled again. Keeping it in monitor_ lets OnDisable unsubscribe from the
    // same object.
    monitor_ = InternetConnetction::Instance();
    if (monitor_) {
        monitor_->OnChangeInternetAvailability.Subscribe(this, &MyRemoteSettings::OnConfigUpdated);
    } else {
        engine::LogWarning(
            "Velkaro: no internet monitor is running; remote settings refresh on updates only");
    }
}

void MyRemoteSettings::Start() {
    // Covers a configuration that became ready before OnEnable subscribed, whose update event was
    // therefore missed.
    if (Analytics().IsRemoteConfigReady()) OnConfigUpdated();
}

// Unsubscribing when disabled (which also happens on destruction) keeps the subscriptions
// paired with OnEnable, so a component enabled twice never refreshes twice per update.
void MyRemoteSettings::OnDisable() {
    Analytics().OnRemoteConfigUpdated.Unsubscribe(this, &MyRemoteSettings::OnConfigUpdated);
    // There may have been no monitor at OnEnable, so the reference is tested before use.
    if (monitor_)
        monitor_->OnChangeInternetAvailability.Unsubscribe(this, &MyRemoteSettings::OnConfigUpdated);
    monitor_.Reset();
}

// Reading can write: the first call without a stored value saves 60. Later calls go to the store
// again, so the member is a mirror and not a cache that saves the lookup.
float MyRemoteSettings::InterstitialIntervalTime() {
    engine::Prefs& prefs = Store();
    if (!prefs.HasKey(kIntervalKey)) {
        prefs.SetFloat(kIntervalKey, kDefaultInterval);
        prefs.Save();
    }
    _interstitialIntervalTime = prefs.GetFloat(kIntervalKey, kDefaultInterval);
    return _interstitialIntervalTime;
}

// Stores whatever it is given; the range check for remote values is made in OnConfigUpdated before
// this call.
void MyRemoteSettings::SetInterstitialIntervalTime(float seconds) {
    _interstitialIntervalTime = seconds;
    Store().SetFloat(kIntervalKey, seconds);
    Store().Save();
}

int MyRemoteSettings::ShowInterstitital() {
    engine::Prefs& prefs = Store();
    if (!prefs.HasKey(kInterstitialKey)) {
        prefs.SetInt(kInterstitialKey, kDefaultInterstitial);
        prefs.Save();
    }
    _showInterstitital = prefs.GetInt(kInterstitialKey, kDefaultInterstitial);
    return _showInterstitital;
}

void MyRemoteSettings::SetShowInterstitital(int value) {
    _showInterstitital = value;
    Store().SetInt(kInterstitialKey, value);
    Store().Save();
}

bool MyRemoteSettings::ShowBanner() const {
    // Unlike the two getters above, this one leaves a missing key missing. A stored 0 or 2 both
    // mean no banner.
    return Store().GetInt(kBannerKey, 1) == 1;
}

void MyRemoteSettings::SetShowBanner(bool show) {
    Store().SetInt(kBannerKey, show ? 1 : 0);
    Store().Save();
}

// Runs on connection reports too, so it must cope with all three texts being absent. It still
// writes every setting and raises OnBecameReady in that case.
void MyRemoteSettings::OnConfigUpdated() {
    engine::LogInfo("Velkaro: remote config update");
    const std::optional<std::string> interTime = RemoteText("inter_time");
    const std::optional<std::string> showBanner = RemoteText("showbanner");
    const std::optional<std::string> showInter = RemoteText("showInter");

    // Only an integer other than 1 switches the banner off; anything unreadable means a banner.
    const std::optional<int> bannerValue = showBanner ? Parse<int>(*showBanner) : std::nullopt;
    // "0" and "2" give false; "1", "yes" and an absent text give true. The stored switch is not
    // consulted, so a stored 0 turns into 1 when the remote text is absent.
    const bool banner = !bannerValue || *bannerValue == 1;

    // Starts from the stored value, so each path that does not accept the remote text leaves it
    // unchanged. With 60 stored, "abc" keeps 60 and logs a warning, while "45" replaces it if
    // IsSoundStoredValue accepts 45.
    float interval = InterstitialIntervalTime();
    if (interTime) {
        const std::optional<float> parsed = ParseSeconds(*interTime);
        if (parsed && AppCore::IsSoundStoredValue(kIntervalKey, *parsed)) {
            interval = *parsed;
        } else if (parsed) {
            engine::LogWarning("Velkaro: remote \"inter_time\" {} is out of its range; keeping {}",
                               *interTime, interval);
        } else {
            engine::LogWarning("Velkaro: remote \"inter_time\" is not a number: \"{}\"; keeping {}",
                               *interTime, interval);
        }
    }
    SetInterstitialIntervalTime(interval);

    SetShowBanner(banner);

    // Follows the same pattern as the interval, with integers: "1.0" is not an integer and keeps
    // the stored switch.
    int interstitial = ShowInterstitital();
    if (showInter) {
        const std::optional<int> parsed = Parse<int>(*showInter);
        if (parsed && AppCore::IsSoundStoredValue(kInterstitialKey, *parsed)) {
            interstitial = *parsed;
        } else if (parsed) {
            engine::LogWarning("Velkaro: remote \"showInter\" {} is out of its range; keeping {}", *showInter,
                               interstitial);
        } else {
            engine::LogWarning("Velkaro: remote \"showInter\" is not an integer: \"{}\"; keeping {}",
                               *showInter, interstitial);
        }
    }
    SetShowInterstitital(interstitial);

    // Set after the three writes and before the event, so handlers of OnBecameReady see IsReady()
    // as true and read the new settings.
    isReady_ = true;
    world().Guard(&object(), "OnBecameReady", [this] { OnBecameReady.Raise(); });
}

void SendProgressionEvent(engine::sdk::Progression status, int levelIndex, std::optional<int> score) {
    // Index 0 is sent as "1".
    Analytics().ProgressionEvent(status, std::to_string(levelIndex + 1), score);
}

}  // namespace Game

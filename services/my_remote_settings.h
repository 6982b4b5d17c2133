#pragma once
// The advert settings from the game-analytics SDK's remote configuration, cached in the
// preference store so that the last known values also hold offline.
//
// Remote keys (texts): "inter_time" (seconds between interstitials), "showbanner" (1: banner),
// "showInter" (1: interstitials on). Preference keys: "interstitialtime" (float, 60),
// "showInterstitial" (int, 1), "showbanner" (int, 1).
//
// The settings are refreshed on every remote-configuration update and on every report of the
// internet monitor (which must exist when this component is enabled); the first refresh makes
// them ready. The level flow's progression events go to the same SDK: SendProgressionEvent.

#include <optional>

#include "engine/event/event.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/sdk/analytics.h"

class InternetConnetction;

namespace Game {

class MyRemoteSettings : public engine::Component {
public:
    /// The running remote settings, or nullptr when there are none.
    static MyRemoteSettings* Instance();

    /// Seconds of unscaled time between two interstitial requests: the stored
    /// "interstitialtime", stored as 60 first when missing. Writing stores the value.
    float InterstitialIntervalTime();
    void SetInterstitialIntervalTime(float seconds);
    /// 1 when interstitials are on: the stored "showInterstitial", stored as 1 first when
    /// missing. Writing stores the value.
    int ShowInterstitital();
    void SetShowInterstitital(int value);
    /// Whether the banner is shown: the stored "showbanner" (1 when missing) equals 1.
    /// Writing stores 1 or 0.
    bool ShowBanner() const;
    void SetShowBanner(bool show);

    /// The settings were refreshed at least once in this run; never goes back to false.
    bool IsReady() const { return isReady_; }
    /// Raised after every refresh.
    engine::Event<> OnBecameReady;

    /// Refreshes the settings from the remote configuration. A remote value that is absent or
    /// empty keeps the stored interval and interstitial switch and turns the banner on; a
    /// "showbanner" that is not an integer counts as 1; an "inter_time" or "showInter" that
    /// does not parse keeps the stored value and logs a warning. Then the settings are ready.
    void OnConfigUpdated();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // Mirrors of the last value read or written through the properties.
    float _interstitialIntervalTime = 60;
    int _showInterstitital = 1;

    bool isReady_ = false;
    engine::Ref<InternetConnetction> monitor_;
};

/// Sends a progression event of the level with 0-based index `levelIndex` to the game-analytics
/// SDK; the progression name is the 1-based level number. Start and Fail carry no score;
/// Complete carries the level's coins.
void SendProgressionEvent(engine::sdk::Progression status, int levelIndex,
                          std::optional<int> score = std::nullopt);

}  // namespace Game

#pragma once
// One of each SDK stand-in, owned together so the app and tests can pass them around.
//
//   engine::sdk::Sdks sdks = engine::sdk::MakeDesktopSdks({.dataDir = dataDir});
//   sdks.SetReport([&](const nlohmann::json& o) { trace.Write(o); });
//   // each frame:
//   sdks.Update(time.UnscaledDeltaTime());
//   if (auto* desktop = engine::sdk::As<engine::sdk::DesktopAdsKit>(sdks.ads)) Draw(desktop->Overlay());

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/http.h"
#include "engine/sdk/ads.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/haptics.h"
#include "engine/sdk/metrics.h"
#include "engine/sdk/social.h"
#include "engine/sdk/stand_in.h"

namespace engine::sdk {

struct Sdks {
    std::unique_ptr<AdsKit> ads;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Metrics> metrics;
    std::unique_ptr<Social> social;
    std::unique_ptr<Haptics> haptics;

    /// Sends the reports of every stand-in to `report`.
    void SetReport(const SdkReport& report);
    /// Updates every stand-in by one frame of `realSeconds`.
    void Update(float realSeconds);
    /// The five stand-ins as their common base, null where one is missing.
    std::array<SdkStandIn*, 5> All() const;
};

struct DesktopSdkSettings {
    /// The outbox files go to <dataDir>/outbox/ and the last remote configuration that arrived
    /// to <dataDir>/remote_config.json; empty keeps events in the reports only and no
    /// configuration from one run to the next.
    std::filesystem::path dataDir;
    DesktopAdsSettings ads;
    /// Remote configuration file or http(s) address; empty means none.
    std::string remoteConfig;
    HttpOptions http;
};

/// The desktop stand-ins.
Sdks MakeDesktopSdks(const DesktopSdkSettings& settings);
/// The recording stand-ins (RecordingAdsKit, RecordingAnalytics, ...).
Sdks MakeRecordingSdks();

/// The stand-in held by `kit` as its concrete type, or null when it is not one. Reaches the
/// desktop ads overlay or a recording's Calls().
template <typename Concrete, typename Kit>
Concrete* As(const std::unique_ptr<Kit>& kit) {
    return dynamic_cast<Concrete*>(kit.get());
}

}  // namespace engine::sdk

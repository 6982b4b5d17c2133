#include "engine/sdk/sdks.h"

namespace engine::sdk {

std::array<SdkStandIn*, 5> Sdks::All() const {
    // This order is also the update order within a frame: ads first, haptics last.
    return {ads.get(), analytics.get(), metrics.get(), social.get(), haptics.get()};
}

void Sdks::SetReport(const SdkReport& report) {
    for (SdkStandIn* kit : All()) {
        if (kit) kit->SetReport(report);
    }
}

void Sdks::Update(float realSeconds) {
    for (SdkStandIn* kit : All()) {
        if (kit) kit->Update(realSeconds);
    }
}

Sdks MakeDesktopSdks(const DesktopSdkSettings& settings) {
    // An empty dataDir has to stay empty: joined with "outbox" it would become a relative path,
    // and metrics would be written under the working directory.
    const std::filesystem::path outbox =
        settings.dataDir.empty() ? settings.dataDir : settings.dataDir / "outbox";
    Sdks sdks;
    sdks.ads = std::make_unique<DesktopAdsKit>(settings.ads);
    sdks.analytics = std::make_unique<DesktopAnalytics>(DesktopAnalyticsSettings{
        .outboxDir = outbox,
        .remoteConfig = settings.remoteConfig,
        .http = settings.http,
        .cacheFile = settings.dataDir.empty() ? settings.dataDir : settings.dataDir / "remote_config.json"});
    sdks.metrics = std::make_unique<DesktopMetrics>(outbox);
    sdks.social = std::make_unique<DesktopSocial>();
    sdks.haptics = std::make_unique<DesktopHaptics>();
    return sdks;
}

Sdks MakeRecordingSdks() {
    Sdks sdks;
    sdks.ads = std::make_unique<RecordingAdsKit>();
    sdks.analytics = std::make_unique<RecordingAnalytics>();
    sdks.metrics = std::make_unique<RecordingMetrics>();
    sdks.social = std::make_unique<RecordingSocial>();
    sdks.haptics = std::make_unique<RecordingHaptics>();
    return sdks;
}

}  // namespace engine::sdk

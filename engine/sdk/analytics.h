#pragma once
// Game analytics: progression events and remote configuration.
//
// Each progression event is reported as
//   {"kind":"analytics","status":"Start"|"Complete"|"Fail","name":"3","score":30 or null}
// and the desktop analytics appends that same object as a line of <outbox>/analytics.jsonl.
// Other calls are reported as {"kind":"analytics","call":...}: "initialize",
// "getRemoteValue" ("key", "value" or null), "remoteConfigCached" ("keys": how many, the
// configuration kept from an earlier run), "remoteConfigReady" ("keys": how many) and
// "remoteConfigFailed" ("error").

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "engine/net/http.h"
#include "engine/sdk/stand_in.h"

namespace engine::sdk {

enum class Progression { Start, Complete, Fail };

/// "Start", "Complete" or "Fail".
std::string_view ProgressionName(Progression status);

class Analytics : public SdkStandIn {
public:
    virtual bool IsInitialized() const = 0;
    /// Starts the kit and the remote configuration download.
    virtual void Initialize() = 0;

    /// The remote configuration arrived. It may never do so (offline, or a bad configuration):
    /// the game then runs on its stored values.
    virtual bool IsRemoteConfigReady() const = 0;
    /// The remote value of `key` as text, or nullopt when not ready or not set.
    virtual std::optional<std::string> GetRemoteValue(const std::string& key) const = 0;

    /// Records that the level or stage `name` started, was completed or failed, with a score
    /// when the game has one.
    virtual void ProgressionEvent(Progression status, const std::string& name,
                                  std::optional<int> score = std::nullopt) = 0;

    /// Raised from Update once the remote configuration is ready.
    Event<> OnRemoteConfigUpdated;
};

/// Where the desktop analytics writes and reads.
struct DesktopAnalyticsSettings {
    /// Folder of analytics.jsonl; empty keeps events in the report only.
    std::filesystem::path outboxDir;
    /// Path of a JSON file, or an http:// or https:// address; empty means none.
    std::string remoteConfig;
    HttpOptions http;
    /// File that keeps the last configuration that arrived, for the next run; empty keeps none.
    std::filesystem::path cacheFile;
};

/// Analytics on desktop.
///
/// The remote configuration is a JSON object mapping each key to its value, read from a file
/// or fetched from an http(s) address without blocking (polled in Update). String values are
/// taken as they are, any other value as its JSON text (90 -> "90", true -> "true"). A missing,
/// unreadable or malformed configuration, or an HTTP answer other than 2xx, logs a warning and
/// leaves the configuration not ready for the rest of the run.
///
/// As a hosted analytics service does, every configuration that arrives is kept in the cache
/// file, and Initialize makes the kept one ready at once (OnRemoteConfigUpdated at the next
/// Update), so a run starts on the last known remote values before its own download is in.
/// A download that arrives later replaces them; one that fails leaves them in place.
class DesktopAnalytics : public Analytics {
public:
    explicit DesktopAnalytics(DesktopAnalyticsSettings settings = {});

    bool IsInitialized() const override { return initialized_; }
    void Initialize() override;
    bool IsRemoteConfigReady() const override { return remoteReady_; }
    std::optional<std::string> GetRemoteValue(const std::string& key) const override;
    void ProgressionEvent(Progression status, const std::string& name,
                          std::optional<int> score = std::nullopt) override;
    /// Polls the configuration download and raises OnRemoteConfigUpdated when it is ready.
    void Update(float realSeconds) override;

protected:
    /// Replaces the remote values, keeps them in the cache file and makes the configuration
    /// ready; OnRemoteConfigUpdated is raised at the next Update.
    void ApplyRemoteConfig(std::map<std::string, std::string> values);

private:
    void LoadRemoteConfig(std::string_view source, std::string_view text);
    void FailRemoteConfig(const std::string& error);
    /// Makes the configuration kept by an earlier run ready, if there is a readable one.
    void LoadCachedConfig();
    void SaveCachedConfig() const;
    void UseValues(std::map<std::string, std::string> values);

    DesktopAnalyticsSettings settings_;
    bool initialized_ = false;
    bool remoteReady_ = false;
    bool updatePending_ = false;
    std::map<std::string, std::string> remoteValues_;
    std::optional<HttpRequest> download_;
};

/// Desktop analytics without outbox or configuration source that keeps what it reported;
/// tests hand it a remote configuration with SetRemoteConfig.
class RecordingAnalytics : public Recording<DesktopAnalytics> {
public:
    RecordingAnalytics() = default;
    /// As if `values` had arrived: ready now, OnRemoteConfigUpdated at the next Update.
    void SetRemoteConfig(std::map<std::string, std::string> values) { ApplyRemoteConfig(std::move(values)); }
};

}  // namespace engine::sdk

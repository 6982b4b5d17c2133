/*
 * Feeds remote configuration and progression events through one reporting path. Initialize loads
 * the kept values first, then reads a local file on the spot or starts a download that Update
 * polls to its end. Both sources meet in LoadRemoteConfig, which ends in either ApplyRemoteConfig
 * or FailRemoteConfig. Kept and newly arrived values alike pass through UseValues, which sets the
 * flag that makes the next check in Update raise OnRemoteConfigUpdated.
 */
#include "engine/sdk/analytics.h"

#include <fstream>
#include <utility>

#include "engine/io/outside_file.h"
#include "engine/io/outside_json.h"
#include "engine/log/log.h"

namespace engine::sdk {

namespace {
using nlohmann::json;

// A remote configuration is a handful of keys; a megabyte is already far more than that.
constexpr std::size_t kMaxRemoteConfigBytes = 1u << 20;
// The settings are a flat object of a few keys.
constexpr std::size_t kMaxRemoteConfigKeys = 10'000;

bool IsHttpAddress(std::string_view text) {
    return text.starts_with("http://") || text.starts_with("https://");
}
}  // namespace

std::string_view ProgressionName(Progression status) {
    switch (status) {
        case Progression::Start:
            return "Start";
        case Progression::Complete:
            return "Complete";
        case Progression::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Start";
}

DesktopAnalytics::DesktopAnalytics(DesktopAnalyticsSettings settings) : settings_(std::move(settings)) {}

void DesktopAnalytics::Initialize() {
    Report({{"kind", "analytics"}, {"call", "initialize"}});
    // A repeated call is still reported, but starts no second load or download.
    if (initialized_) return;
    initialized_ = true;
    // Must come before the configured source, whose values are newer and have to replace the kept
    // ones, not the other way round.
    LoadCachedConfig();

    const std::string& source = settings_.remoteConfig;
    if (source.empty()) return;
    if (IsHttpAddress(source)) {
        download_.emplace(source, settings_.http);
        return;
    }
    // A local file is read synchronously, so its values can already be read when Initialize
    // returns; only the event waits for Update.
    const OutsideFile file = ReadOutsideFile(source, kMaxRemoteConfigBytes);
    if (!file.Ok()) {
        FailRemoteConfig(file.error);
        return;
    }
    LoadRemoteConfig(source, file.bytes);
}

void DesktopAnalytics::LoadRemoteConfig(std::string_view source, std::string_view text) {
    // The settings are a flat object of a few keys; nesting deeper than a little is not ours.
    const OutsideJson parsed = ParseOutsideJson(
        text, {.maxDepth = 8, .maxBytes = kMaxRemoteConfigBytes, .maxKeys = kMaxRemoteConfigKeys});
    if (!parsed.value) {
        FailRemoteConfig(fmt::format("{}: {}", source, parsed.error));
        return;
    }
    if (!parsed.value->is_object()) {
        FailRemoteConfig(fmt::format("{} is not a JSON object", source));
        return;
    }
    // Collected aside, so the values in use stay untouched until the whole text has been accepted.
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : parsed.value->items()) {
        // dump() on a string would add quotes, hence the separate case. Nested values become their
        // JSON text, {"a":1} giving the text {"a":1}, and null gives "null".
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    ApplyRemoteConfig(std::move(values));
}

// Leaves remoteValues_ and remoteReady_ alone, so values loaded from the cache stay readable after
// a failure.
void DesktopAnalytics::FailRemoteConfig(const std::string& error) {
    LogWarning("remote configuration not loaded, running on stored values: {}", error);
    Report({{"kind", "analytics"}, {"call", "remoteConfigFailed"}, {"error", error}});
}

void DesktopAnalytics::ApplyRemoteConfig(std::map<std::string, std::string> values) {
    // Comes first because both the save and the reported key count read remoteValues_.
    UseValues(std::move(values));
    SaveCachedConfig();
    Report({{"kind", "analytics"}, {"call", "remoteConfigReady"}, {"keys", remoteValues_.size()}});
}

void DesktopAnalytics::UseValues(std::map<std::string, std::string> values) {
    remoteValues_ = std::move(values);
    remoteReady_ = true;
    // A flag, not a counter: cached values followed by a local file within one Initialize raise
    // the event once, with the file's values.
    updatePending_ = true;
}

void DesktopAnalytics::LoadCachedConfig() {
    const std::filesystem::path& path = settings_.cacheFile;
    if (path.empty()) return;
    const OutsideFile file = ReadOutsideFile(path, kMaxRemoteConfigBytes);
    // No file: the first run, or one that never received a configuration.
    if (file.status == OutsideFileStatus::Missing) return;
    const OutsideJson parsed = file.Ok() ? ParseOutsideJson(file.bytes, {.maxDepth = 8,
                                                                         .maxBytes = kMaxRemoteConfigBytes,
                                                                         .maxKeys = kMaxRemoteConfigKeys})
                                         : OutsideJson{std::nullopt, file.error};
    if (!parsed.value || !parsed.value->is_object()) {
        LogWarning("the kept remote configuration {} is damaged; ignoring it", path.string());
        return;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : parsed.value->items()) {
        // SaveCachedConfig writes a map of strings, so a value of another type did not come from
        // it and is skipped.
        if (value.is_string()) values[key] = value.get<std::string>();
    }
    // UseValues rather than ApplyRemoteConfig, which would write back the file just read.
    UseValues(std::move(values));
    Report({{"kind", "analytics"}, {"call", "remoteConfigCached"}, {"keys", remoteValues_.size()}});
}

// Written beside and renamed into place, so a run cut short never leaves half a file.
void DesktopAnalytics::SaveCachedConfig() const {
    const std::filesystem::path& path = settings_.cacheFile;
    if (path.empty()) return;
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path temporary = path;
    // Appended to the full name, so remote_config.json gives remote_config.json.tmp in the same
    // folder, where a rename needs no copy between file systems.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json(remoteValues_).dump();
        // Pushes buffered bytes out before the check below, so that a full disk shows up there and
        // the old file is not replaced.
        out.flush();
        if (!out) {
            LogWarning("could not keep the remote configuration in {}", path.string());
            return;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
        LogWarning("could not keep the remote configuration in {}: {}", path.string(), error.message());
}

std::optional<std::string> DesktopAnalytics::GetRemoteValue(const std::string& key) const {
    std::optional<std::string> value;
    if (const auto it = remoteValues_.find(key); remoteReady_ && it != remoteValues_.end())
        value = it->second;
    Report({{"kind", "analytics"},
            {"call", "getRemoteValue"},
            {"key", key},
            {"value", value ? json(*value) : json(nullptr)}});
    return value;
}

void DesktopAnalytics::ProgressionEvent(Progression status, const std::string& name,
                                        std::optional<int> score) {
    const json event = {{"kind", "analytics"},
                        {"status", ProgressionName(status)},
                        {"name", name},
                        {"score", score ? json(*score) : json(nullptr)}};
    // A failed append does not stop the event from being reported.
    if (!settings_.outboxDir.empty()) AppendJsonLines(settings_.outboxDir / "analytics.jsonl", {event});
    Report(event);
}

void DesktopAnalytics::Update(float) {
    if (download_) {
        download_->Poll();
        if (download_->Done()) {
            // Taken before reset() destroys the request; the reset then keeps a finished download
            // from being handled again next frame.
            const HttpResult result = download_->Result();
            download_.reset();
            if (!result.ok) {
                FailRemoteConfig(fmt::format("{}: {}", settings_.remoteConfig, result.error));
            } else if (result.status < 200 || result.status > 298) {
                // The same rule as the reachability probe: 200 to 298 is an answer, 299 is not.
                FailRemoteConfig(fmt::format("{} answered status {}", settings_.remoteConfig, result.status));
            } else {
                LoadRemoteConfig(settings_.remoteConfig, result.body);
            }
        }
    }
    // Checked after the download, so a configuration accepted above raises its event in this same
    // call.
    if (updatePending_) {
        // Cleared before raising, so a handler that causes new values to be applied gets another
        // event at the next Update instead of losing it.
        updatePending_ = false;
        CallGuarded("OnRemoteConfigUpdated", [&] { OnRemoteConfigUpdated.Raise(); });
    }
}

}  // namespace engine::sdk

/*
 * Reads the campaign's settings from JSON and answers which setting a level belongs to, its place
 * there and whether it is a boss level. Loading gathers problems as text, and the campaign is
 * filled only when there are none, so the lookups can rely on level ranges that start at 0 and
 * follow each other without gaps. Indices outside the campaign are treated in two ways:
 * SettingNumberOf gives setting 0, while PlaceInSetting and IsBossLevel wrap them around.
 */
#include "core/campaign.h"

#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/io/outside_file.h"
#include "engine/io/outside_json.h"
#include "engine/log/log.h"

namespace AppCore {

namespace {

// The campaign file is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxCampaignBytes = 1u << 20;

using nlohmann::json;

/// Reads the fields of one entry of "settings", appending a problem for each bad one.
class SettingReader {
public:
    // Keeps references to the entry and the problem list, so both must outlive the reader.
    SettingReader(const json& entry, std::string label, std::vector<std::string>& problems)
        : entry_(entry), label_(std::move(label)), problems_(problems) {}

    // A bad field is recorded and read as empty rather than ending the read, so one pass can
    // report several bad fields of an entry. Whole and Flag work the same way, with 0 and false.
    std::string Text(const char* field) {
        const auto it = entry_.find(field);
        if (it == entry_.end() || !it->is_string() || it->get<std::string>().empty()) {
            Problem(fmt::format("\"{}\" must be a non-empty string", field));
            return {};
        }
        return it->get<std::string>();
    }

    int Whole(const char* field) {
        const auto it = entry_.find(field);
        // The type is tested before the value is fetched, and the range is checked as long long,
        // so a huge number is refused before it could be cut down to int. 3.0 is refused too,
        // being a floating-point value in JSON.
        if (it == entry_.end() || !it->is_number_integer() || it->get<long long>() < 0 ||
            it->get<long long>() > 100000) {
            Problem(fmt::format("\"{}\" must be a whole number from 0 to 100000", field));
            return 0;
        }
        return it->get<int>();
    }

    bool Flag(const char* field) {
        const auto it = entry_.find(field);
        if (it == entry_.end() || !it->is_boolean()) {
            Problem(fmt::format("\"{}\" must be true or false", field));
            return false;
        }
        return it->get<bool>();
    }

    void Problem(const std::string& what) { problems_.push_back(fmt::format("{}: {}", label_, what)); }

private:
    const json& entry_;
    std::string label_;
    std::vector<std::string>& problems_;
};

std::vector<CampaignSetting> ReadSettings(const json& document, std::vector<std::string>& problems) {
    // A document that is not an object is treated like one without the list.
    const auto list = document.is_object() ? document.find("settings") : document.end();
    if (list == document.end() || !list->is_array() || list->empty()) {
        problems.push_back("\"settings\" must be a non-empty list");
        return {};
    }
    std::vector<CampaignSetting> settings;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        std::string label = fmt::format("settings[{}]", i);
        if (!entry.is_object()) {
            problems.push_back(label + ": not an object");
            // The skipped entry adds no setting, so the next one is checked against the last
            // setting that was kept.
            continue;
        }
        // The name is added to the label before the reader takes its copy, so messages read like
        // "settings[1] (name): ...". `contains` comes first because indexing a const object needs
        // an existing key.
        if (entry.contains("name") && entry["name"].is_string())
            label += " (" + entry["name"].get<std::string>() + ")";
        SettingReader read(entry, label, problems);
        CampaignSetting s;
        s.name = read.Text("name");
        s.firstLevel = read.Whole("firstLevel");
        s.lastLevel = read.Whole("lastLevel");
        s.sky = read.Whole("sky");
        s.nightBackdrop = read.Flag("nightBackdrop");
        s.palette = read.Text("palette");
        s.boss = read.Text("boss");
        s.bossName = read.Text("bossName");
        s.settingIcon = read.Text("settingIcon");
        s.enemyIcon = read.Text("enemyIcon");
        s.bossIcon = read.Text("bossIcon");
        // An empty name has already been reported by Text and is not counted as a duplicate.
        if (!s.name.empty() && !names.insert(s.name).second) read.Problem("a second setting of that name");
        // Each setting must start right after the one before: if that ends at 9, this must start
        // at 10. The first must start at 0. A number that could not be read counts as 0 here, so
        // one bad field can cause a second message.
        const int expectedFirst = settings.empty() ? 0 : settings.back().lastLevel + 1;
        if (s.firstLevel != expectedFirst)
            read.Problem(fmt::format("\"firstLevel\" is {}, but the levels before end at {}: it must be {}",
                                     s.firstLevel, expectedFirst - 1, expectedFirst));
        // Equal values pass: a setting may consist of a single level.
        if (s.lastLevel < s.firstLevel) read.Problem("\"lastLevel\" must be at least \"firstLevel\"");
        // Later entries are checked against where this one ends as written.
        settings.push_back(std::move(s));
    }
    return settings;
}

}  // namespace

Campaign::Loaded Campaign::Load(const std::filesystem::path& file) {
    Loaded loaded;
    const engine::OutsideFile bytes = engine::ReadOutsideFile(file, kMaxCampaignBytes);
    if (!bytes.Ok()) {
        loaded.problems.push_back(bytes.error);
        return loaded;
    }
    const engine::OutsideJson parsed =
        engine::ParseOutsideJson(bytes.bytes, {.maxDepth = 8, .maxBytes = kMaxCampaignBytes});
    if (!parsed.value) {
        loaded.problems.push_back(fmt::format("{}: {}", file.string(), parsed.error));
        return loaded;
    }
    // Collected apart from `loaded.problems` so that the file's path can be put before each
    // message.
    std::vector<std::string> problems;
    std::vector<CampaignSetting> settings = ReadSettings(*parsed.value, problems);
    for (const std::string& problem : problems)
        loaded.problems.push_back(fmt::format("{}: {}", file.string(), problem));
    // A single problem withholds the whole campaign; no partial list of settings is handed out.
    if (loaded.problems.empty()) loaded.campaign = Campaign(std::move(settings));
    return loaded;
}

int Campaign::Wrapped(int levelIndex) const {
    const int count = LevelCount();
    // Avoids a remainder by zero when there are no levels.
    if (count == 0) return 0;
    const int wrapped = levelIndex % count;
    // The remainder keeps the sign of the index in C++: with 30 levels, 31 gives 1, but -1 gives
    // -1 and needs the count added to become 29.
    return wrapped < 0 ? wrapped + count : wrapped;
}

int Campaign::SettingNumberOf(int levelIndex) const {
    // Past the last level (or below the first) the levels look like the first setting's.
    if (levelIndex < 0 || levelIndex >= LevelCount()) return 0;
    for (int i = 0; i < SettingCount(); ++i) {
        // The ranges ascend without gaps, so the first end that reaches the index is the right
        // one. With ends 9, 19 and 29, level 10 fails the first test and passes the second, giving
        // 1.
        if (levelIndex <= settings_[i].lastLevel) return i;
    }
    return 0;
}

const CampaignSetting& Campaign::Setting(int number) const {
    // Static, so the returned reference stays valid when there are no settings.
    static const CampaignSetting kNone;
    if (settings_.empty()) return kNone;
    return number >= 0 && number < SettingCount() ? settings_[number] : settings_.front();
}

int Campaign::PlaceInSetting(int levelIndex) const {
    const int wrapped = Wrapped(levelIndex);
    for (const CampaignSetting& s : settings_) {
        // For a setting of levels 10 to 19, level 13 gives place 3.
        if (wrapped <= s.lastLevel) return wrapped - s.firstLevel;
    }
    return 0;
}

bool Campaign::IsFirstOfSetting(int levelIndex) const {
    return PlaceInSetting(levelIndex) == 0;
}

bool Campaign::IsBossLevel(int levelIndex) const {
    const int wrapped = Wrapped(levelIndex);
    for (const CampaignSetting& s : settings_) {
        // The boss level is the last of its setting. With 30 levels and a setting ending at 9,
        // index 39 wraps to 9 and counts as well.
        if (s.lastLevel == wrapped) return true;
    }
    return false;
}

// The first match wins, as loading does not require boss names to differ. Test for -1 before using
// the result: Setting(-1) would return the first setting.
int Campaign::SettingWithBoss(std::string_view boss) const {
    for (int i = 0; i < SettingCount(); ++i) {
        if (settings_[i].boss == boss) return i;
    }
    return -1;
}

const Campaign::Loaded& ShippedCampaign() {
    // Loaded on the first call and kept for the rest of the run, so its problems are logged once
    // and later changes to the file are not seen.
    static const Campaign::Loaded loaded = [] {
        Campaign::Loaded read = Campaign::Load(engine::Resources::FileOf("Data/Campaign", "json"));
        for (const std::string& problem : read.problems) engine::LogError("Campaign: {}", problem);
        return read;
    }();
    return loaded;
}

}  // namespace AppCore

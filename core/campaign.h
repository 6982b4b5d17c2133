#pragma once
// The campaign's shape: the settings the levels are grouped in, which levels each one holds and
// how it looks, and so the number of levels.
//
// It is one data file in the asset folder, Data/Campaign.json, read by the level flow (setting,
// sky, backdrop, boss levels, where a setting starts, the forced duels), the interface (icons,
// boss name), the setting looks, the stored-value checks (the last level index), the level check
// and both level generators (tools/make_levels.py, tools/make_boss_levels.py):
//
//   {"settings": [
//     {"name": "Day", "firstLevel": 0, "lastLevel": 9, "sky": 0, "nightBackdrop": false,
//      "palette": "day", "boss": "Sensei", "bossName": "SENSEI", "settingIcon": "setting_day",
//      "enemyIcon": "enemy_day", "bossIcon": "boss_sensei"},
//     ...]}
//
//   name           the setting's name; the settings are listed in LevelSetting order
//                  (Day 0, Night 1, Winter 2), so an entry's place is its setting number
//   firstLevel,    the zero-based level indices it holds; the first setting starts at 0 and each
//   lastLevel      one starts right after the one before, so the campaign has lastLevel + 1 of
//                  the last setting levels. The last level of each setting is its boss duel
//   sky            index into the game controller's `_skyboxes`
//   nightBackdrop  whether the game controller's `_nightSettingBackground` is shown
//   palette        the level generators' colours for its ground and scenery
//   boss           the boss component (and template under Prefabs/) of its duel
//   bossName       the name on the boss health bar
//   settingIcon, enemyIcon, bossIcon   the interface's sprites for the setting
//
// A level index past the last level (or below 0) counts as the first setting, and its place in
// the setting is taken modulo the number of levels.
//
// Errors: Load reports every problem of a file as a line naming the file and the entry
// ("settings[1]: \"lastLevel\" must be at least \"firstLevel\""), and a file with problems gives
// an empty campaign (no settings, no levels). The game refuses to start on such a file (GameApp
// names the problems), so the empty campaign is only ever seen by tools and tests.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace AppCore {

struct CampaignSetting {
    std::string name;
    int firstLevel = 0;
    int lastLevel = 0;
    int sky = 0;
    bool nightBackdrop = false;
    std::string palette;
    std::string boss;
    std::string bossName;
    std::string settingIcon;
    std::string enemyIcon;
    std::string bossIcon;
};

class Campaign {
public:
    struct Loaded;

    /// Reads the campaign in `file`; see the header comment for the format and the errors.
    static Loaded Load(const std::filesystem::path& file);

    Campaign() = default;
    explicit Campaign(std::vector<CampaignSetting> settings) : settings_(std::move(settings)) {}

    const std::vector<CampaignSetting>& Settings() const { return settings_; }
    int SettingCount() const { return static_cast<int>(settings_.size()); }
    /// Levels of all settings together.
    int LevelCount() const { return settings_.empty() ? 0 : settings_.back().lastLevel + 1; }
    int LastLevelIndex() const { return LevelCount() - 1; }

    /// The setting number (LevelSetting value) of level `levelIndex`.
    int SettingNumberOf(int levelIndex) const;
    /// Setting `number`; a number that names no setting gives the first one.
    const CampaignSetting& Setting(int number) const;
    /// The setting of level `levelIndex`.
    const CampaignSetting& SettingOf(int levelIndex) const { return Setting(SettingNumberOf(levelIndex)); }
    /// Whether `levelIndex` is the first level of its setting (it starts at the default checkpoint).
    bool IsFirstOfSetting(int levelIndex) const;
    /// How many levels of its setting come before `levelIndex` (0 for the first).
    int PlaceInSetting(int levelIndex) const;
    /// Whether `levelIndex` is the last level of its setting: a boss duel.
    bool IsBossLevel(int levelIndex) const;
    /// The setting number whose duel is fought against `boss`; -1 when none is.
    int SettingWithBoss(std::string_view boss) const;

private:
    /// `levelIndex` within 0 .. LevelCount() - 1.
    int Wrapped(int levelIndex) const;

    std::vector<CampaignSetting> settings_;
};

struct Campaign::Loaded {
    Campaign campaign;
    /// One line per problem, each naming the file; empty when the file is sound.
    std::vector<std::string> problems;
};

/// The campaign of the asset folder (Data/Campaign.json under engine::Resources::Root()),
/// read once at the first call; its problems are logged as errors then.
const Campaign::Loaded& ShippedCampaign();

/// The shipped campaign itself.
inline const Campaign& TheCampaign() {
    return ShippedCampaign().campaign;
}

}  // namespace AppCore

// The campaign file: the shipped one is sound, a campaign of three settings maps each level to its
// setting and duel, and a bad file is refused with every problem named by file and entry.

#include "core/campaign.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace AppCore {
namespace {

/// One setting entry with every field; `extra` replaces or adds fields.
std::string Entry(const std::string& name, int first, int last, const std::string& extra = "") {
    // The extra text goes last and must begin with a comma. A field given again there has to win
    // over the default before it: Night holds "sky" twice, 0 and then 1, and is expected to read
    // as 1. The name is pasted in unescaped, so a quote in it would break the JSON.
    return "{\"name\": \"" + name + "\", \"firstLevel\": " + std::to_string(first) +
           ", \"lastLevel\": " + std::to_string(last) +
           ", \"sky\": 0, \"nightBackdrop\": false, \"palette\": \"day\", \"boss\": \"Sensei\", "
           "\"bossName\": "
           "\"SENSEI\", \"settingIcon\": \"a\", \"enemyIcon\": \"b\", \"bossIcon\": \"c\"" +
           extra + "}";
}

// Problems are asserted empty first, because a refused file has no levels and the count alone
// would not say why.
TEST(CampaignTest, TheShippedFileIsSound) {
    const Campaign::Loaded& shipped = ShippedCampaign();
    ASSERT_TRUE(shipped.problems.empty()) << shipped.problems.front();
    EXPECT_GT(shipped.campaign.LevelCount(), 0);
}

// Three blocks of ten levels are written to a scratch file, loaded through the same Load that the
// refusal test uses, and then queried by level, by setting number and by boss.
TEST(CampaignTest, LevelsMapToTheirSettingsAndDuels) {
    test_support::ScratchDir dir;
    const std::filesystem::path file = dir.Path() / "Campaign.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load reads the file.
    std::ofstream(file) << "{\"settings\": [" << Entry("Day", 0, 9) << ", "
                        << Entry("Night", 10, 19,
                                 ", \"sky\": 1, \"nightBackdrop\": true, \"boss\": \"AngryNinja\", "
                                 "\"bossName\": \"ANGRY NINJA\"")
                        << ", "
                        << Entry("Winter", 20, 29,
                                 ", \"boss\": \"WinterBoss\", \"bossName\": \"MASSIVE SAMURAI\"")
                        << "]}";
    const Campaign::Loaded loaded = Campaign::Load(file);
    ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front();
    // This refers into loaded, which must outlive it.
    const Campaign& campaign = loaded.campaign;
    EXPECT_EQ(campaign.LevelCount(), 30);
    EXPECT_EQ(campaign.LastLevelIndex(), 29);

    struct Row {
        int level;
        int setting;
        bool first;
        bool boss;
    };
    // Past the last level the looks are the first setting's, and the place in a block counts
    // from the wrapped index.
    const Row rows[] = {{0, 0, true, false},   {8, 0, false, false}, {9, 0, false, true},
                        {10, 1, true, false},  {19, 1, false, true}, {20, 2, true, false},
                        {25, 2, false, false}, {29, 2, false, true}, {30, 0, true, false},
                        {39, 0, false, true},  {49, 0, false, true}, {-1, 0, false, true}};
    // Level 49 shows the two rules apart: 49 - 30 = 19 is the last level of Night, so it is a boss
    // level, yet its setting is 0 and not 1. Level 30 wraps to 0 and opens a block. Level -1 is
    // expected to be a boss level of setting 0, the place that wrapping back to 29 would give.
    for (const Row& r : rows) {
        EXPECT_EQ(campaign.SettingNumberOf(r.level), r.setting) << r.level;
        EXPECT_EQ(campaign.IsFirstOfSetting(r.level), r.first) << r.level;
        EXPECT_EQ(campaign.IsBossLevel(r.level), r.boss) << r.level;
    }

    // Night takes its values from the extra fields, while Winter leaves out the sky and backdrop
    // and so shows the defaults of Entry.
    const CampaignSetting& night = campaign.Setting(1);
    EXPECT_EQ(night.sky, 1);
    EXPECT_TRUE(night.nightBackdrop);
    EXPECT_EQ(night.bossName, "ANGRY NINJA");
    EXPECT_FALSE(campaign.Setting(2).nightBackdrop);
    EXPECT_EQ(campaign.Setting(2).sky, 0);
    EXPECT_EQ(campaign.Setting(2).bossName, "MASSIVE SAMURAI");
    // A number that names no setting is the first one.
    EXPECT_EQ(campaign.Setting(7).name, "Day");
    EXPECT_EQ(campaign.Setting(-1).firstLevel, 0);
    // The search by boss answers -1 when nobody matches. Setting(-1) quietly yields the first
    // setting, so a caller has to test the number before using it.
    EXPECT_EQ(campaign.SettingWithBoss("WinterBoss"), 2);
    EXPECT_EQ(campaign.SettingWithBoss("Nobody"), -1);
}

// Every row breaks one thing in an otherwise good file. Load must then report it in words that
// name the file and, where there is one, the entry, and must hand back an empty campaign.
TEST(CampaignTest, ABadFileIsRefusedNamingTheFileAndTheEntry) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        std::string problem;
    };
    // The expected texts are fragments, looked for inside the reported problems. In the gap row
    // Day ends at 9 and Night starts at 11, so the message has to ask for 10.
    const Case cases[] = {
        {"missing", "", "Campaign.json"},
        {"not JSON", "{\"settings\": [", "not valid JSON"},
        {"no settings", "{\"levels\": 30}", "\"settings\" must be a non-empty list"},
        {"a gap", "{\"settings\": [" + Entry("Day", 0, 9) + ", " + Entry("Night", 11, 19) + "]}",
         "settings[1] (Night): \"firstLevel\" is 11, but the levels before end at 9: it must be 10"},
        {"not from 0", "{\"settings\": [" + Entry("Day", 1, 9) + "]}", "it must be 0"},
        {"backwards", "{\"settings\": [" + Entry("Day", 0, 9) + ", " + Entry("Night", 10, 5) + "]}",
         "settings[1] (Night): \"lastLevel\" must be at least \"firstLevel\""},
        {"a blank boss name", "{\"settings\": [" + Entry("Day", 0, 9, ", \"bossName\": \"\"") + "]}",
         "settings[0] (Day): \"bossName\" must be a non-empty string"},
        {"a sky in words", "{\"settings\": [" + Entry("Day", 0, 9, ", \"sky\": \"night\"") + "]}",
         "\"sky\" must be a whole number"},
        {"a backdrop as a number", "{\"settings\": [" + Entry("Day", 0, 9, ", \"nightBackdrop\": 1") + "]}",
         "\"nightBackdrop\" must be true or false"},
        {"a name twice", "{\"settings\": [" + Entry("Day", 0, 9) + ", " + Entry("Day", 10, 19) + "]}",
         "settings[1] (Day): a second setting of that name"},
        {"an entry that is no object", "{\"settings\": [" + Entry("Day", 0, 9) + ", 3]}",
         "settings[1]: not an object"},
    };
    for (const Case& c : cases) {
        // A new folder for each row keeps an earlier row's Campaign.json from being found by one
        // that writes none.
        test_support::ScratchDir dir;
        const std::filesystem::path file = dir.Path() / "Campaign.json";
        if (!c.text.empty()) std::ofstream(file) << c.text;
        const Campaign::Loaded loaded = Campaign::Load(file);
        // Stops here when nothing was reported, since front() below needs an entry.
        ASSERT_FALSE(loaded.problems.empty()) << c.name;
        EXPECT_NE(loaded.problems.front().find(file.string()), std::string::npos) << c.name;
        bool found = false;
        // The whole list is searched because one mistake may bring several problems, and the
        // expected one need not come first.
        for (const std::string& p : loaded.problems) found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": " << loaded.problems.front();
        // A refused file gives no levels at all, never half a campaign.
        EXPECT_EQ(loaded.campaign.LevelCount(), 0) << c.name;
    }
}

}  // namespace
}  // namespace AppCore

// The repair of stored values at start-up: each bad value is replaced by a sound one or removed,
// reported, and nothing else in the store is touched.

#include "core/stored_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/campaign.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace AppCore {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Case {
    const char* name;
    const char* key;
    engine::PrefValue stored;
    std::optional<engine::PrefValue> repaired;  // nullopt: removed
};

// Each row has its own store, with the keys the game writes on a first start beside the bad one.
// (A function, since the last level is the shipped campaign's, read on first use.)
std::vector<Case> Cases() {
    return {
        // Types: a number kept in the wrong type keeps its value, so the balance is not lost.
        {"money as a string", "money", std::string("1200"), std::int32_t{1200}},
        {"money as a float", "money", 1200.4f, std::int32_t{1200}},
        {"money as a word", "money", std::string("lots"), std::int32_t{0}},
        {"interval as an int", "interstitialtime", std::int32_t{90}, 90.0f},
        // Ranges: clamped, so the next win cannot overflow the balance.
        {"money at the int limit", "money", std::int32_t{2147483647}, std::int32_t{kMaxMoney}},
        {"negative money", "money", std::int32_t{-50}, std::int32_t{0}},
        {"negative level", "levelIndex", std::int32_t{-5}, std::int32_t{0}},
        {"level beyond the last", "levelIndex", std::int32_t{2147483647},
         std::int32_t{TheCampaign().LastLevelIndex()}},
        {"sound switch out of range", "audio", std::int32_t{7}, std::int32_t{1}},
        {"infinite interval", "interstitialtime", kInf, 60.0f},
        // The position: removed, so the game starts the stored level from its beginning.
        {"position NaN", "posPlayerX", kNaN, std::nullopt},
        {"position infinite", "posPlayerY", -kInf, std::nullopt},
        {"position far away", "posPlayerX", 1e30f, std::nullopt},
        {"position as a string", "posPlayerY", std::string("1.6"), std::nullopt},
    };
}

void Store(engine::Prefs& prefs, std::string_view key, const engine::PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) prefs.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) prefs.SetString(key, *s);
}

TEST(StoredValues, EachBadValueIsReportedAndRepairedAndTheRestKept) {
    const test_support::ScratchDir scratch;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto dir = scratch.Path() / c.name;
        {
            engine::Prefs prefs(dir);
            prefs.SetInt("levelIndex", 3);
            prefs.SetInt("money", 70);
            prefs.SetFloat("posPlayerX", 212.5f);
            prefs.SetFloat("posPlayerY", -20.0f);
            prefs.SetString("SkinList", "[0,2]");
            Store(prefs, c.key, c.stored);
            prefs.Save();
        }
        test_support::LogCapture log;
        engine::Prefs prefs(dir);
        EXPECT_EQ(RepairStoredValues(prefs), 1);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.key));

        const std::string key = c.key;
        const bool position = key.starts_with("posPlayer");
        if (c.repaired) {
            ASSERT_NE(prefs.Find(c.key), nullptr);
            EXPECT_EQ(*prefs.Find(c.key), *c.repaired);
        } else {
            EXPECT_FALSE(prefs.HasKey(c.key));
        }
        // A position is sound only as a pair, and a repaired level no longer matches its checkpoint.
        const bool checkpointGone = position || key == "levelIndex";
        EXPECT_EQ(prefs.HasKey("posPlayerX"), !checkpointGone);
        EXPECT_EQ(prefs.HasKey("posPlayerY"), !checkpointGone);
        if (key != "money") {
            EXPECT_EQ(prefs.GetInt("money"), 70);
        }
        if (key != "levelIndex") {
            EXPECT_EQ(prefs.GetInt("levelIndex"), 3);
        }
        EXPECT_EQ(prefs.GetString("SkinList"), "[0,2]");

        // The repair was saved: the next start finds nothing to repair.
        ASSERT_TRUE(prefs.Flush());
        engine::Prefs reopened(dir);
        EXPECT_EQ(RepairStoredValues(reopened), 0);
    }
}

TEST(StoredValues, SoundValuesAreLeftAlone) {
    const test_support::ScratchDir scratch;
    engine::Prefs prefs(scratch.Path());
    prefs.SetInt("money", kMaxMoney);
    prefs.SetInt("levelIndex", TheCampaign().LastLevelIndex());
    prefs.SetFloat("posPlayerX", -35.5f);
    prefs.SetFloat("posPlayerY", 1.6f);
    prefs.SetInt("showbanner", -3);
    prefs.SetFloat("interstitialtime", 0.0f);
    test_support::LogCapture log;
    EXPECT_EQ(RepairStoredValues(prefs), 0);
    EXPECT_TRUE(log.lines.empty());
}

TEST(StoredValues, CoinsNeverOverflow) {
    EXPECT_EQ(AddCoins(100, 30), 130);
    EXPECT_EQ(AddCoins(kMaxMoney - 10, 1000), kMaxMoney);
    EXPECT_EQ(AddCoins(2147483647, 2147483647), kMaxMoney);
    EXPECT_EQ(AddCoins(10, -50), 0);
}

TEST(Wallet, PaysOnlyWhatTheBalanceCoversAtThatMoment) {
    struct Case {
        std::int32_t balance;
        std::int64_t price;
        bool paid;
        std::int32_t after;
    };
    const Case cases[] = {
        {250, 240, true, 10}, {250, 250, true, 0},    {70, 240, false, 70},
        {0, 0, true, 0},      {100, -50, false, 100},  // a negative price would add coins
    };
    const test_support::ScratchDir scratch;
    engine::Prefs prefs(scratch.Path());
    for (const Case& c : cases) {
        prefs.SetInt("money", c.balance);
        Wallet wallet(prefs);
        EXPECT_EQ(wallet.Pay(c.price), c.paid) << c.balance << " - " << c.price;
        EXPECT_EQ(prefs.GetInt("money"), c.after) << c.balance << " - " << c.price;
    }
    prefs.SetInt("money", kMaxMoney - 5);
    EXPECT_EQ(Wallet(prefs).Earn(100), kMaxMoney);
    EXPECT_EQ(Wallet(prefs).Balance(), kMaxMoney);
}

}  // namespace
}  // namespace AppCore

// Whole headless runs through the same GameApp the executable runs, over progress that is
// damaged, holds unsound values or cannot be saved: the game runs on, nothing is lost, and
// what happened reaches the log, the trace, the screen and the exit code.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/save_notice.h"
#include "core/wallet.h"
#include "engine/prefs/prefs_file.h"
#include "engine/prefs/prefs_module.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

app::Options Headless(const fs::path& dir) {
    app::Options o;
    o.headless = true;
    o.offline = true;
    o.dataDir = (dir / "data").string();
    o.tracePath = (dir / "trace.jsonl").string();
    return o;
}

// The log lines of the trace that contain `part`.
std::vector<std::string> TracedLogLines(const fs::path& trace, std::string_view part) {
    std::vector<std::string> found;
    for (const nlohmann::json& line : test_support::ReadJsonLines(trace)) {
        if (line["kind"] != "log") continue;
        const std::string text = line["text"];
        if (text.find(part) != std::string::npos) found.push_back(text);
    }
    return found;
}

nlohmann::json TracedPrefs(const fs::path& trace) {
    for (const nlohmann::json& line : test_support::ReadJsonLines(trace)) {
        if (line["kind"] == "prefs") return line;
    }
    return {};
}

TEST(DamagedProgress, UnsoundValuesAreRepairedAndTheBotWinsTheStoredLevel) {
    engine::SetLogToStderr(false);
    const test_support::ScratchDir scratch;
    app::Options options = Headless(scratch.Path());
    options.autoplay = 1;
    {
        // As an older build or a hand edit could leave it: coins as text, no place to stand.
        engine::Prefs prefs(options.dataDir);
        prefs.SetInt("levelIndex", 1);
        prefs.SetString("money", "1200");
        prefs.SetFloat("posPlayerX", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("posPlayerY", 1e30f);
        prefs.Save();
    }
    {
        app::GameApp game(options);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        for (int frame = 0; frame < 3 * 60 * 60 && !game.Done(); ++frame) game.Step(1.0f / 60);
        ASSERT_TRUE(game.Done()) << "the player was stuck: level 2 not won within three minutes";
        game.Finish();
        EXPECT_EQ(game.ExitCode(), 0);
        const engine::Prefs& prefs = engine::PrefsModule::Store();
        EXPECT_EQ(prefs.GetInt("levelIndex"), 2);
        EXPECT_GT(prefs.GetInt("money"), 1200) << "the balance kept and the win paid on top";
    }
    // Reported before the game read the values, so the trace has every repair.
    EXPECT_EQ(TracedLogLines(options.tracePath, "prefs: \"money\" held the string \"1200\"").size(), 1u);
    EXPECT_EQ(TracedLogLines(options.tracePath, "prefs: \"posPlayerX\" held the float nan").size(), 1u);
    engine::SetLogToStderr(true);
}

// A prefs.json as the game writes it (checksum and all) with `values` in place of its own.
std::string PrefsFileHolding(const nlohmann::json& values) {
    return nlohmann::json{{"version", 1},
                          {"values", values},
                          {"checksum", fmt::format("crc32:{:08x}", engine::Crc32(values.dump()))}}
        .dump();
}

TEST(DamagedProgress, AGoodFileOfUnplayableValuesStartsRepairedAndTheBotWinsTheStoredLevel) {
    engine::SetLogToStderr(false);
    const test_support::ScratchDir scratch;
    app::Options options = Headless(scratch.Path());
    options.autoplay = 1;
    const std::string deep = std::string(60'000, '[') + std::string(60'000, ']');
    test_support::WriteFile(fs::path(options.dataDir) / "prefs.json",
                            PrefsFileHolding({
                                {"levelIndex", {{"int", 4}}},
                                {"money", {{"int", 3'000'000'000LL}}},  // out of the 32-bit range
                                {"music", {{"int", 1e300}}},            // a fraction far out of it
                                {"posPlayerX", {{"float", "60"}}},      // inside the limits, off level 5
                                {"posPlayerY", {{"float", "50"}}},
                                {"SkinList", {{"string", deep}}},  // crashed the parser's recursion
                                {"SwordList", {{"string", "[]"}}},
                                {"SwordIndex", {{"int", 3}}},
                            }));
    {
        app::GameApp game(options);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        for (int frame = 0; frame < 3 * 60 * 60 && !game.Done(); ++frame) game.Step(1.0f / 60);
        ASSERT_TRUE(game.Done()) << "the player was stuck: level 5 not won within three minutes";
        game.Finish();
        EXPECT_EQ(game.ExitCode(), 0);
        const engine::Prefs& prefs = engine::PrefsModule::Store();
        EXPECT_EQ(prefs.GetInt("levelIndex"), 5) << "the progress was kept";
        EXPECT_EQ(prefs.GetInt("money"), AppCore::kMaxMoney);
        EXPECT_EQ(prefs.GetInt("music"), 1);
        EXPECT_EQ(prefs.GetInt("SwordIndex"), 0) << "an empty list still owns and equips item 0";
        EXPECT_EQ(prefs.GetString("sword_name"), "katana");
    }
    EXPECT_EQ(TracedLogLines(options.tracePath, "prefs: \"money\" held the string \"3000000000\"").size(),
              1u);
    EXPECT_EQ(TracedLogLines(options.tracePath, "stored checkpoint (60.00, 50.00) is not on level 5").size(),
              1u);
    EXPECT_EQ(TracedLogLines(options.tracePath, "nested deeper than").size(), 1u);
    engine::SetLogToStderr(true);
}

TEST(DamagedProgress, AFileThatCannotBeReadIsKeptAndTheRunSaysItSavedNothing) {
    engine::SetLogToStderr(false);
    const test_support::ScratchDir scratch;
    const app::Options options = Headless(scratch.Path());
    {
        engine::Prefs prefs(options.dataDir);
        for (int level : {6, 7}) {
            prefs.SetInt("levelIndex", level);
            prefs.Save();
            ASSERT_TRUE(prefs.Flush());
        }
    }
    // Reading the process's own memory at address 0 fails with an I/O error, even for root.
    const fs::path file = fs::path(options.dataDir) / "prefs.json";
    fs::remove(file);
    fs::create_symlink("/proc/self/mem", file);
    {
        app::GameApp game(options);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        bool noticeShown = false;
        for (int frame = 0; frame < 3 * 60; ++frame) {
            game.Step(1.0f / 60);
            noticeShown = noticeShown || game.world().Find(app::kNoticeObjectName) != nullptr;
        }
        EXPECT_TRUE(noticeShown);
        const std::string summary = game.Finish();
        EXPECT_NE(summary.find("progress NOT saved"), std::string::npos) << summary;
        EXPECT_EQ(game.ExitCode(), app::kExitNotSaved);
        EXPECT_EQ(engine::PrefsModule::Store().GetInt("levelIndex"), 6) << "played on from the backup";
    }
    EXPECT_EQ(fs::read_symlink(file), "/proc/self/mem") << "left where it is";
    EXPECT_EQ(TracedLogLines(options.tracePath, "is damaged").size(), 0u);
    engine::SetLogToStderr(true);
}

TEST(DamagedProgress, DamageFoundWhileLoadingReachesTheTrace) {
    engine::SetLogToStderr(false);
    const test_support::ScratchDir scratch;
    const app::Options options = Headless(scratch.Path());
    test_support::WriteFile(fs::path(options.dataDir) / "prefs.json", "{\"version\": 1, \"val");
    {
        app::GameApp game(options);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        for (int frame = 0; frame < 60; ++frame) game.Step(1.0f / 60);
        game.Finish();
        EXPECT_EQ(game.ExitCode(), 0);
    }
    EXPECT_EQ(TracedLogLines(options.tracePath, "prefs.json is damaged").size(), 1u);
    EXPECT_EQ(TracedPrefs(options.tracePath)["saved"], true);
    engine::SetLogToStderr(true);
}

TEST(DamagedProgress, AFailedSaveIsToldOnceOnScreenAndInTheSummaryTraceAndExitCode) {
    engine::SetLogToStderr(false);
    const test_support::ScratchDir scratch;
    const app::Options options = Headless(scratch.Path());
    // Folders at every name the store may write its next file to (it steps aside from a folder
    // at the first few): every save fails, as on a full disk, and that holds even for root, for
    // whom permissions would not.
    fs::create_directories(fs::path(options.dataDir) / "prefs.json.tmp");
    for (int n = 2; n <= 16; ++n)
        fs::create_directories(fs::path(options.dataDir) / ("prefs.json.tmp-" + std::to_string(n)));
    std::vector<std::string> warnings;
    const engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error && text.starts_with("velkaro: progress cannot be saved")) {
            warnings.emplace_back(text);
        }
    });
    {
        app::GameApp game(options);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        bool noticeShown = false;
        for (int frame = 0; frame < 12 * 60; ++frame) {
            game.Step(1.0f / 60);
            noticeShown = noticeShown || game.world().Find(app::kNoticeObjectName) != nullptr;
        }
        EXPECT_TRUE(noticeShown);
        EXPECT_EQ(game.world().Find(app::kNoticeObjectName), nullptr)
            << "the notice goes after a few seconds";
        EXPECT_EQ(warnings.size(), 1u);

        const std::string summary = game.Finish();
        EXPECT_NE(summary.find("progress NOT saved"), std::string::npos) << summary;
        EXPECT_EQ(game.ExitCode(), app::kExitNotSaved);
    }
    const nlohmann::json prefs = TracedPrefs(options.tracePath);
    EXPECT_EQ(prefs["saved"], false);
    EXPECT_NE(prefs["error"].get<std::string>().find("prefs.json.tmp"), std::string::npos) << prefs.dump();
    engine::SetLogToStderr(true);
}

}  // namespace

// Whole headless runs of the game played by the autoplay bot, through the same GameApp the
// executable runs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "engine/prefs/prefs_module.h"
#include "gameplay/game_controller.h"

namespace {

namespace fs = std::filesystem;

// The name separates the tests within one process and the process id separates runs side by side.
// Clearing the folder first guarantees that no saved progress is found, which the fresh install
// checks depend on.
fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("velkaro-bot-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Expects one JSON value per line. A blank or malformed line throws and fails the test, while a
// file that cannot be opened gives an empty list, caught by the size checks of the caller.
std::vector<nlohmann::json> ReadTrace(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<nlohmann::json> Metrics(const std::vector<nlohmann::json>& trace, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& line : trace) {
        // Every trace line must carry a kind, as it is read without a default; the name may be
        // absent and then counts as empty.
        if (line["kind"] == "metrics" && line.value("name", "") == name) out.push_back(line);
    }
    return out;
}

// Keeps the order of the trace, which the check of the state sequence relies on.
std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& trace, const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& line : trace) {
        if (line["kind"] == kind) out.push_back(line);
    }
    return out;
}

TEST(Autoplay, WinsTheFirstLevelFromAFreshInstallAndStops) {
    engine::SetLogToStderr(false);
    const fs::path dir = FreshFolder("first");
    app::Options options;
    options.headless = true;
    options.offline = true;
    options.dataDir = (dir / "data").string();
    options.tracePath = (dir / "trace.jsonl").string();
    options.autoplay = 1;
    int kills = 0;
    std::string told;
    {
        // Starts before the game is built, so the result line printed during play is caught.
        testing::internal::CaptureStdout();
        app::GameApp game(options);
        std::string error;
        // The limit is 5 * 60 * 60 = 18000 frames of 1/60 second each; the loop leaves as soon as
        // the bot is done.
        ASSERT_TRUE(game.Start(error)) << error;
        // Five minutes of simulated time at most; the level takes well under one.
        for (int frame = 0; frame < 5 * 60 * 60 && !game.Done(); ++frame) game.Step(1.0f / 60);
        told = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(game.Done()) << "not won within five minutes";
        EXPECT_EQ(game.ExitCode(), 0);
        ASSERT_NE(Game::GameController::Instance(), nullptr);
        // Read while the game is still alive and kept outside this block, because the trace is
        // compared with it after the game has been destroyed.
        kills = Game::GameController::Instance()->EnemyCountOnLevel();
        game.Finish();
        const engine::Prefs& prefs = engine::PrefsModule::Store();
        EXPECT_GT(kills, 0);
        // A fresh store starts without money, so the total is 10 for each kill: 7 kills would give
        // 70.
        EXPECT_EQ(prefs.GetInt("money"), 10 * kills);
        // The stored index counts from zero and has moved from 0 to 1, whereas the trace and the
        // printed text call the level just won level 1.
        EXPECT_EQ(prefs.GetInt("levelIndex"), 1);
        // The bot's run tells the level's result as it happens.
        EXPECT_NE(told.find("level 1: won at "), std::string::npos) << told;
        EXPECT_NE(told.find(fmt::format(" s, {} enemies cut, money {}\n", kills, 10 * kills)),
                  std::string::npos)
            << told;
    }

    // Read only after Finish() and the end of the block above, when the game no longer holds the
    // trace.
    const std::vector<nlohmann::json> trace = ReadTrace(options.tracePath);
    const std::vector<nlohmann::json> starts = Metrics(trace, "level_start");
    const std::vector<nlohmann::json> finishes = Metrics(trace, "level_finish");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["params"]["level"], 1);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["params"]["result"], "win");
    EXPECT_EQ(finishes[0]["params"]["progress"], 100);

    std::vector<std::string> states;
    for (const nlohmann::json& line : OfKind(trace, "state")) states.push_back(line["state"]);
    // The whole list is compared, so a repeated state or a loss along the way fails as well.
    EXPECT_EQ(states, (std::vector<std::string>{"Gameplay", "Play", "Complete"}));

    const std::vector<nlohmann::json> zones = OfKind(trace, "zone");
    ASSERT_FALSE(zones.empty());
    int enemiesSeen = 0;
    for (const nlohmann::json& zone : zones) {
        ASSERT_TRUE(zone["enemies"].is_array());
        ASSERT_TRUE(zone.contains("hostage"));
        for (const nlohmann::json& pixel : zone["enemies"]) {
            EXPECT_GE(pixel[0].get<double>(), 0);
            EXPECT_LE(pixel[0].get<double>(), options.screenWidth);
            EXPECT_GE(pixel[1].get<double>(), 0);
            EXPECT_LE(pixel[1].get<double>(), options.screenHeight);
            ++enemiesSeen;
        }
    }
    // Summed over all zones, so an enemy listed in two zones, or one cut without being listed,
    // breaks the equality.
    EXPECT_EQ(enemiesSeen, kills) << "every enemy of the level stands in a zone and is cut";

    const std::vector<nlohmann::json> summaries = OfKind(trace, "summary");
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0]["levelsWon"], 1);
    EXPECT_EQ(summaries[0]["deaths"], 0);
    EXPECT_EQ(summaries[0]["money"], 10 * kills);
    engine::SetLogToStderr(true);
}

TEST(Autoplay, ARunThatEndsBeforeTheWinFails) {
    engine::SetLogToStderr(false);
    const fs::path dir = FreshFolder("short");
    app::Options options;
    options.headless = true;
    options.offline = true;
    options.dataDir = (dir / "data").string();
    options.autoplay = 1;
    app::GameApp game(options);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    // 120 frames are two simulated seconds, too short for a win, so the bot's single level is
    // still open when the run is ended.
    for (int frame = 0; frame < 120; ++frame) game.Step(1.0f / 60);
    EXPECT_FALSE(game.Done());
    // An unfinished autoplay run reports failure through its exit code, where the won run above
    // gives 0.
    EXPECT_EQ(game.ExitCode(), 1);
    EXPECT_NE(game.Finish().find("autoplay won 0 of 1 levels"), std::string::npos);
    engine::SetLogToStderr(true);
}

}  // namespace

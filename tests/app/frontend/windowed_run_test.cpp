// The velkaro executable in a window on a virtual display: it must draw the game, and the
// picture must change between the run and the slow motion. Skips when xvfb-run is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <stb_image.h>

#include "tests/support/scratch_dir.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    stbi_image_free(data);
    return p;
}

double Variance(const Picture& p) {
    double sum = 0, squares = 0;
    for (unsigned char v : p.rgb) {
        sum += v;
        squares += static_cast<double>(v) * v;
    }
    const double n = static_cast<double>(p.rgb.size());
    return squares / n - (sum / n) * (sum / n);
}

// The pictures are taken at real seconds of a window running at its own pace; a sanitizer build
// draws several times slower, so the moments they catch are not the ones the game reaches.
#ifdef VELKARO_SANITIZED
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
constexpr const char* kSanitizedWhy = "the window's timed pictures need a build at full speed";

std::string ReadText(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// The game as a player sees it, through the bot: one picture while the ninja runs and one in
// the slow motion before the second enemy group, while the bot draws its line.
TEST(Window, DrawsTheRunAndTheSlowMotionDifferently) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (kSanitizedBuild) GTEST_SKIP() << kSanitizedWhy;
    // A folder of this process's own: other checkouts may run this test at the same time.
    const test_support::ScratchDir scratch;
    const std::filesystem::path& dir = scratch.Path();
    const std::string running = (dir / "running.png").string(), slow = (dir / "slow.png").string();
    const std::string log = (dir / "run.log").string(), trace = (dir / "trace.jsonl").string();
    constexpr double kRunningAt = 1.0, kSlowAt = 7.5;
    // The dummy sound driver lets the audio device open without sound hardware.
    // The saved progress goes to the test's folder, not the user's, and so does the display's
    // authority file: with one given, xvfb-run makes no temporary folder of its own, whose
    // removal at the end was seen to fail now and then, failing the run.
    const std::string command =
        "SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -f '" + (dir / "Xauthority").string() +
        "' -s '" VELKARO_XVFB_SCREEN "' '" + std::string(VELKARO_BINARY) +
        "' --offline --autoplay --seconds 9 --data-dir '" + (dir / "data").string() + "' --trace '" + trace +
        "' --screenshot '" + running + "' --at " + std::to_string(kRunningAt) + " --screenshot '" + slow +
        "' --at " + std::to_string(kSlowAt) + " --stats >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    std::string output;
    if (std::FILE* f = std::fopen(log.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) output.append(buffer, n);
        std::fclose(f);
    }
    // Ending at --seconds, before the bot has won its level, is the expected end of this run.
    ASSERT_TRUE(status == 0 || WEXITSTATUS(status) == 1) << output;
    EXPECT_NE(output.find("frames "), std::string::npos) << output;
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;

    // The second picture is taken inside the second zone's slow motion.
    std::vector<double> zoneTimes;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["kind"] == "zone") zoneTimes.push_back(j["t"].get<double>());
    }
    ASSERT_GE(zoneTimes.size(), 2u) << output;
    EXPECT_LT(zoneTimes[1], kSlowAt);
    EXPECT_GT(zoneTimes[1], kSlowAt - 1.0) << "the bot draws 0.6 s after the zone starts, for a few frames";

    const Picture a = Load(running), b = Load(slow);
    ASSERT_FALSE(a.rgb.empty()) << output;
    ASSERT_FALSE(b.rgb.empty()) << output;
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_GT(Variance(a), 100) << "the picture is blank";
    EXPECT_GT(Variance(b), 100) << "the picture is blank";
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    size_t changed = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        changed += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1];
    EXPECT_GT(changed, a.rgb.size() / 3 / 100) << "less than 1 % of the pixels differ";
}

// Pixels of the duel arrow's red below the top quarter of the picture, where the interface's
// bars are.
size_t ArrowRedPixels(const Picture& p) {
    size_t n = 0;
    for (int y = p.height / 4; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
            n += c[0] > 180 && c[1] < 80 && c[2] < 80;
        }
    }
    return n;
}

// The (x, y) of the finish marker among a level file's top-level objects; empty when it has none.
std::vector<float> FinishOf(const std::string& levelFile) {
    const nlohmann::json level = nlohmann::json::parse(ReadText(levelFile), nullptr, false);
    if (!level.is_object()) return {};
    for (const nlohmann::json& child : level.value("children", nlohmann::json::array())) {
        if (child.value("template", std::string()) == "Prefabs/Finish") {
            return {child["position"][0].get<float>(), child["position"][1].get<float>()};
        }
    }
    return {};
}

// The Sensei duel in the window, the bot playing: while it runs in there is no arrow; in the
// first exchange's swipe window the red arrow is up.
TEST(Window, ShowsTheDuelArrowInTheSenseiDuel) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (kSanitizedBuild) GTEST_SKIP() << kSanitizedWhy;
    const test_support::ScratchDir scratch;
    const std::filesystem::path& dir = scratch.Path();
    const std::string running = (dir / "running.png").string(), duel = (dir / "duel.png").string();
    const std::string log = (dir / "run.log").string(), trace = (dir / "trace.jsonl").string();
    // Level 9 as the game leaves it after winning level 8: the player on the ground just before
    // level 8's finish marker, whose origin stands 1.5 above the ground.
    const std::vector<float> finish = FinishOf(VELKARO_ASSET_DIR "/Levels/Level8.json");
    ASSERT_EQ(finish.size(), 2u) << "level 8 has no finish";
    const std::string prefs = "python3 '" VELKARO_TOOLS_DIR "/set_prefs.py' '" + (dir / "data").string() +
                              "' levelIndex=int:9 posPlayerX=float:" + std::to_string(finish[0] - 1) +
                              " posPlayerY=float:" + std::to_string(finish[1] - 1.4f) + " >/dev/null";
    ASSERT_EQ(std::system(prefs.c_str()), 0);
    // The swipe window opens about 3.3 s after the run starts, which itself waits for the start-up
    // (about 1.3 s, the title screen showing): pictures at several moments around it, one of
    // which must show the arrow.
    constexpr double kRunningAt = 2.0;
    const std::vector<double> duelMoments = {4.0, 4.4, 4.8, 5.2, 5.6, 6.0};
    std::string command = "SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -f '" +
                          (dir / "Xauthority").string() + "' -s '" VELKARO_XVFB_SCREEN "' '" +
                          std::string(VELKARO_BINARY) + "' --offline --autoplay --seconds 7 --data-dir '" +
                          (dir / "data").string() + "' --trace '" + trace + "' --screenshot '" + running +
                          "' --at " + std::to_string(kRunningAt);
    std::vector<std::string> duelShots;
    for (double at : duelMoments) {
        duelShots.push_back((dir / ("duel" + std::to_string(duelShots.size()) + ".png")).string());
        command += " --screenshot '" + duelShots.back() + "' --at " + std::to_string(at);
    }
    command += " >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadText(log);
    ASSERT_TRUE(status == 0 || WEXITSTATUS(status) == 1) << output;
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
    EXPECT_NE(ReadText(trace).find("\"kind\":\"duel\""), std::string::npos)
        << "the first exchange was answered";

    const Picture a = Load(running);
    ASSERT_FALSE(a.rgb.empty()) << output;
    EXPECT_LT(ArrowRedPixels(a), 100u) << "no arrow before the duel";
    size_t reddest = 0;
    for (const std::string& shot : duelShots) {
        const Picture b = Load(shot);
        ASSERT_FALSE(b.rgb.empty()) << output;
        reddest = std::max(reddest, ArrowRedPixels(b));
    }
    EXPECT_GT(reddest, ArrowRedPixels(a) + 300) << "the red arrow is up in the swipe window";
}

}  // namespace

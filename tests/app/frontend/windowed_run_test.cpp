// The velkaro executable in a window on a virtual display: it must draw the game, and the
// picture must change between the run and the slow motion. Skips when xvfb-run is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

// A run of the game in a window with a picture every half second from 1 s to `seconds` - 1,
// its printed output and exit status. A window runs in real time, so when a moment of the game
// comes depends on the machine's speed: a test finds it in the trace and looks at the pictures
// taken then.
struct ShotRun {
    std::vector<double> moments;
    std::vector<std::string> shots;
    std::string output;
    int status = 0;

    /// The pictures taken in (from, to), seconds since the start.
    std::vector<std::string> In(double from, double to) const {
        std::vector<std::string> found;
        for (size_t i = 0; i < moments.size(); ++i) {
            if (moments[i] > from && moments[i] < to) found.push_back(shots[i]);
        }
        return found;
    }
};

ShotRun RunWithShots(const std::filesystem::path& dir, const std::string& options, int seconds) {
    ShotRun run;
    const std::string log = (dir / "run.log").string();
    // The dummy sound driver lets the audio device open without sound hardware.
    // The saved progress goes to the test's folder, not the user's, and so does the display's
    // authority file: with one given, xvfb-run makes no temporary folder of its own, whose
    // removal at the end was seen to fail now and then, failing the run.
    std::string command = "SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -f '" +
                          (dir / "Xauthority").string() + "' -s '" VELKARO_XVFB_SCREEN "' '" +
                          std::string(VELKARO_BINARY) + "' " + options + " --seconds " +
                          std::to_string(seconds);
    for (double at = 1.0; at <= seconds - 1; at += 0.5) {
        run.moments.push_back(at);
        run.shots.push_back((dir / ("shot" + std::to_string(run.shots.size()) + ".png")).string());
        command += " --screenshot '" + run.shots.back() + "' --at " + std::to_string(at);
    }
    command += " >'" + log + "' 2>&1";
    run.status = std::system(command.c_str());
    run.output = ReadText(log);
    return run;
}

// The times (seconds) of the trace's lines of `kind`, and of those among them whose `key` is
// `value` when a key is given.
std::vector<double> TraceTimes(const std::string& trace, const std::string& kind, const std::string& key = {},
                               const std::string& value = {}) {
    std::vector<double> times;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["kind"] != kind || (!key.empty() && j.value(key, std::string()) != value)) continue;
        times.push_back(j["t"].get<double>());
    }
    return times;
}

// The game as a player sees it, through the bot: one picture while the ninja runs and one in
// the slow motion before the second enemy group, while the bot draws its line.
TEST(Window, DrawsTheRunAndTheSlowMotionDifferently) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (kSanitizedBuild) GTEST_SKIP() << kSanitizedWhy;
    // A folder of this process's own: other checkouts may run this test at the same time.
    const test_support::ScratchDir scratch;
    const std::filesystem::path& dir = scratch.Path();
    const std::string trace = (dir / "trace.jsonl").string();
    const ShotRun run = RunWithShots(
        dir,
        "--offline --autoplay --data-dir '" + (dir / "data").string() + "' --trace '" + trace + "' --stats",
        12);
    const std::string& output = run.output;
    // Ending at --seconds, before the bot has won its level, is the expected end of this run.
    ASSERT_TRUE(run.status == 0 || WEXITSTATUS(run.status) == 1) << output;
    EXPECT_NE(output.find("frames "), std::string::npos) << output;
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;

    const std::vector<double> played = TraceTimes(trace, "state", "state", "Play");
    const std::vector<double> zoneTimes = TraceTimes(trace, "zone");
    ASSERT_FALSE(played.empty()) << output;
    ASSERT_GE(zoneTimes.size(), 2u) << output;
    const std::vector<std::string> runningShots = run.In(played[0] + 0.2, zoneTimes[0]);
    // The bot draws 0.6 s after the zone starts, for a few frames, all in slow motion.
    const std::vector<std::string> slowShots = run.In(zoneTimes[1] + 0.1, zoneTimes[1] + 0.9);
    ASSERT_FALSE(runningShots.empty())
        << "no picture while running, from " << played[0] << " s to " << zoneTimes[0];
    ASSERT_FALSE(slowShots.empty()) << "no picture in the second zone's slow motion, at " << zoneTimes[1]
                                    << " s";
    const std::string &running = runningShots.front(), &slow = slowShots.front();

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
    const std::string trace = (dir / "trace.jsonl").string();
    // Level 9 as the game leaves it after winning level 8: the player on the ground just before
    // level 8's finish marker, whose origin stands 1.5 above the ground.
    const std::vector<float> finish = FinishOf(VELKARO_ASSET_DIR "/Levels/Level8.json");
    ASSERT_EQ(finish.size(), 2u) << "level 8 has no finish";
    const std::string prefs = "python3 '" VELKARO_TOOLS_DIR "/set_prefs.py' '" + (dir / "data").string() +
                              "' levelIndex=int:9 posPlayerX=float:" + std::to_string(finish[0] - 1) +
                              " posPlayerY=float:" + std::to_string(finish[1] - 1.4f) + " >/dev/null";
    ASSERT_EQ(std::system(prefs.c_str()), 0);
    const ShotRun run = RunWithShots(
        dir, "--offline --autoplay --data-dir '" + (dir / "data").string() + "' --trace '" + trace + "'", 10);
    const std::string& output = run.output;
    ASSERT_TRUE(run.status == 0 || WEXITSTATUS(run.status) == 1) << output;
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
    const std::vector<double> played = TraceTimes(trace, "state", "state", "Play");
    const std::vector<double> duels = TraceTimes(trace, "duel");
    ASSERT_FALSE(played.empty()) << output;
    ASSERT_FALSE(duels.empty()) << "the first exchange was not answered\n" << output;

    // While the ninja runs in (the swipe window opens about 3.3 s after the run starts), and in
    // the second before the bot's answer ends the first exchange's window.
    const std::vector<std::string> before = run.In(played[0] + 0.2, played[0] + 1.5);
    const std::vector<std::string> window = run.In(duels[0] - 1.0, duels[0] + 0.05);
    ASSERT_FALSE(before.empty()) << "no picture of the run-in after " << played[0] << " s";
    ASSERT_FALSE(window.empty()) << "no picture in the swipe window before " << duels[0] << " s";
    const Picture a = Load(before.front());
    ASSERT_FALSE(a.rgb.empty()) << output;
    EXPECT_LT(ArrowRedPixels(a), 100u) << "no arrow before the duel";
    size_t reddest = 0;
    for (const std::string& shot : window) {
        const Picture b = Load(shot);
        ASSERT_FALSE(b.rgb.empty()) << output;
        reddest = std::max(reddest, ArrowRedPixels(b));
    }
    EXPECT_GT(reddest, ArrowRedPixels(a) + 300) << "the red arrow is up in the swipe window";
}

}  // namespace

// The velkaro executable in a window on a virtual display: it must draw the game, and the
// picture must change between the run and the slow motion. Skips when xvfb-run is not installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The game as a player sees it, through the bot: one picture while the ninja runs and one in
// the slow motion before the second enemy group, while the bot draws its line.
TEST(Window, DrawsTheRunAndTheSlowMotionDifferently) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // A folder of this run's own: two checkouts testing at once must not share the pictures.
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
        "' -s '" VELKARO_XVFB_SCREEN "' '" +
        std::string(VELKARO_BINARY) + "' --offline --autoplay --seconds 9 --data-dir '" + (dir / "data").string() +
        "' --trace '" + trace + "' --screenshot '" + running + "' --at " + std::to_string(kRunningAt) +
        " --screenshot '" + slow + "' --at " + std::to_string(kSlowAt) + " --stats >'" + log + "' 2>&1";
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

}  // namespace

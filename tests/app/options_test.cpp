// Command-line options: how many levels the bot is to win and when the run gives up; the
// window size and the simulated safe area.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Runs the parser as a process start would. The arguments come by value because the program name
// has to go in front of them, and it goes in before the pointers are collected: argv points into
// the strings of args, so a later insertion could leave those pointers dangling. They stay valid
// until the function returns.
app::ParsedOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "velkaro");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(AutoplayOption, LevelsToWinAndTheLimitOfTheRun) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> levels;
        std::optional<double> seconds;
        std::optional<long long> frames;
    };
    // A count is optional after --autoplay: when another option follows, as in "--autoplay
    // --headless", the bot is to win 1 level. An autoplay run without a limit gets
    // kAutoplaySafetySeconds. Either explicit limit replaces that default, so "--frames 500"
    // leaves seconds empty instead of setting both.
    const Case cases[] = {
        {{"--headless"}, std::nullopt, std::nullopt, std::nullopt},
        {{"--autoplay", "--headless"}, 1, app::kAutoplaySafetySeconds, std::nullopt},
        {{"--headless", "--autoplay"}, 1, app::kAutoplaySafetySeconds, std::nullopt},
        {{"--autoplay", "9"}, 9, app::kAutoplaySafetySeconds, std::nullopt},
        {{"--autoplay=3", "--seconds", "60"}, 3, 60.0, std::nullopt},
        {{"--autoplay", "2", "--frames", "500"}, 2, std::nullopt, 500},
    };
    for (const Case& c : cases) {
        const app::ParsedOptions parsed = Parse(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        ASSERT_FALSE(parsed.exitCode) << parsed.message;
        EXPECT_EQ(parsed.options.autoplay, c.levels);
        EXPECT_EQ(parsed.options.seconds, c.seconds);
        EXPECT_EQ(parsed.options.frames, c.frames);
    }
}

TEST(AutoplayOption, NoLevelsOrNotANumberIsAnError) {
    // "-2" starts with a dash as an option does, yet the error must still name --autoplay.
    for (const char* value : {"0", "-2", "many"}) {
        const app::ParsedOptions parsed = Parse({"--autoplay", value});
        // An ASSERT, because the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(parsed.exitCode) << value;
        EXPECT_EQ(*parsed.exitCode, 2);
        EXPECT_NE(parsed.message.find("--autoplay"), std::string::npos) << parsed.message;
    }
}

TEST(ScreenOptions, WindowSizeAndSafeAreaInsets) {
    // The insets come bottom first, then top: 60 is the bottom one and 90 the top one.
    const app::ParsedOptions parsed = Parse({"--window", "1080x1920", "--safe-area", "60", "90"});
    ASSERT_FALSE(parsed.exitCode) << parsed.message;
    EXPECT_EQ(parsed.options.windowWidth, 1080);
    EXPECT_EQ(parsed.options.windowHeight, 1920);
    EXPECT_EQ(parsed.options.safeAreaBottom, 60);
    EXPECT_EQ(parsed.options.safeAreaTop, 90);

    // A size without numbers, a missing second inset and a negative inset. The vector type is
    // spelled out because a range-for cannot deduce an element type from nested braces.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--window", "wide"}, std::vector<std::string>{"--safe-area", "60"},
          std::vector<std::string>{"--safe-area", "-1", "0"}}) {
        const app::ParsedOptions rejected = Parse(bad);
        ASSERT_TRUE(rejected.exitCode) << testing::PrintToString(bad);
        EXPECT_EQ(*rejected.exitCode, 2);
    }
}

TEST(NetworkOptions, ProbeUrlIsAnHttpAddressAndExcludesOffline) {
    const app::ParsedOptions parsed = Parse({"--probe-url", "http://127.0.0.1:8080/ping"});
    ASSERT_FALSE(parsed.exitCode) << parsed.message;
    EXPECT_EQ(parsed.options.probeUrl, "http://127.0.0.1:8080/ping");
    EXPECT_FALSE(parsed.options.offline);

    // A wrong scheme, no scheme at all, and a good address that is refused only because --offline
    // stands beside it.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--probe-url", "ftp://host/"},
          std::vector<std::string>{"--probe-url", "/tmp/x"},
          std::vector<std::string>{"--offline", "--probe-url", "http://127.0.0.1/"}}) {
        const app::ParsedOptions rejected = Parse(bad);
        ASSERT_TRUE(rejected.exitCode) << testing::PrintToString(bad);
        EXPECT_EQ(*rejected.exitCode, 2);
        EXPECT_NE(rejected.message.find("--probe-url"), std::string::npos) << rejected.message;
    }
}

// NaN compares false with every bound, so a check of the form "value < minimum" lets it through.
// 1e300 still fits a double but 1e400 does not, and the twenty nines exceed a 64-bit integer,
// whose maximum is about 9.2e18.
TEST(NumberOptions, NonFiniteAndOverflowingValuesAreRefused) {
    // Each passed the range checks before: a run of 0 frames that exits 0, or one without end.
    const std::vector<std::vector<std::string>> cases = {
        {"--dt", "nan"},
        {"--dt", "inf"},
        {"--seconds", "nan"},
        {"--seconds", "1e300"},
        {"--seconds", "1e400"},
        {"--frames", "99999999999999999999"},
        {"--safe-area", "nan", "nan"},
        {"--screenshot", "a.png", "--at", "nan"},
        {"--screen", "00x00"},  // a screen of no pixels: the bot cannot play
        {"--screen", "09x1280"},
        {"--window", "540x00"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const app::ParsedOptions parsed = Parse(args);
        ASSERT_TRUE(parsed.exitCode);
        EXPECT_EQ(*parsed.exitCode, 2);
        // The last word but one is the option itself in the two-word cases and "--at" in the
        // screenshot case. For "--safe-area nan nan" it is the first "nan", so there the message
        // has to quote the value.
        EXPECT_NE(parsed.message.find(args[args.size() - 2]), std::string::npos) << parsed.message;
    }
    // The limits must still admit a whole day at a very fine step: 86400 / 0.0001 is 864 million
    // frames.
    const app::ParsedOptions longest = Parse({"--seconds", "86400", "--dt", "0.0001"});
    ASSERT_FALSE(longest.exitCode) << longest.message;
    EXPECT_EQ(longest.options.seconds, 86400.0);
}

TEST(FileOptions, AFolderIsNoInputScriptOrRemoteConfiguration) {
    // The temporary folder exists, so a mere existence check would accept it; the message must say
    // that it is not a regular file.
    const std::string folder = std::filesystem::temp_directory_path().string();
    for (const char* option : {"--input", "--remote-config"}) {
        const app::ParsedOptions parsed = Parse({option, folder});
        ASSERT_TRUE(parsed.exitCode) << option;
        EXPECT_EQ(*parsed.exitCode, 2);
        EXPECT_NE(parsed.message.find("is not a regular file"), std::string::npos) << parsed.message;
    }
}

}  // namespace

// Runs of the velkaro executable compared with each other: what a second start finds of the
// first, and whether the same options give the same run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/net/http_test_server.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/velkaro_run.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> LogLines(const fs::path& trace) {
    std::vector<std::string> lines;
    for (const Json& line : test_support::ReadJsonLines(trace)) {
        if (line.value("kind", "") == "log") lines.push_back(line.value("text", line.dump()));
    }
    return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// The remote settings come over HTTP from a loopback server, which also answers the
// reachability probe. The first run receives "no banner" once its download is in; the second
// must not show the banner before its own download arrives, since the last settings received
// are kept.
TEST(Runs, TheRemoteNoBannerSwitchOverHttpHoldsFromTheStartOfTheNextRun) {
    const test_support::ScratchDir scratch;
    engine::test::TestHttpServer server;
    server.SetRoute("/config", 200, R"({"inter_time": 90, "showInter": 0, "showbanner": 0})");
    server.SetRoute("/probe", 200, "<html>up</html>");
    const auto run = [&](const std::string& name) {
        const fs::path trace = scratch.Path() / (name + ".jsonl");
        const test_support::VelkaroRun result = test_support::RunVelkaro(
            {"--headless", "--seconds", "3", "--data-dir", (scratch.Path() / "data").string(),
             "--remote-config", server.Url("/config"), "--probe-url", server.Url("/probe"), "--trace",
             trace.string()},
            scratch.Path() / (name + ".txt"));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return trace;
    };

    const fs::path first = run("first");
    const std::vector<Json> stored = test_support::ReadJsonLines(first);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back().value("kind", ""), "summary");

    const std::vector<std::string> second = LogLines(run("second"));
    EXPECT_TRUE(Contains(second, "*** Show banner False")) << "the stored switch was not read";
    EXPECT_FALSE(Contains(second, "*** Show banner True")) << "the banner came back before the download";
    EXPECT_EQ(ReadText(scratch.Path() / "second.jsonl").find("\"showBanner\""), std::string::npos)
        << "the ads kit was asked for a banner";
}

// A scripted run is a function of its options: the bot playing two levels on the same seed,
// from the same fresh data folder, writes the same trace to the byte.
TEST(Runs, TheSameOptionsGiveTheSameTrace) {
    const test_support::ScratchDir scratch;
    const fs::path data = scratch.Path() / "data";
    const auto run = [&](const std::string& name) {
        fs::remove_all(data);
        const fs::path trace = scratch.Path() / (name + ".jsonl");
        const test_support::VelkaroRun result =
            test_support::RunVelkaro({"--headless", "--offline", "--autoplay", "2", "--seed", "7",
                                      "--data-dir", data.string(), "--trace", trace.string()},
                                     scratch.Path() / (name + ".txt"));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return ReadText(trace);
    };
    const std::string first = run("first");
    ASSERT_NE(first.find("\"levelsWon\":2"), std::string::npos) << "the bot did not win two levels";
    EXPECT_TRUE(first == run("second")) << "two runs with the same options went differently";
}

TEST(Runs, AnOutputThatCannotBeWrittenIsRefusedAtTheStart) {
    const test_support::ScratchDir scratch;
    const fs::path fifo = scratch.Path() / "trace.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* option;
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {"--trace", fifo.string(), "No such device"},  // no reader: it used to wait for ever
        {"--audio-out", "/dev/full", "not a regular file"},
        {"--audio-out", scratch.Path().string(), "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.path);
        const test_support::VelkaroRun run =
            test_support::RunVelkaro({"--headless", "--offline", "--seconds", "1", "--data-dir",
                                      (scratch.Path() / "data").string(), c.option, c.path},
                                     scratch.Path() / "output.txt");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.path), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.why), std::string::npos) << run.output;
    }
}

}  // namespace

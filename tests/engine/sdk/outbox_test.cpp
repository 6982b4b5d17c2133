// Outbox files after a full disk or a crash mid-write hold whole lines only.

#include "engine/sdk/stand_in.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/sdk/sdk_test_support.h"

namespace engine::sdk {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<nlohmann::json> Events(int count, int first) {
    std::vector<nlohmann::json> events;
    for (int i = 0; i < count; ++i) events.push_back({{"n", first + i}, {"pad", std::string(100, 'x')}});
    return events;
}

// Lets the process write files only up to `bytes` while it lives, as a full disk would (it
// binds root as well, for whom permissions would not).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit saved_{};
};

TEST(Outbox, AFailedAppendLeavesTheFileAsItWas) {
    test::ScratchDir dir;
    const auto file = dir.Path() / "metrics.jsonl";
    ASSERT_TRUE(AppendJsonLines(file, Events(2, 0)));
    const std::string before = ReadAll(file);
    {
        // Room for part of the next batch only.
        const FileSizeLimit full(before.size() + 150);
        test::LogRecorder warnings(LogLevel::Warning);
        EXPECT_FALSE(AppendJsonLines(file, Events(3, 2)));
        EXPECT_EQ(warnings.lines.size(), 1u);
    }
    EXPECT_EQ(ReadAll(file), before);
    // Once there is room again the next batch follows the old lines.
    ASSERT_TRUE(AppendJsonLines(file, Events(3, 2)));
    const std::vector<nlohmann::json> lines = test_support::ReadJsonLines(file);
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i]["n"], i);
}

TEST(Outbox, ALineCutShortByACrashIsDroppedBeforeTheNextOne) {
    test::ScratchDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    test::WriteFile(file, "{\"n\":0}\n{\"n\":1,\"pa");
    test::LogRecorder warnings(LogLevel::Warning);
    ASSERT_TRUE(AppendJsonLines(file, {{{"n", 2}}}));
    EXPECT_EQ(ReadAll(file), "{\"n\":0}\n{\"n\":2}\n");
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST(Outbox, WhatIsNoRegularFileIsNeitherWrittenThroughNorWaitedOn) {
    test::ScratchDir dir;
    const auto victim = dir.Path() / "victim";
    test::WriteFile(victim, "not yours\n");
    const auto link = dir.Path() / "analytics.jsonl";
    std::filesystem::create_symlink(victim, link);
    const auto fifo = dir.Path() / "metrics.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::LogRecorder warnings(LogLevel::Warning);
    EXPECT_FALSE(AppendJsonLines(link, Events(1, 0)));
    EXPECT_FALSE(AppendJsonLines(fifo, Events(1, 0)));  // returns at once, with no reader
    EXPECT_EQ(ReadAll(victim), "not yours\n");
    EXPECT_EQ(warnings.lines.size(), 2u);
}

}  // namespace
}  // namespace engine::sdk

#pragma once
// Helpers shared by the SDK tests: a scratch folder and a log recorder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace engine::sdk::test {

/// A fresh folder for the running test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised test names contain '/'.
        std::string name = std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / ("velkaro-sdk-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Every log line of one level while it lives.
class LogRecorder {
public:
    explicit LogRecorder(LogLevel level)
        : sink_([this, level](LogLevel l, std::string_view text) {
              if (l == level) lines.emplace_back(text);
          }) {}
    std::vector<std::string> lines;

private:
    ScopedLogSink sink_;
};

/// Each line of a JSON-lines file parsed; empty when the file does not exist.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> objects;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) objects.push_back(nlohmann::json::parse(line));
    return objects;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

}  // namespace engine::sdk::test

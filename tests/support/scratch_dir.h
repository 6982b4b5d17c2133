#pragma once
// A fresh folder for the running test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

/// A new empty folder under the system's temporary folder, named after the running test
/// ("velkaro-<pid>-<n>-<suite>-<test>"), removed with its contents when the ScratchDir goes.
class ScratchDir {
public:
    ScratchDir() {
        static int made = 0;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "velkaro-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
        if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
        // Parameterised test names contain '/'.
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support

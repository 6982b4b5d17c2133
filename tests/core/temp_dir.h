/*
 * Builds the folder's path from the running test's name and the process id, so tests in parallel
 * processes do not share one.
 */
#pragma once
// A fresh folder for one test's preference store, removed when the test ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace AppCore::test {

class TempDir {
public:
    TempDir() {
        // Null outside a running test, so construct a TempDir only within one.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("velkaro-core-") + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        for (char& c : name) {
            // A parameterised name such as Suite/Test/0 would otherwise become nested folders.
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace AppCore::test

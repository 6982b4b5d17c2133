/*
 * Drives the preference store against real folders: what it reads back after reopening, which file
 * it falls back to when one is damaged, missing or unreadable, and what it reports when writing
 * fails. Set calls change values in memory, Save hands them to a background writer, and Flush
 * waits for that writer and tells whether the write succeeded. Many tests make two flushed saves
 * first, so that the main file holds the newer value and the backup the one before. Two substitute
 * file systems wrap the real one, one to fail a chosen step and one to hold writes back. A second
 * Prefs on the same folder shows what is really on disk.
 */
#include "engine/prefs/prefs.h"

#include "engine/log/log.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using test_support::WriteFile;

std::vector<fs::path> DamagedFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    // The order of a directory listing is unspecified; sorting by path makes indexing the result
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// Sets "coins", saves and waits for the disk; true when the write succeeded.
bool SaveCoins(Prefs& prefs, std::int32_t coins) {
    prefs.SetInt("coins", coins);
    prefs.Save();
    // Waiting here gives each call a write of its own. SaveCoins(1) followed by SaveCoins(2)
    // therefore leaves 2 in the main file and 1 in the backup, which the recovery tests count on.
    return prefs.Flush();
}

// A fresh folder per test and a record of the error lines logged.
class PrefsTest : public ::testing::Test {
protected:
    // Many tests provoke errors on purpose; their lines go to the sink below instead of cluttering
    // the test output. The destructor turns stderr back on for later tests.
    PrefsTest() { SetLogToStderr(false); }
    ~PrefsTest() override { SetLogToStderr(true); }

    bool LoggedErrorContaining(std::string_view text) const {
        return std::any_of(errors_.begin(), errors_.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // The order of these members matters: root_ is initialized from scratch_, and sink_ comes last
    // so that it is destroyed first, while the errors_ it appends to still exists.
    test_support::ScratchDir scratch_;
    const fs::path root_ = scratch_.Path();
    std::vector<std::string> errors_;
    ScopedLogSink sink_{[this](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors_.emplace_back(text);
    }};
};

TEST_F(PrefsTest, ReopeningReadsBackEveryTypeExactly) {
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"zero", 0}, {"minus one", -1}, {"max", INT32_MAX}, {"min", INT32_MIN}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"third", 1.0f / 3.0f},
        {"negative zero", -0.0f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"infinity", -std::numeric_limits<float>::infinity()}};
    // The "controls" string needs its explicit length of 20, since it contains a NUL byte after 16
    // characters where a plain literal conversion would stop.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"quotes", R"(say "hi" \ {"not": "json"})"},
        {"unicode \xE5\xBF\x8D\xE8\x80\x85", "\xE5\xBF\x8D\xE8\x80\x85 \xF0\x9F\xA5\xB7 caf\xC3\xA9"},
        {"controls", std::string("tab\tnew\nline\x01nul\0end", 20)}};

    // Neither "nested" nor "data" exists yet, so the constructor has to create the whole chain.
    const fs::path dir = root_ / "nested" / "data";
    {
        Prefs prefs(dir);
        EXPECT_EQ(prefs.LoadResult(), PrefsLoadResult::Fresh);
        EXPECT_TRUE(fs::is_directory(dir));
        for (const auto& [key, value] : ints) prefs.SetInt(key, value);
        for (const auto& [key, value] : floats) prefs.SetFloat(key, value);
        for (const auto& [key, value] : strings) prefs.SetString(key, value);
        prefs.SetFloat("nan", -std::numeric_limits<float>::quiet_NaN());
        prefs.Save();
        EXPECT_TRUE(prefs.Flush());
    }
    Prefs prefs(dir);
    EXPECT_EQ(prefs.LoadResult(), PrefsLoadResult::Loaded);
    // The defaults 7 and "x" differ from every stored value, so a key that was lost or changed
    // type cannot pass by accident.
    for (const auto& [key, value] : ints) EXPECT_EQ(prefs.GetInt(key, 7), value) << key;
    for (const auto& [key, value] : floats) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat(key, 7)), std::bit_cast<std::uint32_t>(value))
            << key;
    }
    for (const auto& [key, value] : strings) EXPECT_EQ(prefs.GetString(key, "x"), value) << key;
    // NaN is unequal even to itself, so it is kept out of the table; only its being NaN and its
    // sign are checked, not its other bits.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    EXPECT_TRUE(std::signbit(prefs.GetFloat("nan")));
    // The extra one is the "nan" key, which is in none of the three tables.
    EXPECT_EQ(prefs.Keys().size(), ints.size() + floats.size() + strings.size() + 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsTest, GetOfAnotherTypeOrMissingKeyGivesTheDefault) {
    Prefs prefs(root_);
    prefs.SetInt("a", 5);
    // The stored int 5 is not converted to 5.0f or "5"; a getter of another type acts as if the
    // key were missing.
    EXPECT_EQ(prefs.GetFloat("a", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("a", "x"), "x");
    prefs.SetString("a", "s");  // A set replaces the type as well as the value.
    EXPECT_EQ(prefs.GetInt("a", 7), 7);
    EXPECT_EQ(prefs.GetString("a"), "s");
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");
}

TEST_F(PrefsTest, DeletionsArePersisted) {
    {
        Prefs prefs(root_);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetInt("c", 3);
        prefs.DeleteKey("b");
        prefs.DeleteKey("never there");
        EXPECT_FALSE(prefs.HasKey("b"));
        // There is no Flush before the block ends, so the next Prefs sees these values only if the
        // destructor finishes the pending save.
        prefs.Save();
    }
    {
        Prefs prefs(root_);
        EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"a", "c"}));
        prefs.DeleteAll();
        prefs.Save();
    }
    Prefs prefs(root_);
    // An emptied store is still a valid file on disk, which is why this is Loaded and not Fresh.
    EXPECT_EQ(prefs.LoadResult(), PrefsLoadResult::Loaded);
    EXPECT_TRUE(prefs.Keys().empty());
}

TEST_F(PrefsTest, InvalidUtf8IsRefusedAndDoesNotBreakSaving) {
    Prefs prefs(root_);
    prefs.SetString("name", "\xFF\xFE");
    prefs.SetInt("\xC3", 1);
    EXPECT_TRUE(prefs.Keys().empty());
    // One line for the bad value and one for the bad key. Neither was stored, so the later save
    // has nothing in it that could not be encoded.
    EXPECT_EQ(errors_.size(), 2u);
    prefs.SetInt("ok", 1);
    prefs.Save();
    EXPECT_TRUE(prefs.Flush());
}

TEST_F(PrefsTest, DumpJsonIsTheTraceLine) {
    Prefs prefs(root_);
    prefs.SetInt("coins", 3);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("broken", std::numeric_limits<float>::infinity());
    prefs.SetString("name", "Kai \"K\"");
    // JSON has no infinity, so that value becomes null. Keys come out in alphabetical order rather
    // than the order they were set, and 0.1f is written in its short form.
    EXPECT_EQ(prefs.DumpJson(),
              R"({"kind":"prefs","values":{"broken":null,"coins":3,"name":"Kai \"K\"","volume":0.1}})");
}

TEST_F(PrefsTest, DefaultDataDirFollowsTheEnvironment) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        fs::path expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset and the path under HOME is used. With
    // neither variable set the result is a relative path, resolved against the working directory.
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/velkaro"},
        {"", "/h", "/h/.local/share/velkaro"},
        {"relative/data", "/h", "/h/.local/share/velkaro"},
        {nullptr, nullptr, "velkaro-data"},
    };
    // The value is copied because the pointer from getenv may become invalid once setenv or
    // unsetenv runs.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // An empty optional removes the variable, while an empty string sets it to nothing; the cases
    // above need both.
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");
    for (const auto& c : cases) {
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        EXPECT_EQ(DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    // The loop uses EXPECT, not ASSERT, so that a failing case still gets here.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// Damage seen on real devices, applied to the main file.
struct Damage {
    const char* name;
    // Receives the text of a main file whose coins value is 2 and returns what to write in its
    // place. Several entries search for exact text, including the space after the colon, and so
    // depend on the encoder's layout.
    std::string (*apply)(std::string good);
};
const Damage kDamages[] = {
    {"cut off mid-write", [](std::string good) { return good.substr(0, good.size() / 2); }},
    {"flipped byte",
     [](std::string good) {
         // The offset 7 skips the characters "int": and the space, landing on the digit; '2' is
         // 0x32, and flipping its lowest bit gives 0x33.
         good[good.find("\"int\": 2") + 7] ^= 0x01;  // 2 becomes 3: still JSON, wrong checksum.
         return good;
     }},
    {"zero-byte tail",
     [](std::string good) {
         // Overwriting instead of appending keeps the file length the same, so the size alone
         // would not give the damage away.
         std::fill(good.end() - 24, good.end(), '\0');
         return good;
     }},
    {"garbage", [](std::string) { return std::string("\x89PNG\r\n\x1A\n\xFF\x00garbage", 17); }},
    {"empty", [](std::string) { return std::string(); }},
    {"wrong shape",
     [](std::string good) {
         // The 12 is the length of "version": 1 with its quotes. The checksum covers only "values"
         // and still matches, so the type of the version has to be checked separately.
         good.replace(good.find("\"version\": 1"), 12, "\"version\": [1]");
         return good;
     }},
    // Checking the checksum serializes "values", which would recurse once per level.
    {"deeply nested",
     [](std::string good) {
         // The offset 11 is the length of the searched text, so the new entry goes right behind
         // the opening brace and its trailing comma joins it to the existing ones.
         const size_t values = good.find("\"values\": {") + 11;
         good.insert(values, "\"x\": " + std::string(100'000, '[') + std::string(100'000, ']') + ",");
         return good;
     }},
};

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheBackupOrDefaultsUsed) {
    for (const auto& damage : kDamages) {
        for (const bool withBackup : {true, false}) {
            SCOPED_TRACE(fmt::format("{}, {}", damage.name, withBackup ? "with backup" : "no backup"));
            const fs::path dir = root_ / fmt::format("{}-{}", damage.name, withBackup);
            {
                // After these two saves the main file says 2 and the backup says 1, so the value
                // read later reveals which file was used.
                Prefs prefs(dir);
                ASSERT_TRUE(SaveCoins(prefs, 1));
                ASSERT_TRUE(SaveCoins(prefs, 2));
                if (!withBackup) fs::remove(prefs.BackupPath());
            }
            const fs::path file = dir / "prefs.json";
            const std::string damaged = damage.apply(ReadFile(file));
            WriteFile(file, damaged);
            // Only errors from the opening below should count, not those from preparing the
            // folder.
            errors_.clear();

            Prefs prefs(dir);
            // ASSERT is needed because the next line indexes the list.
            ASSERT_EQ(prefs.MovedAside().size(), 1u);
            const fs::path aside = prefs.MovedAside()[0];
            EXPECT_EQ(aside.parent_path(), dir);
            // rfind with start position 0 can match only at the beginning, so this tests for a
            // prefix.
            EXPECT_EQ(aside.filename().string().rfind("prefs.json.damaged-", 0), 0u) << aside;
            EXPECT_EQ(ReadFile(aside), damaged);
            // The damaged file was moved rather than copied; nothing takes its place until the
            // next save.
            EXPECT_FALSE(fs::exists(file));
            EXPECT_TRUE(LoggedErrorContaining(aside.string()));
            if (withBackup) {
                EXPECT_EQ(prefs.LoadResult(), PrefsLoadResult::RecoveredFromBackup);
                EXPECT_EQ(prefs.GetInt("coins"), 1);
            } else {
                EXPECT_EQ(prefs.LoadResult(), PrefsLoadResult::Defaults);
                EXPECT_FALSE(prefs.HasKey("coins"));
            }
            // The next save brings back a good main file even without new values.
            prefs.Save();
            ASSERT_TRUE(prefs.Flush());
            Prefs reopened(dir);
            EXPECT_EQ(reopened.LoadResult(), PrefsLoadResult::Loaded);
            // The default -1 tells a missing key from a stored value: 1 came from the backup, -1
            // means the store started from defaults.
            EXPECT_EQ(reopened.GetInt("coins", -1), withBackup ? 1 : -1);
        }
    }
}

TEST_F(PrefsTest, APathThatIsNoRegularFileIsTreatedAsDamage) {
    // Each would have thrown, hung or read without end on every start.
    struct Case {
        const char* name;
        // The void return type is what allows ASSERT_EQ inside the FIFO entry, since a fatal
        // assertion returns from the function it is in.
        void (*make)(const fs::path& file);
        const char* why;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& file) { fs::create_directory(file); }, "is a folder"},
        {"FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is a FIFO"},
        {"link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         "is a device"},
        {"huge file",
         [](const fs::path& file) {
             WriteFile(file, "{");
             // Growing the file this way fills it with zero bytes up to 5 MiB, 5,242,880 bytes,
             // without writing them out. It is to be refused for its size, as the expected log
             // text shows.
             fs::resize_file(file, 5u << 20);
         },
         "more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        {
            Prefs prefs(dir);
            ASSERT_TRUE(SaveCoins(prefs, 1));
            ASSERT_TRUE(SaveCoins(prefs, 2));
        }
        const fs::path file = dir / "prefs.json";
        // The name has to be free first: mkfifo and create_symlink fail on an existing path, and a
        // folder cannot be made over a file.
        fs::remove(file);
        c.make(file);
        errors_.clear();

        Prefs prefs(dir);
        EXPECT_EQ(prefs.LoadResult(), PrefsLoadResult::RecoveredFromBackup);
        EXPECT_EQ(prefs.GetInt("coins"), 1);
        ASSERT_EQ(prefs.MovedAside().size(), 1u);
        EXPECT_TRUE(LoggedErrorContaining(c.why));
        // The way is clear for the next save.
        prefs.Save();
        ASSERT_TRUE(prefs.Flush()) << prefs.LastError();
        EXPECT_EQ(Prefs(dir).LoadResult(), PrefsLoadResult::Loaded);
    }
}

TEST_F(PrefsTest, DamagedBackupIsKeptAsideToo) {
    {
        Prefs prefs(root_);
        prefs.SetInt("coins", 1);
        prefs.Save();
        prefs.SetInt("coins", 2);
        prefs.Save();
    }
    // The block above has ended, so its writer is finished and cannot overwrite the damage. Which
    // coins value reached which file is irrelevant here, because both files are replaced by hand.
    WriteFile(root_ / "prefs.json", "{\"version\": 1, \"val");
    WriteFile(root_ / "prefs.json.bak", std::string(64, '\0'));
    Prefs prefs(root_);
    EXPECT_EQ(prefs.LoadResult(), PrefsLoadResult::Defaults);
    ASSERT_EQ(prefs.MovedAside().size(), 2u);
    // The main file is examined before the backup, and the list keeps that order.
    EXPECT_EQ(prefs.MovedAside()[0].filename().string().rfind("prefs.json.damaged-", 0), 0u);
    EXPECT_EQ(prefs.MovedAside()[1].filename().string().rfind("prefs.json.bak.damaged-", 0), 0u);
    EXPECT_EQ(DamagedFiles(root_).size(), 2u);
}

TEST_F(PrefsTest, MissingFileWithAGoodBackupUsesTheBackup) {
    {
        Prefs prefs(root_);
        ASSERT_TRUE(SaveCoins(prefs, 1));  // Else the two saves may be coalesced into one write.
        prefs.SetInt("coins", 2);
        prefs.Save();
    }
    fs::remove(root_ / "prefs.json");
    Prefs prefs(root_);
    EXPECT_EQ(prefs.LoadResult(), PrefsLoadResult::RecoveredFromBackup);
    EXPECT_EQ(prefs.GetInt("coins"), 1);
    // A missing file is not damage: there is nothing to keep aside, even though the values come
    // from the backup.
    EXPECT_TRUE(prefs.MovedAside().empty());
}

TEST_F(PrefsTest, RepeatedDamageNeverReplacesAnEarlierDamagedCopy) {
    // Both openings fall in the same second, so the second copy needs a name of its own.
    for (const char* garbage : {"first", "second"}) {
        WriteFile(root_ / "prefs.json", garbage);
        Prefs prefs(root_);
        // Opening moves the garbage away and no save follows, so the next turn starts without a
        // main file again and no backup ever comes into being.
        EXPECT_EQ(prefs.MovedAside().size(), 1u);
    }
    const auto damaged = DamagedFiles(root_);
    ASSERT_EQ(damaged.size(), 2u);
    // Differing contents show that both originals survived; two files alone could also be one
    // copied twice.
    EXPECT_NE(ReadFile(damaged[0]), ReadFile(damaged[1]));
}

// Passes every step to the disk except the one set to fail.
class FaultyFileSystem final : public PrefsFileSystem {
public:
    enum class Step { None, CreateDirectories, Write, Rename, SyncDirectory };

    /// Makes `step` fail with `error` when its target file is named `target` (any name if empty).
    void Fail(Step step, std::string target, std::errc error) {
        // The test thread sets the fault while the store's writer thread may be running steps, so
        // the three fields change together under the lock.
        std::lock_guard lock(mutex_);
        step_ = step;
        target_ = std::move(target);
        error_ = error;
    }

    std::error_code CreateDirectories(const fs::path& dir) override {
        return Check(Step::CreateDirectories, dir) ? real_->CreateDirectories(dir) : Error();
    }
    std::error_code WriteFileSynced(const fs::path& file, std::string_view bytes) override {
        return Check(Step::Write, file) ? real_->WriteFileSynced(file, bytes) : Error();
    }
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
        // The destination is what gets matched, so "prefs.json" selects the rename that replaces
        // the main file, whose source has another name.
        return Check(Step::Rename, to) ? real_->Rename(from, to) : Error();
    }
    std::error_code SyncDirectory(const fs::path& dir) override {
        return Check(Step::SyncDirectory, dir) ? real_->SyncDirectory(dir) : Error();
    }

private:
    // True when the step may go ahead.
    bool Check(Step step, const fs::path& target) {
        std::lock_guard lock(mutex_);
        // A step is stopped only if it is the chosen one and its file name fits. With Write and
        // "prefs.json.tmp", writing "prefs.json.bak.tmp" goes ahead. No method passes Step::None,
        // so choosing it lets everything through.
        return step != step_ || (!target_.empty() && target.filename() != target_);
    }
    std::error_code Error() {
        // Check has released the mutex by the time this takes it; calling Error while still
        // holding the lock would deadlock, as std::mutex is not recursive.
        std::lock_guard lock(mutex_);
        return std::make_error_code(error_);
    }

    std::shared_ptr<PrefsFileSystem> real_ = RealPrefsFileSystem();
    std::mutex mutex_;
    Step step_ = Step::None;
    std::string target_;
    std::errc error_ = std::errc::io_error;
};

TEST_F(PrefsTest, FailedWriteKeepsThePreviousFileAndIsReportedAndRetried) {
    using Step = FaultyFileSystem::Step;
    struct Case {
        const char* name;
        Step step;
        const char* target;
        std::errc error;
        std::int32_t onDiskAfterFailure;  // The rename already happened when only the folder sync fails.
    };
    // The target names single out the main file's own temp file and rename, leaving the backup
    // steps working. An empty target hits the step whatever the path.
    const Case cases[] = {
        {"folder", Step::CreateDirectories, "", std::errc::permission_denied, 1},
        {"temp file", Step::Write, "prefs.json.tmp", std::errc::no_space_on_device, 1},
        {"main rename", Step::Rename, "prefs.json", std::errc::read_only_file_system, 1},
        {"folder sync", Step::SyncDirectory, "", std::errc::io_error, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        const auto faulty = std::make_shared<FaultyFileSystem>();
        Prefs prefs(dir, faulty);
        ASSERT_TRUE(SaveCoins(prefs, 1));
        errors_.clear();

        faulty->Fail(c.step, c.target, c.error);
        EXPECT_FALSE(SaveCoins(prefs, 2));
        // Taking the text from the same error code keeps the test independent of how the platform
        // words it.
        const std::string osError = std::make_error_code(c.error).message();
        EXPECT_NE(prefs.LastError().find(osError), std::string::npos) << prefs.LastError();
        EXPECT_NE(prefs.LastError().find(dir.string()), std::string::npos) << prefs.LastError();
        EXPECT_EQ(errors_.size(), 1u);
        EXPECT_TRUE(LoggedErrorContaining(osError));
        // A failed write does not roll back memory; the game goes on with 2 while the disk may
        // still hold 1.
        EXPECT_EQ(prefs.GetInt("coins"), 2);
        {
            // This reader uses the real file system, so the fault does not affect it, and its
            // block closes it before the retry below.
            Prefs onDisk(dir);
            EXPECT_EQ(onDisk.LoadResult(), PrefsLoadResult::Loaded);
            EXPECT_EQ(onDisk.GetInt("coins"), c.onDiskAfterFailure);
        }

        // Nothing changed since, yet the next save writes again because the last one failed.
        faulty->Fail(Step::None, "", c.error);
        prefs.Save();
        EXPECT_TRUE(prefs.Flush());
        EXPECT_EQ(prefs.LastError(), "");
        Prefs onDisk(dir);
        EXPECT_EQ(onDisk.GetInt("coins"), 2);
    }
}

TEST_F(PrefsTest, AFailingBackupStepIsReportedOnceAndTheMainFileIsStillSaved) {
    using Step = FaultyFileSystem::Step;
    struct Case {
        const char* name;
        Step step;
        const char* target;
    };
    const Case cases[] = {
        {"backup file", Step::Write, "prefs.json.bak.tmp"},
        {"backup rename", Step::Rename, "prefs.json.bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        const auto faulty = std::make_shared<FaultyFileSystem>();
        Prefs prefs(dir, faulty);
        ASSERT_TRUE(SaveCoins(prefs, 1));

        std::vector<std::string> warnings;
        // The fixture's sink keeps only errors, while a failing backup is logged as a warning
        // because the save itself succeeds.
        const ScopedLogSink sink([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) warnings.emplace_back(text);
        });
        faulty->Fail(c.step, c.target, std::errc::no_space_on_device);
        // The backup step fails in all three rounds, yet each Flush reports success and one
        // warning is expected in total.
        for (int coins = 2; coins <= 4; ++coins) {
            EXPECT_TRUE(SaveCoins(prefs, coins)) << prefs.LastError();
        }
        ASSERT_EQ(warnings.size(), 1u) << "reported once, not at every save";
        EXPECT_NE(warnings[0].find("backup"), std::string::npos) << warnings[0];
        EXPECT_EQ(Prefs(dir).GetInt("coins"), 4);
    }
}

TEST_F(PrefsTest, SavingStepsAsideFromWhatItDidNotMakeAndNeverWritesThroughALink) {
    struct Case {
        const char* name;
        const char* path;  // beside prefs.json
        bool link;         // a link to a victim file, else a folder
    };
    const Case cases[] = {
        {"folder at the temp file", "prefs.json.tmp", false},
        {"folder at the backup", "prefs.json.bak", false},
        {"folder at the backup's temp file", "prefs.json.bak.tmp", false},
        {"link at the temp file", "prefs.json.tmp", true},
        {"link at the backup's temp file", "prefs.json.bak.tmp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        const fs::path victim = root_ / (std::string(c.name) + " victim");
        WriteFile(victim, "not yours");
        {
            Prefs prefs(dir);
            ASSERT_TRUE(SaveCoins(prefs, 1));
        }
        // The obstacle is placed only after the first Prefs has closed, so the folder already
        // holds a good main file with 1 in it.
        if (c.link) {
            fs::create_symlink(victim, dir / c.path);
        } else {
            fs::create_directory(dir / c.path);
        }
        // Each round opens a new Prefs, so every save meets the obstacle afresh and cannot rely on
        // what an earlier one remembered.
        for (int coins = 2; coins <= 3; ++coins) {
            Prefs prefs(dir);
            EXPECT_TRUE(SaveCoins(prefs, coins)) << prefs.LastError();
        }
        EXPECT_EQ(Prefs(dir).GetInt("coins"), 3);
        EXPECT_EQ(ReadFile(victim), "not yours");
        // symlink_status looks at the link itself; status would follow it and report the victim as
        // a regular file.
        EXPECT_EQ(fs::symlink_status(dir / c.path).type(),
                  c.link ? fs::file_type::symlink : fs::file_type::directory)
            << "what the store did not make is left as it is";
    }
}

TEST_F(PrefsTest, NothingIsWrittenThatTheNextStartCouldNotRead) {
    Prefs prefs(root_);
    prefs.SetString("small", "kept");
    prefs.Save();
    ASSERT_TRUE(prefs.Flush());
    // Each value alone is fine; together they pass the size a start reads back.
    for (int i = 0; i < 5; ++i) prefs.SetString("big" + std::to_string(i), std::string(1u << 20, 'x'));
    // Five strings of 1,048,576 characters make 5,242,880 bytes even before keys and punctuation.
    // The save is refused before the main file is replaced, so the earlier content stays readable.
    prefs.Save();
    EXPECT_FALSE(prefs.Flush());
    EXPECT_NE(prefs.LastError().find("more than the"), std::string::npos) << prefs.LastError();
    Prefs onDisk(root_);
    EXPECT_EQ(onDisk.LoadResult(), PrefsLoadResult::Loaded);
    EXPECT_EQ(onDisk.GetString("small"), "kept");
}

TEST_F(PrefsTest, AFileThatCannotBeReadIsKeptAndNeverSavedOver) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        // Reading the process's own memory at address 0 fails with an I/O error, even for root.
        {"I/O error",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_symlink("/proc/self/mem", file);
         }},
        {"no permission", [](const fs::path& file) { fs::permissions(file, fs::perms::none); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root ignores permission bits, so under root the file would load normally and the case
        // would prove nothing.
        if (std::string_view(c.name) == "no permission" && ::geteuid() == 0)
            continue;  // root reads it anyway
        const fs::path dir = root_ / c.name;
        {
            Prefs prefs(dir);
            // Flushing each round leaves level 7 in the main file and 6 in the backup; reading 6
            // below thus shows that the backup was used.
            for (int level : {6, 7}) {
                prefs.SetInt("levelIndex", level);
                prefs.Save();
                ASSERT_TRUE(prefs.Flush());
            }
        }
        const fs::path file = dir / "prefs.json";
        c.make(file);
        // Recorded before the store opens the folder, and without following the link, so that the
        // checks at the end can detect a replaced file or changed permissions.
        const auto status = fs::symlink_status(file);
        errors_.clear();
        {
            Prefs prefs(dir);
            EXPECT_EQ(prefs.LoadResult(), PrefsLoadResult::Unreadable);
            EXPECT_TRUE(prefs.MovedAside().empty()) << "not read is not damaged";
            EXPECT_EQ(prefs.GetInt("levelIndex"), 6) << "the backup's values are played on";
            EXPECT_TRUE(LoggedErrorContaining("saves nothing"));
            prefs.SetInt("levelIndex", 1);
            prefs.Save();
            // The unreadable file may still hold good progress, here level 7, so this store
            // refuses to save over it, and the new value 1 lives only in memory.
            EXPECT_FALSE(prefs.Flush());
            EXPECT_NE(prefs.LastError().find("not saved"), std::string::npos) << prefs.LastError();
        }
        // Checked after the block, so that the destructor has run too and cannot have written
        // anything on closing.
        EXPECT_EQ(fs::symlink_status(file).type(), status.type());
        EXPECT_EQ(fs::symlink_status(file).permissions(), status.permissions());
        EXPECT_TRUE(DamagedFiles(dir).empty());
    }
}

TEST_F(PrefsTest, FolderReplacedByAFileFailsOnTheRealDiskAndRecovers) {
    const fs::path dir = root_ / "data";
    Prefs prefs(dir);
    ASSERT_TRUE(SaveCoins(prefs, 1));

    fs::remove_all(dir);
    // A regular file now occupies the folder's path, so the real file system fails without any
    // injected fault.
    WriteFile(dir, "not a folder");
    EXPECT_FALSE(SaveCoins(prefs, 2));
    EXPECT_NE(prefs.LastError().find(dir.string()), std::string::npos) << prefs.LastError();
    EXPECT_FALSE(errors_.empty());

    fs::remove(dir);
    // No value was set since the failure; the save still writes because the last one did not
    // succeed, and it has to create the folder again.
    prefs.Save();
    EXPECT_TRUE(prefs.Flush());
    Prefs reopened(dir);
    EXPECT_EQ(reopened.GetInt("coins"), 2);
}

TEST_F(PrefsTest, PollLogsAWriterFailureOnce) {
    const auto faulty = std::make_shared<FaultyFileSystem>();
    // With an empty target every file write fails, whichever file it is for.
    faulty->Fail(FaultyFileSystem::Step::Write, "", std::errc::no_space_on_device);
    Prefs prefs(root_, faulty);
    prefs.SetInt("coins", 1);
    prefs.Save();
    // The writer fails at a time of its own, so Poll is repeated until the error shows up. The
    // 5000 rounds of 1 ms bound the wait to roughly five seconds.
    for (int i = 0; i < 5000 && errors_.empty(); ++i) {
        prefs.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(errors_.size(), 1u);
    // Flush still returns the failure but does not log it a second time, and neither does the Poll
    // after it.
    EXPECT_FALSE(prefs.Flush());
    prefs.Poll();
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(PrefsTest, ManySavesInARowEndWithTheLastValuesOnDisk) {
    {
        Prefs prefs(root_);
        for (int i = 0; i < 500; ++i) {
            prefs.SetInt("frame", i);
            prefs.SetString(fmt::format("key{}", i % 7), fmt::format("value {}", i));
            // The deletion comes after the set, so at 0 and 350, which divide by both 7 and 50,
            // key0 is set and removed in the same round.
            if (i % 50 == 0) prefs.DeleteKey("key0");
            prefs.Save();
        }
        EXPECT_TRUE(prefs.Flush());
    }
    Prefs prefs(root_);
    EXPECT_EQ(prefs.GetInt("frame"), 499);
    // 497 is 71 times 7, the last round that sets key0, and comes after the last deletion at 450.
    // 499 leaves remainder 2, so key2 gets the final value.
    EXPECT_EQ(prefs.GetString("key0"), "value 497");
    EXPECT_EQ(prefs.GetString("key2"), "value 499");
    // Seven rotating keys, key0 to key6, and "frame".
    EXPECT_EQ(prefs.Keys().size(), 8u);
}

// Holds every file write until opened, to see what the caller does while the disk is slow.
class GatedFileSystem final : public PrefsFileSystem {
public:
    // Opens the gate for good; nothing closes it again. The flag changes under the mutex so that a
    // writer about to wait cannot miss it.
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    bool TimedOut() const { return timedOut_; }
    int MainReplacements() const { return mainReplacements_; }

    std::error_code CreateDirectories(const fs::path& dir) override { return real_->CreateDirectories(dir); }
    std::error_code WriteFileSynced(const fs::path& file, std::string_view bytes) override {
        // The wait releases the mutex while it blocks, so Open can get in. If the gate is already
        // open, the condition holds at once and the write goes straight through.
        std::unique_lock lock(mutex_);
        // Bounded so a broken store fails the test instead of hanging it.
        if (!opened_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; })) timedOut_ = true;
        return real_->WriteFileSynced(file, bytes);
    }
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
        // Counts only renames onto the main file, not those for the backup, so the number tells
        // how many saves went to disk. It is raised before the rename and thus counts attempts.
        if (to.filename() == "prefs.json") ++mainReplacements_;
        return real_->Rename(from, to);
    }
    std::error_code SyncDirectory(const fs::path& dir) override { return real_->SyncDirectory(dir); }

private:
    std::shared_ptr<PrefsFileSystem> real_ = RealPrefsFileSystem();
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    // Both results are atomic because the writer thread sets them and the test thread reads them
    // without the mutex.
    std::atomic<bool> timedOut_ = false;
    std::atomic<int> mainReplacements_ = 0;
};

TEST_F(PrefsTest, SaveDoesNotWaitForTheDiskAndWritesOnlyTheNewest) {
    const auto gated = std::make_shared<GatedFileSystem>();
    Prefs prefs(root_, gated);
    // The gate is closed throughout, so the writer can get no further than its first file write
    // while 200 saves are requested. A Save that waited for the disk would be stuck until the
    // ten-second limit and set the timeout flag.
    for (int i = 0; i < 200; ++i) {
        prefs.SetInt("frame", i);
        prefs.Save();
    }
    EXPECT_FALSE(gated->TimedOut());  // Every Save returned while the disk was held.
    gated->Open();
    EXPECT_TRUE(prefs.Flush());
    // At most the snapshot the writer took first, then the newest one.
    EXPECT_LE(gated->MainReplacements(), 2);
    EXPECT_EQ(Prefs(root_).GetInt("frame"), 199);
}

TEST_F(PrefsTest, ATransactionReachesTheDiskAsOneSave) {
    const auto gated = std::make_shared<GatedFileSystem>();
    // Opened in advance, since this test uses the gate only for its counter.
    gated->Open();
    Prefs prefs(root_, gated);
    {
        PrefsTransaction purchase(prefs);
        prefs.SetInt("money", 70);
        // This save is put off, not dropped: it takes effect when the outermost transaction ends.
        prefs.Save();
        {
            // The end of the inner transaction must not write, because the purchase around it is
            // still incomplete; only the outer one's end does.
            PrefsTransaction inner(prefs);
            prefs.SetString("SkinList", "[0,3]");
            prefs.Save();
        }
        // Having nothing written yet is no failure, so Flush returns true inside a transaction. It
        // proves nothing about the disk there, hence the counter check.
        EXPECT_TRUE(prefs.Flush());
        EXPECT_EQ(gated->MainReplacements(), 0) << "nothing reaches the disk while it is open";
        // No Save follows this call, yet 3 is expected on disk: the postponed save takes the
        // values as they stand when the transaction closes.
        prefs.SetInt("SkinIndex", 3);
    }
    EXPECT_TRUE(prefs.Flush());
    // Three sets and two saves give a single replacement of the main file, so a reader finds
    // either all of the purchase or none of it.
    EXPECT_EQ(gated->MainReplacements(), 1);
    Prefs onDisk(root_);
    EXPECT_EQ(onDisk.GetInt("money"), 70);
    EXPECT_EQ(onDisk.GetString("SkinList"), "[0,3]");
    EXPECT_EQ(onDisk.GetInt("SkinIndex"), 3);
}

}  // namespace
}  // namespace engine

// Extensions (conversions, flags, enumerations, tween and clip shortcuts) and EData.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/tween/tween.h"
#include "tests/support/scratch_dir.h"
#include "util/edata.h"
#include "util/extensions.h"

namespace sample {
// The values are negative, far apart and have gaps, so a count or lookup built on the value range
// would not pass: Low to High spans 204 values, yet only four have names.
enum class Sparse { Low = -3, Zero = 0, Two = 2, High = 200 };
enum class Week : int { Mon, Tue, Wed, Thu, Fri, Sat, Sun };
enum class Byte : std::uint8_t { None = 0, All = 255 };
}  // namespace sample

namespace {

using namespace Game::Extensions;
namespace fs = std::filesystem;

TEST(ExtensionsTest, BoolIntConversions) {
    EXPECT_EQ(Extensions::ToInt(true), 1);
    EXPECT_EQ(Extensions::ToInt(false), 0);
    for (int value : {1, -1, 7}) EXPECT_TRUE(Extensions::ToBool(value)) << value;
    // Zero is the only int that reads as false, so negative numbers count as true, as -1 does
    // above.
    EXPECT_FALSE(Extensions::ToBool(0));
}

TEST(ExtensionsTest, HasFlagComparesAtTheTypesWidth) {
    EXPECT_TRUE(Extensions::HasFlag(6, 2));
    // 6 is binary 110 and 3 is 011. They share the middle bit, but the lowest is missing, and a
    // flag counts as set only when all its bits are.
    EXPECT_FALSE(Extensions::HasFlag(6, 3));
    // A flag of 0 has no bits that could be missing, so it is contained in any value.
    EXPECT_TRUE(Extensions::HasFlag(6, 0));
    // As an int8, -128 is the sign bit alone, and 0x7F on the next line is every bit but that one.
    EXPECT_TRUE(Extensions::HasFlag(std::int8_t(-128), std::int8_t(-128)));
    EXPECT_FALSE(Extensions::HasFlag(std::int8_t(0x7F), std::int8_t(-128)));
    EXPECT_TRUE(Extensions::HasFlag(std::int16_t(-1), std::int16_t(0x4001)));
    EXPECT_TRUE(Extensions::HasFlag(std::uint8_t(0xF0), 0x30));
    // Bit 62 is lost if the arguments are narrowed to 32 bits: top | 1 would shrink to 1, and the
    // last check, which expects false, would find it in 1.
    const std::int64_t top = std::int64_t(1) << 62;
    EXPECT_TRUE(Extensions::HasFlag(top | 1, top));
    EXPECT_FALSE(Extensions::HasFlag(std::int64_t(1), top | 1));
}

TEST(ExtensionsTest, EnumSizeCountsNamedValues) {
    // The static_assert also requires the count to be a compile-time constant.
    static_assert(Extensions::GetEnumSize<sample::Week>() == 7);
    EXPECT_EQ(Extensions::GetEnumSize<sample::Sparse>(), 4);
    // The argument only supplies the type: All has the value 255, but Byte has two names.
    EXPECT_EQ(Extensions::GetEnumSize(sample::Byte::All), 2);
    EXPECT_EQ(Extensions::GetEnumSize(sample::Week::Fri), 7);
}

TEST(ExtensionsTest, ParseStringToEnumMatchesNamesExactly) {
    EXPECT_EQ(Extensions::ParseStringToEnum<sample::Sparse>("Low"), sample::Sparse::Low);
    EXPECT_EQ(Extensions::ParseStringToEnum<sample::Sparse>("High"), sample::Sparse::High);
    EXPECT_EQ(Extensions::ParseStringToEnum<sample::Week>("Sun"), sample::Week::Sun);
    EXPECT_EQ(Extensions::ParseStringToEnum<sample::Byte>("All"), sample::Byte::All);

    std::vector<std::string> errors;
    // The sink's lambda holds errors by reference, so errors is declared first and outlives the
    // sink.
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    // In turn: wrong case, a trailing space, no text, the number of Two instead of its name, and a
    // qualified name. Each one falls back to Zero and logs one error, hence the count of 5 below.
    for (const char* bad : {"two", "Two ", "", "2", "Sparse::Two"}) {
        EXPECT_EQ(Extensions::ParseStringToEnum<sample::Sparse>(bad), sample::Sparse::Zero) << bad;
    }
    EXPECT_EQ(errors.size(), 5u);
}

TEST(ExtensionsTest, EnumEntriesAreInValueOrder) {
    std::vector<std::string> names;
    for (const auto& entry : EnumEntries<sample::Sparse>()) names.emplace_back(entry.name);
    // Low is -3, so the order has to be a signed one; compared as unsigned, Low would come last.
    EXPECT_EQ(names, (std::vector<std::string>{"Low", "Zero", "Two", "High"}));
}

class KillIfPlayingTest : public ::testing::Test {
protected:
    // Moves value from 0 to 1. The callbacks capture the fixture, so all tweens made here in one
    // test write the same value and share the two counters.
    engine::Tween Fade() {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
            .OnComplete([this] { ++completed; })
            .OnKill([this] { ++killed; });
    }
    engine::TweenEngine tweens;
    float value = 0;
    int completed = 0;
    int killed = 0;
};

TEST_F(KillIfPlayingTest, RunningTweenStopsWhereItIs) {
    engine::Tween tween = Fade();
    tweens.Update(0.5f, 0.5f);
    Extensions::KillIfPlaying(tween);
    EXPECT_EQ(tween.State(), engine::TweenState::Killed);
    EXPECT_LT(value, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(completed, 0);
}

TEST_F(KillIfPlayingTest, CompleteJumpsToTheEnd) {
    engine::Tween tween = Fade().SetDelay(2);  // still waiting out its delay counts as playing
    tweens.Update(0.5f, 0.5f);
    // Only 0.5 of the delay of 2 has passed, so the fade has not begun and the final value has to
    // come from the kill call itself.
    Extensions::KillIfPlaying(tween, true);
    EXPECT_EQ(tween.State(), engine::TweenState::Completed);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(KillIfPlayingTest, PausedFinishedAndEmptyTweensAreLeftAlone) {
    engine::Tween paused = Fade();
    tweens.Update(0.25f, 0.25f);
    paused.Pause();
    Extensions::KillIfPlaying(paused, true);
    EXPECT_EQ(paused.State(), engine::TweenState::Paused);

    engine::Tween finished = Fade();
    // A step of 2 is longer than the whole fade, so the second tween ends by itself, while the
    // first one stays paused.
    tweens.Update(2, 2);
    Extensions::KillIfPlaying(finished);
    EXPECT_EQ(finished.State(), engine::TweenState::Completed);
    // Both tweens count into killed, so zero shows that neither was killed.
    EXPECT_EQ(killed, 0);

    // A tween handle that refers to nothing is accepted; the test only needs the call to return.
    Extensions::KillIfPlaying(engine::Tween{}, true);
}

TEST(GetClipLengthTest, FirstClipWithTheNameOrZero) {
    auto clip = [](std::string name, float length) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = std::move(name);
        c->length = length;
        return c;
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    // State names and clip names differ for the last two, which shows that the lookup goes by clip
    // name. Both clips are called Attack, and the first one's 0.4 is expected.
    controller->states = {{.name = "Idle", .clip = clip("Idle", 1.5f)},
                          {.name = "Slash", .clip = clip("Attack", 0.4f)},
                          {.name = "Stab", .clip = clip("Attack", 0.9f)}};

    engine::World world;
    auto& animator = world.CreateObject("Ninja").AddComponent<engine::Animator>();
    EXPECT_FLOAT_EQ(Extensions::GetClipLength(animator, "Idle"), 0);  // no controller yet
    animator.SetController(engine::AssetRef<engine::AnimatorController>("", controller));
    EXPECT_FLOAT_EQ(Extensions::GetClipLength(animator, "Idle"), 1.5f);
    EXPECT_FLOAT_EQ(Extensions::GetClipLength(animator, "Attack"), 0.4f);
    EXPECT_FLOAT_EQ(Extensions::GetClipLength(animator, "attack"), 0);
    EXPECT_FLOAT_EQ(Extensions::GetClipLength(animator, "Run"), 0);
}

class EDataTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order before this body runs, so scratch exists when
    // folder takes its path, and folder is set when the module receives it.
    EDataTest() { world.AddModule<engine::PrefsModule>(folder); }

    test_support::ScratchDir scratch;
    const fs::path folder = scratch.Path();
    engine::World world;
};

TEST_F(EDataTest, SaveReplacesTheWholeFileInTheDataFolder) {
    EXPECT_EQ(EData::PersistentDataFolder(), folder);
    // The bytes 0, 10, 13 and 255 would be damaged by text-mode writing or by treating the data as
    // a terminated string.
    const std::vector<std::uint8_t> first{0, 1, 2, 255, 10, 13};
    EData::Save("saves/slot1.bin", first);
    EXPECT_TRUE(fs::is_regular_file(folder / "saves" / "slot1.bin"));
    EXPECT_EQ(EData::Load("saves/slot1.bin"), first);

    // One byte over six: if the old content were not dropped, five old bytes would remain at the
    // end.
    const std::vector<std::uint8_t> shorter{42};
    EData::Save("saves/slot1.bin", shorter);
    EXPECT_EQ(EData::Load("saves/slot1.bin"), shorter);
    EXPECT_FALSE(fs::exists(folder / "saves" / "slot1.bin.tmp"));

    // Empty data is a valid save, and loading it gives an empty result instead of an error.
    EData::Save("empty.bin", {});
    EXPECT_TRUE(EData::Load("empty.bin").empty());
}

TEST_F(EDataTest, LoadOfAMissingFileFailsWithTheFileError) {
    // The catch block looks at the error's code and path, which EXPECT_THROW could not do; FAIL
    // covers the case that nothing is thrown.
    try {
        EData::Load("saves/none.bin");
        FAIL() << "no error";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(e.path1(), folder / "saves" / "none.bin");
    }
}

TEST_F(EDataTest, SaveIntoAPlaceTheDiskRefusesThrows) {
    EData::Save("blocker", std::vector<std::uint8_t>{1});
    // A file stands where a folder is needed.
    EXPECT_THROW(EData::Save("blocker/inner.bin", std::vector<std::uint8_t>{2}), fs::filesystem_error);
    // The refused save must leave the file that stood in its way unchanged.
    EXPECT_EQ(EData::Load("blocker"), std::vector<std::uint8_t>{1});
}

}  // namespace

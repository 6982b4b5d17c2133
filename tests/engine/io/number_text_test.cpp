// Real numbers to and from text: the texts std::from_chars and std::to_chars read and write, on
// every platform and whatever the C locale says the decimal point is.

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/number_text.h"

namespace {

using engine::ParseReal;
using engine::ShortestText;

// Holds ParseReal and ShortestText to the behaviour of std::from_chars and std::to_chars. Tables
// fix the edge cases, random floats are compared with std::to_chars and read back, and the last
// test repeats a few checks under a locale with a decimal comma. ParseReal gives an optional, so a
// refusal differs from a parsed zero.
TEST(NumberText, ReadsWhatFromCharsReadsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // The whole text has to be a number: "1e" is refused although it begins with a valid 1. Values
    // beyond a double's range are refused too, not turned into infinity or, for 1e-400, zero.
    const Case cases[] = {
        {"0.25", true, 0.25},    {"-.5", true, -0.5},  {"1.", true, 1},      {"1e-3", true, 1e-3},
        {"00.10e-0", true, 0.1}, {"7E+2", true, 700},  {"", false, 0},       {".", false, 0},
        {"+1", false, 0},        {" 1", false, 0},     {"1 ", false, 0},     {"1e", false, 0},
        {"1e+", false, 0},       {"0x10", false, 0},   {"1,5", false, 0},    {"1e400", false, 0},
        {"-1e400", false, 0},    {"1e-400", false, 0}, {"nan(1)", false, 0}, {"--1", false, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseReal<double>(c.text);
        ASSERT_EQ(parsed.has_value(), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(*parsed, c.value) << c.text;
        }
    }
    EXPECT_EQ(ParseReal<float>("Infinity"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ParseReal<float>("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(*ParseReal<float>("NaN")));
    EXPECT_FALSE(ParseReal<float>("1e39")) << "too large for a float";
}

TEST(NumberText, WritesWhatToCharsWritesAndReadsItBack) {
    // The shorter form wins: 0.0001 takes six characters and 1e-04 five, while 100 beats 1e+02.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},        {100, "100"},  {123456792, "123456792"}, {1e10f, "1e+10"},
        {1.5e-7f, "1.5e-07"}, {-0.0f, "-0"}, {0.0001f, "1e-04"},       {-3.25f, "-3.25"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ShortestText(value), text);
    }
    // Random bit patterns: the same text as std::to_chars, and it reads back exactly.
    std::mt19937 random(7);
    // The fixed seed repeats the same values on each run. Infinities stay in; NaN is skipped
    // because it never equals itself.
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = random();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value)) continue;
        char expected[64];
        const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        ASSERT_EQ(ShortestText(value), std::string(expected, end));
        ASSERT_EQ(ParseReal<float>(ShortestText(value)), value);
    }
}

TEST(NumberText, IgnoresTheLocaleDecimalComma) {
    // A locale whose decimal point is a comma, where one is installed.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string behind the pointer.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(ParseReal<double>("0.5"), 0.5);
    EXPECT_FALSE(ParseReal<double>("0,5"));
    EXPECT_EQ(ShortestText(0.5f), "0.5");
    // The locale belongs to the process, so it is restored for later tests; the checks above are
    // EXPECTs, which do not return early.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace

/*
 * Runs preference values through the text form of the prefs file and back, in memory and without
 * touching the disk. Some tests encode with EncodePrefsFile and compare what DecodePrefsFile
 * returns; others build the file text by hand with a matching checksum, so that the decoder gets
 * past the checksum and has to judge the contents. Decoding yields either values or an error text,
 * and the refusals are told apart by words in that text.
 */
#include "engine/prefs/prefs_file.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(PrefsFileTest, Crc32IsTheStandardOne) {
    // This is the published check value of CRC-32 for these nine digits; another polynomial, bit
    // order or final inversion would give a different number.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(PrefsFileTest, FloatTextReadsBackBitForBit) {
    const float cases[] = {0.1f,
                           1.0f / 3.0f,
                           -0.0f,
                           16777217.0f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (const float value : cases) {
        PrefValues values{{"f", value}};
        const auto decoded = DecodePrefsFile(EncodePrefsFile(values));
        ASSERT_TRUE(decoded.values) << decoded.error;
        // Bits are compared because -0.0f == 0.0f is true, so a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(decoded.values->at("f"))),
                  std::bit_cast<std::uint32_t>(value))
            << FloatToExactText(value);
    }
    // The shortest text that reads back to the same float is wanted, not 0.100000001.
    EXPECT_EQ(FloatToExactText(0.1f), "0.1");
}

TEST(PrefsFileTest, RefusesMalformedValuesEvenWithAGoodChecksum) {
    // Files a careless tool could write: the checksum matches, the contents make no sense.
    const std::string badValues[] = {
        R"({"a":{"long":5}})",
        R"({"a":{"int":"5"}})",
        R"({"a":{"float":"fast"}})",
        R"({"a":{"float":"1.5x"}})",
        R"({"a":{"string":1}})",
        R"({"a":{"int":1,"string":"x"}})",
        R"({"a":7})",
    };
    for (const auto& values : badValues) {
        // The values are written without spaces and with sorted keys, so the checksum of this raw
        // text equals that of the text the decoder serializes again. Otherwise the file would fail
        // as a checksum mismatch before its shape mattered.
        const std::string file = R"({"checksum":")" + fmt::format("crc32:{:08x}", Crc32(values)) +
                                 R"(","values":)" + values + R"(,"version":1})";
        const auto decoded = DecodePrefsFile(file);
        EXPECT_FALSE(decoded.values) << values;
        EXPECT_NE(decoded.error.find("wrong shape"), std::string::npos) << decoded.error;
    }
}

TEST(PrefsFileTest, ANumberThatDoesNotFitItsTagIsKeptAsItsTextAndTheRestLoads) {
    struct Case {
        const char* tagged;
        const char* text;
    };
    const Case cases[] = {
        {R"({"int":2147483648})", "2147483648"},
        {R"({"int":-2147483649})", "-2147483649"},
        {R"({"int":3000000000})", "3000000000"},
        {R"({"int":18446744073709551615})", "18446744073709551615"},
        {R"({"int":5.5})", "5.5"},
        {R"({"int":1e300})", "1e+300"},
        {R"({"float":"1e300"})", "1e300"},
        {R"({"float":"-1e-60"})", "-1e-60"},
    };
    for (const Case& c : cases) {
        // The checksum covers the canonical text, which writes 1e300 as 1e+300.
        const std::string values =
            nlohmann::json::parse(std::string(R"({"a":)") + c.tagged + R"(,"levelIndex":{"int":12}})").dump();
        const std::string file = R"({"checksum":")" + fmt::format("crc32:{:08x}", Crc32(values)) +
                                 R"(","values":)" + values + R"(,"version":1})";
        const auto decoded = DecodePrefsFile(file);
        ASSERT_TRUE(decoded.values) << c.tagged << ": " << decoded.error;
        // 2147483648 is one more than an int32 holds, so "a" comes back as the string "2147483648"
        // instead of a wrapped number, and its neighbour still loads as 12.
        EXPECT_EQ(decoded.values->at("a"), PrefValue(std::string(c.text))) << c.tagged;
        EXPECT_EQ(decoded.values->at("levelIndex"), PrefValue(12)) << c.tagged;
    }
}

TEST(PrefsFileTest, ChecksumSurvivesReindentingButNotEdits) {
    const std::string good = EncodePrefsFile({{"coins", 10}});
    std::string compact;
    // Dropping every space is possible only because no key or value here contains one; a string
    // value with a space would really change.
    for (const char c : good) {
        if (c != ' ' && c != '\n') compact += c;
    }
    EXPECT_TRUE(DecodePrefsFile(compact).values);

    std::string edited = good;
    // The replacement has the same length and leaves valid JSON. Whether the first "10" is the
    // coin count or part of the checksum digits, the two no longer agree.
    edited.replace(edited.find("10"), 2, "99");
    const auto decoded = DecodePrefsFile(edited);
    EXPECT_FALSE(decoded.values);
    EXPECT_NE(decoded.error.find("checksum mismatch"), std::string::npos) << decoded.error;
}

TEST(PrefsFileTest, RefusesInvalidUtf8) {
    // E5 announces a three-byte character, so all three bytes pass while the same sequence without
    // its last byte fails. FF never occurs in UTF-8.
    EXPECT_TRUE(IsStorablePrefText("ninja \xE5\xBF\x8D"));
    EXPECT_FALSE(IsStorablePrefText("\xFF"));
    EXPECT_FALSE(IsStorablePrefText("cut \xE5\xBF"));
}

}  // namespace
}  // namespace engine

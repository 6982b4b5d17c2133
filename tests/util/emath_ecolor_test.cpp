// EMath and EColor.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/ecolor.h"
#include "util/emath.h"

namespace {

using namespace Game::Extensions;

TEST(EMathTest, TimeBySpeedIsDistanceOverSpeed) {
    // The points are 3 and 4 apart along two axes, so the distance is 5, and at speed 2 that takes
    // 2.5.
    EXPECT_FLOAT_EQ(EMath::GetTimeBySpeed({1, 1, 0}, {4, 5, 0}, 2), 2.5f);
    EXPECT_FLOAT_EQ(EMath::GetTimeBySpeed({0, 0, 0}, {0, 0, -6}, 3), 2.0f);
}

TEST(EMathTest, NormalizeClampsWithMaxWinning) {
    struct Case {
        float value, min, max, expected;
    };
    // In the last case the minimum 8 lies above the maximum 2 and the maximum wins. std::clamp
    // must not be called with such bounds, so it is no drop-in replacement.
    for (const Case& c : {Case{-1, 0, 10, 0}, Case{5, 0, 10, 5}, Case{12, 0, 10, 10}, Case{5, 8, 2, 2}}) {
        EXPECT_EQ(EMath::Normalize(c.value, c.min, c.max), c.expected)
            << c.value << " " << c.min << " " << c.max;
        // The same rule has to hold for integers.
        EXPECT_EQ(EMath::Normalize(int(c.value), int(c.min), int(c.max)), int(c.expected));
    }
}

TEST(EMathTest, CutIntKeepsTheSignedFraction) {
    struct Case {
        float value, expected;
    };
    // The whole part is cut towards zero: -2.75 leaves -0.75. Rounding down instead would leave
    // 0.25.
    for (const Case& c : {Case{-2.75f, -0.75f}, Case{3.5f, 0.5f}, Case{4, 0}, Case{-0.25f, -0.25f}}) {
        EXPECT_FLOAT_EQ(EMath::CutInt(c.value), c.expected) << c.value;
    }
}

TEST(EMathTest, CycledWrapsIntoTheRange) {
    struct Case {
        float value, min, max, expected;
    };
    // Whole range widths are added or taken away: 190 in -180..180 becomes 190 - 360 = -170. A
    // full turn lands on the minimum, so 720 gives 0 and not 360. An empty range such as 3..3
    // gives its single value.
    for (const Case& c : {Case{370, 0, 360, 10}, Case{-10, 0, 360, 350}, Case{720, 0, 360, 0},
                          Case{90, 0, 360, 90}, Case{190, -180, 180, -170}, Case{-190, -180, 180, 170},
                          Case{0.5f, -1, 1, 0.5f}, Case{5, 3, 3, 3}}) {
        EXPECT_NEAR(EMath::Cycled(c.value, c.min, c.max), c.expected, 1e-3f)
            << c.value << " in " << c.min << ".." << c.max;
    }
}

TEST(EMathTest, FormatNumberPadsToTheMinimumDigits) {
    struct Case {
        int value, digits;
        std::string holder, expected;
    };
    // The holder is inserted once per missing digit, however long it is: 7 with three digits lacks
    // two, so "ab" gives "abab7". Longer numbers are not cut.
    for (const Case& c : {Case{7, 3, "0", "007"}, Case{1234, 2, "0", "1234"}, Case{42, 2, "0", "42"},
                          Case{5, 4, " ", "   5"}, Case{7, 3, "ab", "abab7"}, Case{0, 0, "0", "0"}}) {
        EXPECT_EQ(EMath::FormatNumber(c.value, c.digits, c.holder), c.expected) << c.value;
    }
}

TEST(EMathTest, LengthAsStringGroupsInSixties) {
    struct Case {
        int value;
        bool cutLessDigits;
        int minDividingLevel;
        std::string expected;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. Cutting drops the leading zeros of each group. The dividing
    // level sets the least number of separators: 5 reads "00:05" at level 1 and "00:00:05" at
    // level 2, while larger values add groups as needed.
    for (const Case& c :
         {Case{59, false, 0, "59"}, Case{0, false, 0, "00"}, Case{65, true, 0, "1:5"},
          Case{125, false, 0, "02:05"}, Case{3725, false, 0, "01:02:05"}, Case{3600, false, 0, "01:00:00"},
          Case{5, false, 1, "00:05"}, Case{5, false, 2, "00:00:05"}, Case{125, false, 2, "00:02:05"},
          Case{3725, true, 0, "1:2:5"}, Case{59, true, 0, "59"}}) {
        EXPECT_EQ(EMath::GetLengthAsString(c.value, ":", "0", c.cutLessDigits, c.minDividingLevel),
                  c.expected)
            << c.value << " cut " << c.cutLessDigits << " level " << c.minDividingLevel;
    }
    EXPECT_EQ(EMath::GetLengthAsString(125, " h ", "_", false, 0), "_2 h _5");
}

TEST(EColorTest, HexIsUpperCaseRgbWithoutAlpha) {
    struct Case {
        glm::vec4 color;
        std::string expected;
    };
    // Channels are clamped to 0..1 and rounded: 0.5 * 255 = 127.5 becomes 128, hex 80. Truncation
    // would give 7F.
    for (const Case& c : {Case{{1, 0, 0, 0.2f}, "FF0000"}, Case{{0, 0.5f, 1, 1}, "0080FF"},
                          Case{{2, -1, 10 / 255.0f, 1}, "FF000A"}}) {
        EXPECT_EQ(EColor::ColorToHex(c.color), c.expected);
        EXPECT_EQ(EColor::ToHex(c.color), c.expected);
    }
}

TEST(EColorTest, HexToColorReadsRgbAndOptionalAlpha) {
    struct Case {
        std::string hex;
        glm::vec4 expected;
    };
    // Both "#" and "0x" are dropped wherever they occur, not just in front. A missing alpha pair
    // means opaque.
    for (const Case& c : {Case{"#FF000080", {1, 0, 0, 128 / 255.0f}}, Case{"0x00FF00", {0, 1, 0, 1}},
                          Case{"ff8000", {1, 128 / 255.0f, 0, 1}},
                          Case{"#0x12#34##56", {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1}},
                          Case{"FF00001", {1, 0, 0, 1}},  // seven characters: no alpha pair
                          Case{"0x000000FF", {0, 0, 0, 1}}}) {
        for (const glm::vec4& got : {EColor::HexToColor(c.hex), EColor::ToColor(c.hex)}) {
            for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << c.hex << " component " << i;
        }
    }
}

TEST(EColorTest, HexToColorRejectsBadText) {
    // A character that is no hex digit gives invalid_argument, also when it sits in the alpha
    // pair.
    for (const char* hex : {"GG0000", "FF00ZZ", "#FF0000X0", "12 456"}) {
        EXPECT_THROW(EColor::HexToColor(hex), std::invalid_argument) << hex;
    }
    // Text with fewer than six digits left after the prefixes are dropped gives out_of_range;
    // "0x0x" leaves none.
    for (const char* hex : {"", "#FF", "FF00F", "0x0x"}) {
        EXPECT_THROW(EColor::HexToColor(hex), std::out_of_range) << hex;
    }
}

TEST(EColorTest, HexRoundTripsAndAlphaIsReplaced) {
    const glm::vec4 color = EColor::GetWithAlpha(EColor::HexToColor("3A7BC2"), 0.25f);
    EXPECT_FLOAT_EQ(color.a, 0.25f);
    EXPECT_FLOAT_EQ(color.r, 0x3A / 255.0f);
    // The alpha of 0.25 does not show in the hex text, and division by 255 followed by rounding
    // restores each channel.
    EXPECT_EQ(EColor::ToHex(color), "3A7BC2");
}

}  // namespace

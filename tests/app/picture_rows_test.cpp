// Splitting the sky's picture into flat strips and rows read from the picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frontend/picture_rows.h"

namespace app {
namespace {

// A picture written as one string per row, bottom row first; each letter is a colour.
std::vector<std::uint8_t> Picture(const std::vector<std::string>& rows) {
    std::vector<std::uint8_t> rgba;
    for (const std::string& row : rows) {
        for (char c : row) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c), 10, 20, 255});
    }
    return rgba;
}

// A band as "F3a" (flat, 3 rows, colour 'a') or "P2" (2 rows from the picture).
std::string Describe(const std::vector<PictureBand>& bands) {
    std::string out;
    int next = 0;
    for (const PictureBand& b : bands) {
        if (b.firstRow != next) return "gap or overlap at row " + std::to_string(next);
        next += b.rows;
        out += (b.flat ? "F" : "P") + std::to_string(b.rows);
        if (b.flat) out += static_cast<char>(b.color.r);
        out += ' ';
    }
    return out;
}

TEST(PictureRows, FlatRowsOfOneColourMergeAndTheRestIsReadFromThePicture) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        const char* bands;
    };
    const Case cases[] = {
        {"a gradient: each colour its own strip", {"aaaa", "aaaa", "bbbb", "cccc"}, "F2a F1b F1c "},
        {"hills between sky and plain", {"pppp", "pphp", "hhhp", "ssss", "ssss"}, "F1p P2 F2s "},
        {"one odd pixel at either end", {"baaa", "aaab", "aaaa"}, "P2 F1a "},
        {"rows from the picture are not split by their content", {"abab", "cdcd"}, "P2 "},
        {"a strip of the same colour on both sides of a busy row", {"aaaa", "abaa", "aaaa"}, "F1a P1 F1a "},
        {"one pixel wide: every row is flat", {"a", "b", "b"}, "F1a F2b "},
    };
    for (const Case& c : cases) {
        const auto rgba = Picture(c.rows);
        const int width = static_cast<int>(c.rows.front().size());
        EXPECT_EQ(Describe(SplitIntoBands(rgba.data(), width, static_cast<int>(c.rows.size()))), c.bands)
            << c.what;
    }
}

TEST(PictureRows, AFlatBandKeepsTheWholeColourAndAnEmptyPictureHasNoBands) {
    const std::vector<std::uint8_t> rgba{1, 2, 3, 4, 1, 2, 3, 4};
    const auto bands = SplitIntoBands(rgba.data(), 2, 1);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].color, glm::u8vec4(1, 2, 3, 4));
    // Colours differing only in alpha are not the same.
    const std::vector<std::uint8_t> alpha{1, 2, 3, 4, 1, 2, 3, 5};
    EXPECT_FALSE(SplitIntoBands(alpha.data(), 2, 1)[0].flat);
    EXPECT_TRUE(SplitIntoBands(nullptr, 4, 0).empty());
}

}  // namespace
}  // namespace app

// Splitting the sky's picture into flat bands and rows read from the picture.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/frontend/picture_rows.h"

namespace app {
namespace {

// A picture written as one string per row, bottom row first; each letter is a red level.
std::vector<std::uint8_t> Picture(const std::vector<std::string>& rows) {
    std::vector<std::uint8_t> rgba;
    for (const std::string& row : rows) {
        for (char c : row) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c), 10, 20, 255});
    }
    return rgba;
}

// The bands as "F3 P2" (3 flat rows, then 2 from the picture), checking they tile the rows.
std::string Describe(const std::vector<PictureBand>& bands) {
    std::string out;
    int next = 0;
    for (const PictureBand& b : bands) {
        if (b.firstRow != next) return "gap or overlap at row " + std::to_string(next);
        next += b.rows;
        out += (out.empty() ? "" : " ") + std::string(b.flat ? "F" : "P") + std::to_string(b.rows);
    }
    return out;
}

TEST(PictureRows, FlatRowsOnOneLineMergeAndTheRestIsReadFromThePicture) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        const char* bands;
    };
    const Case cases[] = {
        {"a gradient of one level a row", {"aaaa", "bbbb", "cccc", "dddd"}, "F4"},
        {"a jump in the colour ends a band", {"aaaa", "aaaa", "zzzz", "zzzz"}, "F2 F2"},
        {"hills between sky and plain", {"pppp", "pphp", "hhhp", "ssss", "ssss"}, "F1 P2 F2"},
        {"one odd pixel at either end", {"baaa", "aaab", "aaaa"}, "P2 F1"},
        {"rows from the picture are not split by their content", {"abab", "cdcd"}, "P2"},
        {"one pixel wide: every row is flat", {"a", "b", "c"}, "F3"},
    };
    for (const Case& c : cases) {
        const auto rgba = Picture(c.rows);
        const int width = static_cast<int>(c.rows.front().size());
        EXPECT_EQ(Describe(SplitIntoBands(rgba.data(), width, static_cast<int>(c.rows.size()))), c.bands)
            << c.what;
    }
}

// A sky as the game draws it: a gradient that bends (two slopes), a busy band, a gentle curve
// (haze), all in every channel. Each flat band, interpolated at the centre of each of its rows as
// the rasterizer does, must give that row's colour to within the tolerance.
TEST(PictureRows, FlatBandsGiveEveryRowItsColour) {
    constexpr int kWidth = 3, kHeight = 300;
    std::vector<std::uint8_t> rgba;
    const auto level = [](double v) { return static_cast<std::uint8_t>(std::lround(v)); };
    std::vector<glm::vec4> rowColor;
    for (int y = 0; y < kHeight; ++y) {
        const double t = y / double(kHeight);
        const glm::vec4 c = y < 100 ? glm::vec4(level(40 + 150 * t * t), level(200 - 60 * t), 90, 255)
                                    : glm::vec4(level(30 + 0.7 * y), level(250 - 0.5 * (y - 100)), level(60 + 0.3 * y), 255);
        rowColor.push_back(c);
        for (int x = 0; x < kWidth; ++x) {
            const bool busy = y >= 120 && y < 140 && x == 1;
            rgba.insert(rgba.end(), {level(c.r + (busy ? 9 : 0)), level(c.g), level(c.b), level(c.a)});
        }
    }
    const auto bands = SplitIntoBands(rgba.data(), kWidth, kHeight);
    int flatBands = 0;
    for (const PictureBand& b : bands) {
        if (!b.flat) {
            EXPECT_EQ(b.firstRow, 120);
            EXPECT_EQ(b.rows, 20);
            continue;
        }
        ++flatBands;
        for (int r = 0; r < b.rows; ++r) {
            const glm::vec4 shown = glm::mix(b.bottom, b.top, (r + 0.5f) / static_cast<float>(b.rows)) * 255.0f;
            const glm::vec4 off = glm::abs(shown - rowColor[static_cast<size_t>(b.firstRow + r)]);
            EXPECT_LE(std::max({off.r, off.g, off.b, off.a}), kFlatTolerance + 1e-3f) << "row " << b.firstRow + r;
        }
    }
    // Far fewer bands than rows, or nothing was gained.
    EXPECT_LT(flatBands, 40);
    EXPECT_TRUE(SplitIntoBands(nullptr, 4, 0).empty());
}

}  // namespace
}  // namespace app

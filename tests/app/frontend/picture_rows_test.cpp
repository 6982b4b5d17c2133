// Splitting the sky's picture into flat bands and rows read from the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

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
        const glm::vec4 c =
            y < 100 ? glm::vec4(level(40 + 150 * t * t), level(200 - 60 * t), 90, 255)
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
            const glm::vec4 shown =
                glm::mix(b.bottom, b.top, (r + 0.5f) / static_cast<float>(b.rows)) * 255.0f;
            const glm::vec4 off = glm::abs(shown - rowColor[static_cast<size_t>(b.firstRow + r)]);
            EXPECT_LE(std::max({off.r, off.g, off.b, off.a}), kFlatTolerance + 1e-3f)
                << "row " << b.firstRow + r;
        }
    }
    // Far fewer bands than rows, or nothing was gained. Above the busy band the sky is a
    // straight gradient, rounded to levels: one band, however long.
    EXPECT_LT(flatBands, 40);
    EXPECT_TRUE(std::any_of(bands.begin(), bands.end(), [](const PictureBand& b) {
        return b.flat && b.firstRow == 140 && b.rows == 160;
    })) << "the straight gradient above the busy band was split";
    EXPECT_TRUE(SplitIntoBands(nullptr, 4, 0).empty());
}

// The game's side view: a camera at the origin looking along +z at a 100 × 200 screen, and
// boxes placed by position and size (world units), optionally turned about the view axis.
class HiddenRowsTest : public ::testing::Test {
protected:
    static constexpr glm::ivec2 kSize{100, 200};
    const glm::mat4 viewProjection_ = glm::perspective(glm::radians(50.0f), 0.5f, 0.3f, 100.0f) *
                                      glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));

    static glm::mat4 Box(glm::vec3 centre, glm::vec3 extent, float turnDegrees = 0) {
        return glm::scale(
            glm::rotate(glm::translate(glm::mat4(1), centre), glm::radians(turnDegrees), {0, 0, 1}), extent);
    }

    // Whether the box covers the centre of pixel (x, y): the ray through it meets the box (a
    // slab test in the box's own space, apart from the projection under test).
    bool Covers(const glm::mat4& model, int x, int y) const {
        const glm::vec2 ndc = (glm::vec2(x + 0.5f, y + 0.5f) / glm::vec2(kSize)) * 2.0f - 1.0f;
        const glm::mat4 toLocal = glm::inverse(viewProjection_ * model);
        const glm::vec4 n = toLocal * glm::vec4(ndc, -1, 1), f = toLocal * glm::vec4(ndc, 1, 1);
        const glm::vec3 from = glm::vec3(n) / n.w, dir = glm::vec3(f) / f.w - from;
        float enter = 0, leave = 1;
        for (int a = 0; a < 3; ++a) {
            if (std::abs(dir[a]) < 1e-9f) {
                if (std::abs(from[a]) > 0.5f) return false;
                continue;
            }
            float t0 = (-0.5f - from[a]) / dir[a], t1 = (0.5f - from[a]) / dir[a];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        return enter <= leave;
    }
};

TEST_F(HiddenRowsTest, RowsAreHiddenOnlyWhereABoxCoversThemFromEdgeToEdge) {
    struct Case {
        const char* what;
        std::vector<glm::mat4> boxes;
        bool hidesSome;
    };
    const Case cases[] = {
        {"wide ground in front of the camera", {Box({0, -12, 25}, {80, 10, 6})}, true},
        {"the same ground turned a little", {Box({0, -12, 25}, {80, 10, 6}, 8)}, true},
        {"two boxes meeting in the middle hide nothing alone",
         {Box({-20, -12, 25}, {40, 10, 6}), Box({20, -12, 25}, {40, 10, 6})},
         false},
        {"a post narrower than the screen", {Box({0, 0, 25}, {2, 30, 2})}, false},
        {"ground reaching behind the camera", {Box({0, -12, 0}, {80, 10, 60})}, false},
        {"ground beyond the far plane", {Box({0, -12, 110}, {400, 10, 30})}, false},
    };
    for (const Case& c : cases) {
        const auto hidden = RowsHiddenByBoxes(c.boxes, viewProjection_, kSize);
        EXPECT_EQ(!hidden.empty(), c.hidesSome) << c.what;
        for (size_t i = 0; i < hidden.size(); ++i) {
            if (i > 0) {
                EXPECT_GT(hidden[i].first, hidden[i - 1].end) << c.what << ": spans sorted and apart";
            }
            for (int y = hidden[i].first; y < hidden[i].end; ++y) {
                for (int x = 0; x < kSize.x; ++x) {
                    bool covered = false;
                    for (const glm::mat4& box : c.boxes) covered = covered || Covers(box, x, y);
                    ASSERT_TRUE(covered) << c.what << ": pixel " << x << ", " << y << " is shown";
                }
            }
        }
    }
}

TEST(PictureRows, BandsLoseTheHiddenRowsAndFlatPartsKeepTheirColours) {
    const std::vector<PictureBand> bands{{0, 10, true, glm::vec4(0), glm::vec4(1)},
                                         {10, 5, false, {}, {}},
                                         {15, 5, true, glm::vec4(0.5f), glm::vec4(0.5f)}};
    const auto parts = WithoutRows(bands, {{2, 4}, {8, 12}, {14, 16}, {19, 30}});
    std::string layout;
    for (const PictureBand& p : parts)
        layout += std::to_string(p.firstRow) + "+" + std::to_string(p.rows) + " ";
    EXPECT_EQ(layout, "0+2 4+4 12+2 16+3 ");
    // Rows 4 to 8 of the gradient from 0 to 1 over 10 rows.
    EXPECT_FLOAT_EQ(parts[1].bottom.r, 0.4f);
    EXPECT_FLOAT_EQ(parts[1].top.r, 0.8f);
    EXPECT_FALSE(parts[2].flat);
    EXPECT_EQ(WithoutRows(bands, {}).size(), bands.size());
}

}  // namespace
}  // namespace app

// The painted icons: each inside its atlas cell and unlike the others, below the glyphs.

#include "app/frontend/icon_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/frontend/font.h"

namespace app {
namespace {

TEST(Icons, StayInsideTheirCellsAndDiffer) {
    const int kSize = GlyphAtlas().IconCellSize();
    std::vector<std::vector<std::uint8_t>> drawn;
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::uint8_t> cell;
        DrawIcon(static_cast<Icon>(i), kSize, cell);
        ASSERT_EQ(cell.size(), static_cast<size_t>(kSize * kSize));
        int inked = 0, border = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool edge = std::min({x, y, kSize - 1 - x, kSize - 1 - y}) < 2;
                const std::uint8_t v = cell[static_cast<size_t>(y * kSize + x)];
                inked += v > 0;
                border += edge && v > 0;
            }
        }
        EXPECT_EQ(border, 0) << "a cell must not bleed into its neighbours";
        EXPECT_GT(inked, kSize * kSize / 8);
        for (const auto& other : drawn) EXPECT_NE(cell, other);
        drawn.push_back(std::move(cell));
    }

    // Glyphs fill only the upper half of the atlas: the icons are baked below.
    GlyphAtlas atlas(256);
    int lowest = 0;
    while (const std::optional<glm::ivec2> at = atlas.Reserve(20, 20)) lowest = std::max(lowest, at->y + 20);
    EXPECT_GT(lowest, 100);
    EXPECT_LE(lowest, 128);
}

}  // namespace
}  // namespace app

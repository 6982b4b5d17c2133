#include "app/frontend/picture_rows.h"

#include <cstring>

namespace app {

std::vector<PictureBand> SplitIntoBands(const std::uint8_t* rgba, int width, int height) {
    std::vector<PictureBand> bands;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<size_t>(y) * rowBytes;
        bool flat = true;
        for (size_t x = 4; x < rowBytes && flat; x += 4) flat = std::memcmp(row, row + x, 4) == 0;
        const glm::u8vec4 color = flat ? glm::u8vec4(row[0], row[1], row[2], row[3]) : glm::u8vec4(0);
        if (!bands.empty() && bands.back().flat == flat && bands.back().color == color) {
            ++bands.back().rows;
        } else {
            bands.push_back({y, 1, flat, color});
        }
    }
    return bands;
}

}  // namespace app

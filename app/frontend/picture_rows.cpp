#include "app/frontend/picture_rows.h"

#include <cstring>

namespace app {

namespace {

// Whether the colours of the rows from `first` to `last` (both included) lie on the line
// through the first and last, to within kFlatTolerance.
bool OnOneLine(const std::vector<glm::vec4>& colors, size_t first, size_t last) {
    const float span = static_cast<float>(last - first);
    for (size_t r = first + 1; r < last; ++r) {
        const glm::vec4 line = glm::mix(colors[first], colors[last], static_cast<float>(r - first) / span);
        const glm::vec4 off = glm::abs(line - colors[r]);
        if (glm::max(glm::max(off.x, off.y), glm::max(off.z, off.w)) > kFlatTolerance) return false;
    }
    return true;
}

}  // namespace

std::vector<PictureBand> SplitIntoBands(const std::uint8_t* rgba, int width, int height) {
    std::vector<PictureBand> bands;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const auto rows = static_cast<size_t>(height);
    std::vector<bool> flat(rows);
    std::vector<glm::vec4> colors(rows);  // levels 0..255 of the flat rows
    for (size_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = rgba + y * rowBytes;
        bool same = true;
        for (size_t x = 4; x < rowBytes && same; x += 4) same = std::memcmp(row, row + x, 4) == 0;
        flat[y] = same;
        colors[y] = glm::vec4(row[0], row[1], row[2], row[3]);
    }
    for (size_t y = 0; y < rows;) {
        size_t last = y;
        if (!flat[y]) {
            while (last + 1 < rows && !flat[last + 1]) ++last;
            bands.push_back({static_cast<int>(y), static_cast<int>(last - y + 1), false, {}, {}});
        } else {
            // The longest run of flat rows from y whose colours lie on one line.
            while (last + 1 < rows && flat[last + 1] && OnOneLine(colors, y, last + 1)) ++last;
            // The line goes through the centres of the first and last rows; the band's edges
            // are half a row beyond them.
            const glm::vec4 perRow =
                last > y ? (colors[last] - colors[y]) / static_cast<float>(last - y) : glm::vec4(0);
            bands.push_back({static_cast<int>(y), static_cast<int>(last - y + 1), true,
                             (colors[y] - 0.5f * perRow) / 255.0f, (colors[last] + 0.5f * perRow) / 255.0f});
        }
        y = last + 1;
    }
    return bands;
}

}  // namespace app

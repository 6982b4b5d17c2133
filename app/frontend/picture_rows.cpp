#include "app/frontend/picture_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace app {

namespace {

// The straight line (a colour per row) that fits the rows of a run of flat rows best, in the
// least-squares sense, from running sums of their colours. Rows are 8-bit levels, so a gradient
// drawn straight is a line plus up to half a level of rounding on each row: the line through the
// run's two end rows can be off by a whole level in its middle, where the best fit stays within
// about half a level all along.
class RowFit {
public:
    explicit RowFit(const std::vector<glm::vec4>& colors) : colors_(colors), sums_(colors.size() + 1) {
        for (size_t r = 0; r < colors.size(); ++r) {
            const glm::dvec4 c(colors[r]);
            sums_[r + 1] = {sums_[r].color + c, sums_[r].rowTimesColor + static_cast<double>(r) * c};
        }
    }

    /// The line's colour at row `row` (fractional: a row's centre is at its number) for rows
    /// `first` to `last` (both included).
    struct Line {
        glm::dvec4 atFirst, perRow;
        glm::vec4 At(double rowsFromFirst) const { return glm::vec4(atFirst + rowsFromFirst * perRow); }
    };
    Line Fit(size_t first, size_t last) const {
        const double n = static_cast<double>(last - first + 1);
        const glm::dvec4 sumColor = sums_[last + 1].color - sums_[first].color;
        // Rows counted from `first`: x = r − first.
        const glm::dvec4 sumXColor = sums_[last + 1].rowTimesColor - sums_[first].rowTimesColor -
                                     static_cast<double>(first) * sumColor;
        const double sumX = n * (n - 1) / 2, sumXX = (n - 1) * n * (2 * n - 1) / 6;
        const double spread = n * sumXX - sumX * sumX;
        const glm::dvec4 perRow = spread > 0 ? (n * sumXColor - sumX * sumColor) / spread : glm::dvec4(0);
        return {(sumColor - perRow * sumX) / n, perRow};
    }
    /// Whether every row from `first` to `last` is within kFlatTolerance of their line.
    bool Fits(size_t first, size_t last) const {
        const Line line = Fit(first, last);
        for (size_t r = first; r <= last; ++r) {
            const glm::vec4 off = glm::abs(line.At(static_cast<double>(r - first)) - colors_[r]);
            if (glm::max(glm::max(off.x, off.y), glm::max(off.z, off.w)) > kFlatTolerance) return false;
        }
        return true;
    }

private:
    struct Sums {
        glm::dvec4 color{0}, rowTimesColor{0};
    };
    const std::vector<glm::vec4>& colors_;
    std::vector<Sums> sums_;  // of rows 0 to r − 1 at index r
};

// The last row of the longest run from `first` (a flat row) up to `lastFlat` (the end of its
// flat rows) that fits one line: by doubling the run while it fits, then halving the step, so a
// long gradient costs a few passes over it rather than one per row.
size_t LongestFit(const RowFit& fit, size_t first, size_t lastFlat) {
    size_t good = first, step = 1;
    while (good < lastFlat && fit.Fits(first, std::min(lastFlat, good + step))) {
        good = std::min(lastFlat, good + step);
        step *= 2;
    }
    for (step /= 2; step > 0; step /= 2) {
        if (good + step <= lastFlat && fit.Fits(first, good + step)) good += step;
    }
    return good;
}

}  // namespace

void PictureRows::Reset(int height) {
    flat_.assign(static_cast<size_t>(std::max(0, height)), false);
    colors_.assign(flat_.size(), glm::vec4(0));
}

void PictureRows::Read(const std::uint8_t* rgba, int width, int first, int count) {
    const auto pixels = static_cast<size_t>(width);
    for (int r = 0; r < count; ++r) {
        const std::uint8_t* row = rgba + static_cast<size_t>(r) * pixels * 4;
        // Whole pixels compared as words: a loop the compiler can run several pixels at a time.
        std::uint32_t firstPixel = 0;
        std::memcpy(&firstPixel, row, 4);
        bool same = true;
        for (size_t x = 1; x < pixels; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + x * 4, 4);
            same &= pixel == firstPixel;
        }
        const auto y = static_cast<size_t>(first + r);
        flat_[y] = same;
        colors_[y] = glm::vec4(row[0], row[1], row[2], row[3]);
    }
}

std::vector<PictureBand> PictureRows::Bands() const {
    std::vector<PictureBand> bands;
    const size_t rows = flat_.size();
    const RowFit fit(colors_);
    for (size_t y = 0; y < rows;) {
        size_t last = y;
        if (!flat_[y]) {
            while (last + 1 < rows && !flat_[last + 1]) ++last;
            bands.push_back({static_cast<int>(y), static_cast<int>(last - y + 1), false, {}, {}});
        } else {
            size_t lastFlat = y;
            while (lastFlat + 1 < rows && flat_[lastFlat + 1]) ++lastFlat;
            last = LongestFit(fit, y, lastFlat);
            // The band's edges are half a row beyond the centres of its first and last rows.
            const RowFit::Line line = fit.Fit(y, last);
            bands.push_back({static_cast<int>(y), static_cast<int>(last - y + 1), true,
                             line.At(-0.5) / 255.0f, line.At(static_cast<double>(last - y) + 0.5) / 255.0f});
        }
        y = last + 1;
    }
    return bands;
}

std::vector<PictureBand> SplitIntoBands(const std::uint8_t* rgba, int width, int height) {
    PictureRows rows;
    rows.Reset(height);
    rows.Read(rgba, width, 0, height);
    return rows.Bands();
}

std::vector<RowSpan> RowsHiddenByBoxes(const std::vector<glm::mat4>& models, const glm::mat4& viewProjection,
                                       glm::ivec2 size) {
    const auto width = static_cast<float>(size.x);
    std::vector<RowSpan> hidden;
    for (const glm::mat4& model : models) {
        const glm::mat4 toClip = viewProjection * model;
        std::array<glm::vec2, 8> corners{};
        bool inside = true;
        for (int i = 0; i < 8 && inside; ++i) {
            const glm::vec4 c =
                toClip * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1);
            // In front of the camera and short of the far plane, or it is clipped.
            inside = c.w > 1e-4f && c.z > -c.w && c.z < c.w;
            corners[static_cast<size_t>(i)] = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(size);
        }
        if (!inside) continue;
        // The outline on the screen is the convex hull of the corners, which holds every segment
        // between two of them and has its edges among them: at a height, the segments crossing
        // it reach from one side of the hull to the other.
        const auto spans = [&](float y) {
            float left = 1e30f, right = -1e30f;
            for (size_t a = 0; a < 8; ++a) {
                for (size_t b = a + 1; b < 8; ++b) {
                    const glm::vec2 p = corners[a], q = corners[b];
                    if ((p.y - y) * (q.y - y) > 0 || p.y == q.y) continue;
                    const float x = p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            return left <= -1 && right >= width + 1;
        };
        float low = 1e30f, high = -1e30f, leftmost = 1e30f, rightmost = -1e30f;
        for (const glm::vec2& c : corners) {
            low = std::min(low, c.y);
            high = std::max(high, c.y);
            leftmost = std::min(leftmost, c.x);
            rightmost = std::max(rightmost, c.x);
        }
        // Narrower than the screen, it hides no whole row: most boxes end here.
        if (leftmost > -1 || rightmost < width + 1) continue;
        const int first = std::max(0, static_cast<int>(std::ceil(low)) + 1);
        const int last = std::min(size.y, static_cast<int>(std::floor(high)) - 1);
        // A row is hidden when the outline spans both its edges: being convex, it then holds the
        // whole strip between them.
        for (int y = first; y < last; ++y) {
            if (!spans(static_cast<float>(y)) || !spans(static_cast<float>(y + 1))) continue;
            if (!hidden.empty() && hidden.back().end == y) {
                hidden.back().end = y + 1;
            } else {
                hidden.push_back({y, y + 1});
            }
        }
    }
    // Merge what several boxes hide.
    std::sort(hidden.begin(), hidden.end(),
              [](const RowSpan& a, const RowSpan& b) { return a.first < b.first; });
    std::vector<RowSpan> merged;
    for (const RowSpan& s : hidden) {
        if (!merged.empty() && s.first <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, s.end);
        } else {
            merged.push_back(s);
        }
    }
    return merged;
}

std::vector<PictureBand> WithoutRows(const std::vector<PictureBand>& bands,
                                     const std::vector<RowSpan>& hidden) {
    std::vector<PictureBand> out;
    size_t h = 0;
    for (const PictureBand& band : bands) {
        const int end = band.firstRow + band.rows;
        int from = band.firstRow;
        while (from < end) {
            while (h < hidden.size() && hidden[h].end <= from) ++h;
            // The part from `from` up to the next hidden row, or the band's end.
            const int to = h < hidden.size() ? std::min(end, std::max(from, hidden[h].first)) : end;
            if (to > from) {
                PictureBand part = band;
                part.firstRow = from;
                part.rows = to - from;
                const auto at = [&](int row) {
                    return glm::mix(band.bottom, band.top,
                                    static_cast<float>(row - band.firstRow) / static_cast<float>(band.rows));
                };
                part.bottom = at(from);
                part.top = at(to);
                out.push_back(part);
            }
            from = h < hidden.size() ? std::max(to, std::min(end, hidden[h].end)) : end;
        }
    }
    return out;
}

}  // namespace app

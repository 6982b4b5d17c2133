#include "app/frontend/icon_painter.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/font.h"
#include "app/frontend/icon_looks.h"

namespace app {

namespace {

using glm::vec2;

// Tones (ui_batch.h).
constexpr float kOutline = 1, kLight = 4;
// Width of the outline around each part, in drawing units (the cell spans −1..1).
constexpr float kLine = 0.08f;
// A glint: a light arc this half wide, between these directions (degrees from +x).
constexpr float kGlintHalfWidth = 0.035f, kGlintFrom = 105, kGlintTo = 160;

constexpr std::string_view kNames[] = {
    "Coin",        "LevelDone", "LevelCurrent", "LevelLocked", "Skull",    "BossSensei", "BossNinja",
    "BossSamurai", "Sun",       "Moon",         "Snowflake",   "Enemy",    "Gear",       "Music",
    "MusicOff",    "Sound",     "SoundOff",     "Swords",      "Dojo",     "Play",       "Pause",
    "Arrow",       "Finger",    "FaceWorried",  "FaceHappy",   "FaceDead", "Logo"};
static_assert(std::size(kNames) == static_cast<size_t>(Icon::Count));

// Paints tones into a square cell, shape by shape.
class IconPainter {
public:
    explicit IconPainter(int size)
        : size_(size),
          texel_(2.0f / static_cast<float>(size)),
          tones_(static_cast<size_t>(size * size), 0.0f) {}

    // Paints `tone` where `d` < 0, with a one-texel soft edge. Blocks of texels far from the
    // edge are decided from their centre alone: a distance changes no faster than the position.
    template <class F>
    void Fill(const F& d, float tone) {
        constexpr int kBlock = 8;
        // From the centre of a block to its corner is 4 * 1.414, about 5.7 texels. The 0.75 factor
        // rounds that up to 6, and one more texel leaves room for the soft edge. In a cell of 64
        // texels this comes to 7 * 0.03125, about 0.22.
        const float reach = (static_cast<float>(kBlock) * 0.75f + 1) * texel_;
        for (int by = 0; by < size_; by += kBlock) {
            for (int bx = 0; bx < size_; bx += kBlock) {
                const float centre = d(At(static_cast<float>(bx) + kBlock / 2.0f - 0.5f,
                                          static_cast<float>(by) + kBlock / 2.0f - 0.5f));
                // The whole block is skipped on this one sample, so `d` must not grow faster than
                // the position does. A shape scaled without scaling its distance back could lose
                // blocks here.
                if (centre > reach) continue;
                for (int y = by; y < std::min(by + kBlock, size_); ++y) {
                    for (int x = bx; x < std::min(bx + kBlock, size_); ++x) {
                        // Coverage runs from 1 at half a texel inside the edge to 0 at half a
                        // texel outside, and is 0.5 on the edge itself. Blocks deep inside skip
                        // the evaluation for each texel.
                        const float cover =
                            centre < -reach
                                ? 1.0f
                                : std::clamp(
                                      0.5f - d(At(static_cast<float>(x), static_cast<float>(y))) / texel_,
                                      0.0f, 1.0f);
                        float& t = tones_[static_cast<size_t>(y * size_ + x)];
                        // Blends from the tone already there, so a light part half covering an
                        // outline gives 1 + (4 - 1) * 0.5 = 2.5. Over an empty texel the blend
                        // starts from 0.
                        t += (tone - t) * cover;
                    }
                }
            }
        }
    }

    // The shape in `tone` inside an outline kLine wide.
    template <class F>
    void Sticker(const F& d, float tone) {
        // The grown shape goes first and the shape itself over it, which leaves only the rim in
        // the outline tone. Parts joined with min in one call share one outline; separate calls
        // would draw a line across the joint.
        Fill([&](vec2 p) { return d(p) - kLine; }, kOutline);
        Fill(d, tone);
    }

    // Spreads tones 0 to 4 over the whole byte range, 63.75 being 255 / 4: outline 1 becomes 64,
    // shade 2 becomes 128, base 3 becomes 191 and light 4 becomes 255. `out` is resized and fully
    // overwritten, whatever it held.
    void Write(std::vector<std::uint8_t>& out) const {
        out.resize(tones_.size());
        for (size_t i = 0; i < tones_.size(); ++i)
            out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(tones_[i], 0.0f, 4.0f) * 63.75f));
    }

private:
    // Gives the centre of a texel. Row 0 is the top of the cell, hence the flipped y. The
    // arguments are floats because Fill also samples block centres, which fall between texels.
    vec2 At(float x, float y) const { return {-1 + (x + 0.5f) * texel_, 1 - (y + 0.5f) * texel_}; }

    int size_;
    float texel_;
    std::vector<float> tones_;
};

// A light arc near the upper left of a round part: the glint of a lit surface.
IconForm GlintForm(const glm::vec3& circle) {
    IconForm arc;
    arc.numbers = {circle.x, circle.y, circle.z};
    arc.ring = kGlintHalfWidth;
    arc.within = glm::vec4(circle.x, circle.y, kGlintFrom, kGlintTo);
    return arc;
}

}  // namespace

void DrawIcon(Icon icon, int size, std::vector<std::uint8_t>& out) {
    IconPainter paint(size);
    for (const IconLayer& layer : IconLooks().Layers(icon)) {
        switch (layer.kind) {
            case IconLayer::Kind::Sticker:
                paint.Sticker([&](vec2 p) { return layer.form.Distance(p); }, layer.tone);
                break;
            case IconLayer::Kind::Fill:
                paint.Fill([&](vec2 p) { return layer.form.Distance(p); }, layer.tone);
                break;
            case IconLayer::Kind::Glint: {
                const IconForm arc = GlintForm(layer.glint);
                paint.Fill([&](vec2 p) { return arc.Distance(p); }, kLight);
                break;
            }
        }
    }
    paint.Write(out);
}

std::string_view IconName(Icon icon) {
    const auto i = static_cast<size_t>(icon);
    return i < std::size(kNames) ? kNames[i] : std::string_view();
}

std::optional<Icon> IconNamed(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == name) return static_cast<Icon>(i);
    }
    return IconLooks().Further(name);
}

void BakeIcons(GlyphAtlas& atlas) {
    static_assert(static_cast<int>(Icon::Count) <= GlyphAtlas::kIconCount);
    std::vector<std::uint8_t> cell;
    for (int i = 0; i < IconLooks().CellCount(); ++i) {
        DrawIcon(static_cast<Icon>(i), atlas.IconCellSize(), cell);
        atlas.WriteIcon(i, cell.data());
    }
}
}  // namespace app

/*
 * Turns font files and UTF-8 strings into baked glyph images and pen positions. Layout and baking
 * are separate paths: LayOutText decodes the text, replaces characters the font lacks, splits
 * lines and places pens from font metrics alone, while Font::Bake rasterises a character on its
 * first request and keeps its atlas position. Both scale the font's own units through Scale, so a
 * baked glyph can serve text of another size. Glyphs of every font compete for the atlas's upper
 * half, and writes to the atlas only widen a range of changed rows until MarkUploaded clears it.
 */
#include "app/frontend/font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/log/log.h"

namespace app {

// The lead byte gives the sequence length and the first bits, and each continuation byte adds six
// more. E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    constexpr char32_t kReplacement = 0xFFFD;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        if (lead < 0x80)
            length = 1, cp = lead;
        else if ((lead & 0xE0) == 0xC0)
            length = 2, cp = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, cp = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, cp = lead & 0x07;
        // Length is still 0 for a stray continuation byte or a lead of F8 and above. The size test
        // keeps a sequence cut off by the end of the text from being read past it.
        bool ok = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Only one byte is skipped, so a valid character right after a broken sequence
            // survives: E2 82 41 reads as two replacements and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
}

// --- atlas --------------------------------------------------------------------------------

GlyphAtlas::GlyphAtlas(int size)
    : size_(size), pixels_(static_cast<size_t>(size) * static_cast<size_t>(size), 0) {}

// Fills the current shelf from left to right and opens a new one below its tallest block when the
// width runs out. Blocks are never given back.
std::optional<glm::ivec2> GlyphAtlas::Reserve(int width, int height) {
    constexpr int kGap = 1;
    // A block too large for even an empty glyph half is turned away here, before it could close
    // the current shelf.
    if (width + 2 * kGap > size_ || height + 2 * kGap > size_ / 2) return std::nullopt;
    if (shelfX_ + width + 2 * kGap > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // The move to a new shelf stands even when this fails, so a lower block may still fit later.
    if (shelfY_ + height + 2 * kGap > size_ / 2) return std::nullopt;
    const glm::ivec2 at(shelfX_ + kGap, shelfY_ + kGap);
    shelfX_ += width + 2 * kGap;
    shelfHeight_ = std::max(shelfHeight_, height + 2 * kGap);
    return at;
}

// The source rows are tightly packed, `width` bytes each. Nothing is clipped, so the block must
// lie inside the image, as positions from Reserve do.
void GlyphAtlas::Write(glm::ivec2 at, int width, int height, const std::uint8_t* pixels) {
    for (int row = 0; row < height; ++row) {
        std::memcpy(&pixels_[static_cast<size_t>(at.y + row) * static_cast<size_t>(size_) +
                             static_cast<size_t>(at.x)],
                    pixels + static_cast<size_t>(row) * static_cast<size_t>(width),
                    static_cast<size_t>(width));
    }
    // An empty range has to be replaced rather than merged, since its 0 would pull the beginning
    // up to row 0. Merged ranges also cover unchanged rows between two writes.
    if (!Dirty()) {
        dirtyBegin_ = at.y;
        dirtyEnd_ = at.y + height;
    } else {
        dirtyBegin_ = std::min(dirtyBegin_, at.y);
        dirtyEnd_ = std::max(dirtyEnd_, at.y + height);
    }
}

// With a 1024 atlas a cell is 128 pixels, so icon 10 (column 2, row 1) goes to x 256, y 640.
void GlyphAtlas::WriteIcon(int index, const std::uint8_t* pixels) {
    const int cell = IconCellSize();
    Write({(index % kIconColumns) * cell, size_ / 2 + (index / kIconColumns) * cell}, cell, cell, pixels);
}

// --- font ---------------------------------------------------------------------------------

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay
    // unchanged for as long as `info` is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open the font " + path;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (impl->data.empty() || offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        error = "cannot read the font " + path + ": not a TrueType file";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    stbtt_GetFontVMetrics(&impl->info, &font->ascent_, &font->descent_, &font->lineGap_);
    font->impl_ = std::move(impl);
    return font;
}

// Scale makes ascent plus descent equal `pixelHeight`, so baselines are further apart than that by
// the font's line gap.
float Font::LineAdvance(float pixelHeight) const {
    return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(pixelHeight);
}

// Glyph index 0 means the font has no such character. The space is kept regardless, because line
// breaking looks for it.
char32_t Font::Resolve(char32_t cp) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0 || cp == ' ' ? cp : U'?';
}

float Font::Advance(char32_t cp, char32_t next, float pixelHeight) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &advance, &bearing);
    if (next)
        advance += stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(cp), static_cast<int>(next));
    return static_cast<float>(advance) * Scale(pixelHeight);
}

// The returned pointer stays valid as more glyphs are added, since unordered_map does not move its
// elements. A failure for lack of room is not remembered, so the next call tries again.
const Glyph* Font::Bake(char32_t cp, GlyphAtlas& atlas) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&impl_->info, Scale(kBakeHeight), static_cast<int>(cp), kPadding,
                              static_cast<unsigned char>(kOnEdge), kPerPixel, &width, &height, &xoff, &yoff);
    Glyph glyph;
    // stb returns null for a glyph without an outline. It is still cached, with `visible` false,
    // so it takes no atlas space.
    if (sdf) {
        const std::optional<glm::ivec2> at = atlas.Reserve(width, height);
        if (!at) {
            stbtt_FreeSDF(sdf, nullptr);
            if (!warnedFull_) {
                warnedFull_ = true;
                engine::LogWarning("the glyph atlas is full: some characters are not drawn");
            }
            return nullptr;
        }
        atlas.Write(*at, width, height, sdf);
        stbtt_FreeSDF(sdf, nullptr);
        const auto size = static_cast<float>(atlas.Size());
        glyph.uvMin = glm::vec2(*at) / size;
        glyph.uvMax = glm::vec2(at->x + width, at->y + height) / size;
        // stb gives the top-left corner with y down; the pen's frame has y up.
        glyph.offset = {static_cast<float>(xoff), -static_cast<float>(yoff + height)};
        glyph.size = {static_cast<float>(width), static_cast<float>(height)};
        glyph.visible = true;
    }
    return &glyphs_.emplace(cp, glyph).first->second;
}

// --- layout -------------------------------------------------------------------------------

namespace {

struct Line {
    size_t begin, end;  // code points [begin, end)
    float width;
};

// The last character gets no kerning, as nothing follows it on the line. LayOutText advances its
// pen by the same rule, so alignment matches what is placed.
float Width(const Font& font, const std::vector<char32_t>& cps, size_t begin, size_t end, float px) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += font.Advance(cps[i], i + 1 < end ? cps[i + 1] : 0, px);
    return w;
}

// Splits [begin, end) (no '\n' inside) into lines, with `wrap` breaking at the last space
// before a word that passes `maxWidth`; a single word wider than that keeps a line of its own.
void WrapParagraph(const Font& font, const std::vector<char32_t>& cps, size_t begin, size_t end, float px,
                   float maxWidth, bool wrap, std::vector<Line>& lines) {
    size_t lineBegin = begin;
    while (true) {
        size_t lineEnd = end;
        if (wrap) {
            float width = 0;       // of [lineBegin, i)
            // The value `end` stands for no break found yet.
            size_t breakAt = end;  // the last space before which the line fits
            for (size_t i = lineBegin; i < end; ++i) {
                if (cps[i] == U' ' && i > lineBegin) {
                    if (width > maxWidth) {
                        // Without an earlier space the line is one overlong word, which ends at
                        // the space after it.
                        lineEnd = breakAt != end ? breakAt : i;
                        break;
                    }
                    breakAt = i;
                }
                width += font.Advance(cps[i], i + 1 < end ? cps[i + 1] : 0, px);
            }
            // The last word has no space after it to trigger the check above. At 10 pixels a
            // character and a limit of 50, "aa bb cc" reaches the end at 80 and goes back to the
            // space after "bb".
            if (lineEnd == end && width > maxWidth && breakAt != end) lineEnd = breakAt;
        }
        size_t trimmed = lineEnd;
        while (trimmed > lineBegin && cps[trimmed - 1] == U' ') --trimmed;
        // Measured again because the running width may include trimmed spaces or the word that
        // moved to the next line.
        lines.push_back({lineBegin, trimmed, Width(font, cps, lineBegin, trimmed, px)});
        if (lineEnd >= end) return;
        lineBegin = lineEnd;
        while (lineBegin < end && cps[lineBegin] == U' ') ++lineBegin;
        if (lineBegin >= end) return;
    }
}

}  // namespace

void LayOutText(const Font& font, std::string_view text, float pixelHeight, const engine::PixelRect& box,
                engine::TextAlignment alignment, bool wrap, std::vector<PlacedGlyph>& out) {
    // Kept between calls to reuse their memory, one set per thread.
    thread_local std::vector<char32_t> cps;
    thread_local std::vector<Line> lines;
    out.clear();
    lines.clear();
    DecodeUtf8(text, cps);
    // Newlines bypass Resolve, which could turn them into '?' and lose the line break.
    for (char32_t& cp : cps) cp = cp == U'\n' ? cp : font.Resolve(cp);

    size_t begin = 0;
    // Runs one step past the end to flush the last paragraph. Empty paragraphs still yield a line,
    // so "a\n\nb" takes three.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            WrapParagraph(font, cps, begin, i, pixelHeight, box.width, wrap, lines);
            begin = i + 1;
        }
    }
    if (lines.empty()) return;

    // The divisions below rely on the enum running row by row, three to a row: value 5 gives
    // column 2, row 1.
    static_assert(static_cast<int>(engine::TextAlignment::MiddleLeft) == 3 &&
                  static_cast<int>(engine::TextAlignment::LowerRight) == 8);
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const float ascent = font.Ascent(pixelHeight);
    const float lineAdvance = font.LineAdvance(pixelHeight);
    const float blockHeight =
        static_cast<float>(lines.size() - 1) * lineAdvance + ascent + font.Descent(pixelHeight);
    float top = box.y + box.height;
    // In a box 100 high at y 0, a block of 40 gets its top at 70, leaving 30 on either side. A
    // block taller than the box sticks out equally at both ends.
    if (row == 1) top = box.y + (box.height + blockHeight) / 2;
    if (row == 2) top = box.y + blockHeight;

    float baseline = top - ascent;
    for (const Line& line : lines) {
        float x = box.x;
        if (column == 1) x = box.x + (box.width - line.width) / 2;
        if (column == 2) x = box.x + box.width - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            out.push_back({cps[i], {x, baseline}});
            x += font.Advance(cps[i], i + 1 < line.end ? cps[i + 1] : 0, pixelHeight);
        }
        baseline -= lineAdvance;
    }
}

}  // namespace app

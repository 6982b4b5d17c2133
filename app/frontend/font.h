#pragma once
// Fonts: TrueType files read with stb_truetype, glyphs baked on first use as signed distance
// fields into one atlas shared by every font, and text laid out in pixels.
//
// A distance field scales well, so one bake (kBakeHeight pixels per line) serves every text
// size, and an outline is the same glyph drawn with a lower edge threshold. The atlas is a
// single-channel image the renderer uploads when it changed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/screen/screen.h"
#include "engine/ui/elements.h"

namespace app {

/// Decodes UTF-8 into code points; a malformed sequence reads as U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

/// One single-channel image: glyphs packed in rows (shelves) in its upper half, and a fixed
/// grid of icon cells in its lower half.
///
/// The icon grid has kIconColumns square cells per row and kIconRows rows, starting at image row
/// Size() / 2 (atlas coordinate v = 0.5); icon i sits in column i % kIconColumns, row
/// i / kIconColumns. The quad shader finds an icon from its number alone, so these numbers are
/// also written in quad_shader.h.
class GlyphAtlas {
public:
    static constexpr int kIconColumns = 8;
    static constexpr int kIconRows = 4;
    static constexpr int kIconCount = kIconColumns * kIconRows;

    explicit GlyphAtlas(int size = 1024);

    /// Width and height in pixels.
    int Size() const { return size_; }
    /// Row-major, Size() × Size(), row 0 at atlas coordinate v = 0.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    /// Reserves a width × height block (one pixel of gap around it) in the glyph half; none when
    /// that is full.
    std::optional<glm::ivec2> Reserve(int width, int height);
    /// Copies a width × height single-channel image to `at`.
    void Write(glm::ivec2 at, int width, int height, const std::uint8_t* pixels);

    /// Side of an icon cell in pixels.
    int IconCellSize() const { return size_ / kIconColumns; }
    /// Copies IconCellSize()² values (row 0 at the top of the picture) into icon cell `index`
    /// (0 ≤ index < kIconCount).
    void WriteIcon(int index, const std::uint8_t* pixels);

    /// Rows [DirtyBegin, DirtyEnd) changed since MarkUploaded.
    bool Dirty() const { return dirtyEnd_ > dirtyBegin_; }
    int DirtyBegin() const { return dirtyBegin_; }
    int DirtyEnd() const { return dirtyEnd_; }
    void MarkUploaded() { dirtyBegin_ = dirtyEnd_ = 0; }

private:
    int size_;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
};

/// A glyph in the atlas, in baked pixels relative to the pen on the baseline (y up).
struct Glyph {
    glm::vec2 uvMin{0}, uvMax{0};  ///< atlas coordinates of its top-left and bottom-right corners
    glm::vec2 offset{0};           ///< bottom-left corner of the quad from the pen
    glm::vec2 size{0};
    bool visible = false;  ///< false for blank glyphs such as the space
};

/// A glyph placed by LayOutText: the pen position on the baseline, in pixels.
struct PlacedGlyph {
    char32_t codepoint;
    glm::vec2 pen;
};

class Font {
public:
    /// Line height (pixels) the glyphs are baked at, and the distance-field margin around them.
    static constexpr float kBakeHeight = 48;
    static constexpr int kPadding = 6;
    /// Distance-field value on the outline of a glyph, and its change per baked pixel.
    static constexpr float kOnEdge = 180;
    static constexpr float kPerPixel = kOnEdge / kPadding;

    /// Reads a TrueType file; nullptr with `error` set when it cannot be read or parsed.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Distance above and below the baseline, and from one baseline to the next, at a line
    /// height of `pixelHeight`.
    float Ascent(float pixelHeight) const { return static_cast<float>(ascent_) * Scale(pixelHeight); }
    float Descent(float pixelHeight) const { return static_cast<float>(-descent_) * Scale(pixelHeight); }
    float LineAdvance(float pixelHeight) const;
    /// Horizontal advance after `cp` when `next` follows (kerning included), in pixels.
    float Advance(char32_t cp, char32_t next, float pixelHeight) const;

    /// `cp`, or '?' when the font has no glyph for it.
    char32_t Resolve(char32_t cp) const;

    /// The glyph of `cp` (resolved), baked into `atlas` on first use; nullptr when the atlas is
    /// full (logged once).
    const Glyph* Bake(char32_t cp, GlyphAtlas& atlas);
    /// `cp` has been baked (Bake then costs nothing).
    bool Baked(char32_t cp) const { return glyphs_.count(cp) > 0; }

private:
    Font() = default;
    float Scale(float pixelHeight) const { return pixelHeight / static_cast<float>(ascent_ - descent_); }

    struct Impl;
    std::unique_ptr<Impl> impl_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    bool warnedFull_ = false;
};

/// Lays out `text` inside `box` (pixels, origin bottom-left) at a line height of `pixelHeight`:
/// lines break at '\n' and, when `wrap` is set, at spaces before a word that would pass the
/// box's width; each line is placed by `alignment`. Spaces at the ends of wrapped lines are
/// dropped. Replaces `out` with the visible-or-blank glyphs in reading order.
void LayOutText(const Font& font, std::string_view text, float pixelHeight, const engine::PixelRect& box,
                engine::TextAlignment alignment, bool wrap, std::vector<PlacedGlyph>& out);

}  // namespace app

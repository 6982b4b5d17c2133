// Text: UTF-8 decoding, line layout and breaking, missing characters, the glyph atlas.

#include "app/frontend/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

// These tests follow text from bytes to pixels: DecodeUtf8 turns a string into code points,
// LayOutText places them as glyphs in a pixel box, and Bake puts a glyph into the atlas. The
// layout and atlas tests use a font that the fixture loads before each test. Heights grow upwards,
// so a lower line has the smaller baseline. Output vectors are reused between calls, so each call
// must replace what the last one left.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    const std::pair<std::string, std::vector<char32_t>> cases[] = {
        {"Hi", {U'H', U'i'}},
        {"\xC3\xA9", {0xE9}},                   // é
        {"\xE2\x80\xA6", {0x2026}},             // …
        {"\xF0\x9F\x99\x82", {0x1F642}},        // four bytes
        {"\xFF", {0xFFFD}},                     // not a lead byte
        {"a\xE2\x82", {U'a', 0xFFFD, 0xFFFD}},  // cut short
        {"\xC3(", {0xFFFD, U'('}},              // bad continuation
    };
    std::vector<char32_t> out;
    for (const auto& [text, expected] : cases) {
        // A bad sequence costs one byte at a time: both leftover bytes of "\xE2\x82" become
        // U+FFFD, and the bracket after "\xC3" still decodes as itself.
        DecodeUtf8(text, out);
        EXPECT_EQ(out, expected) << text;
    }
}

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // One literal: a string built by + here trips a false array-bounds warning of GCC 12 at -O1.
        font_ = Font::Load(VELKARO_FONT_DIR "/DejaVuSans.ttf", error);
        if (!font_) GTEST_SKIP() << error;
    }
    // Left and right edge of the glyphs on one line.
    std::pair<float, float> Extent(const std::vector<PlacedGlyph>& glyphs, float px) const {
        return {glyphs.front().pen.x, glyphs.back().pen.x + font_->Advance(glyphs.back().codepoint, 0, px)};
    }
    std::unique_ptr<Font> font_;
};

TEST_F(TextLayout, PlacesTheLineByAlignment) {
    using A = engine::TextAlignment;
    const engine::PixelRect box{100, 200, 300, 100};
    const float px = 20;
    const float ascent = font_->Ascent(px), descent = font_->Descent(px);
    struct Case {
        A alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {{A::UpperLeft, 0, 0},  {A::UpperCenter, 1, 0},  {A::UpperRight, 2, 0},
                          {A::MiddleLeft, 0, 1}, {A::MiddleCenter, 1, 1}, {A::MiddleRight, 2, 1},
                          {A::LowerLeft, 0, 2},  {A::LowerCenter, 1, 2},  {A::LowerRight, 2, 2}};
    std::vector<PlacedGlyph> glyphs;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        LayOutText(*font_, "Hi there", px, box, c.alignment, true, glyphs);
        // The space counts as a glyph too: two letters, a space and five letters.
        ASSERT_EQ(glyphs.size(), 8u);
        const auto [left, right] = Extent(glyphs, px);
        const float baseline = glyphs.front().pen.y;
        // Each entry is the distance from where one column should put the text, so only the entry
        // for this case has to be zero.
        const float x[] = {left - box.x, (left + right) / 2 - (box.x + box.width / 2),
                           right - (box.x + box.width)};
        EXPECT_NEAR(x[c.column], 0, 0.01f);
        // Descent is a positive distance below the baseline. 250 is the middle of the box, 200 +
        // 100 / 2.
        const float y[] = {baseline + ascent - (box.y + box.height),
                           (baseline + ascent + baseline - descent) / 2 - 250, baseline - descent - box.y};
        EXPECT_NEAR(y[c.row], 0, 0.01f);
    }
}

TEST_F(TextLayout, BreaksLinesAtNewlinesAndAtSpacesThatPassTheWidth) {
    const float px = 20;
    std::vector<PlacedGlyph> glyphs;
    LayOutText(*font_, "one two", px, {0, 0, 1000, 100}, engine::TextAlignment::UpperLeft, true, glyphs);
    // The box starts at x = 0, so the right edge measured on the wide layout is also the text's
    // width; one pixel is added as slack.
    const engine::PixelRect narrow{0, 0, Extent(glyphs, px).second + 1, 100};  // fits "one two" only
    const auto lines = [&] {
        std::vector<float> baselines;
        for (const PlacedGlyph& g : glyphs) {
            // A new line is counted when the baseline changes, which relies on glyphs of one line
            // sharing exactly the same y.
            if (baselines.empty() || baselines.back() != g.pen.y) baselines.push_back(g.pen.y);
        }
        return baselines.size();
    };

    LayOutText(*font_, "one two three", px, narrow, engine::TextAlignment::UpperLeft, true, glyphs);
    EXPECT_EQ(lines(), 2u);
    // The second line starts at the box's left edge with "three": the space that broke it is gone.
    auto second =
        std::find_if(glyphs.begin(), glyphs.end(), [&](const auto& g) { return g.pen.y != glyphs[0].pen.y; });
    ASSERT_NE(second, glyphs.end());
    EXPECT_EQ(second->codepoint, U't');
    EXPECT_NEAR(second->pen.x, 0, 1e-4f);
    EXPECT_NEAR(glyphs[0].pen.y - second->pen.y, font_->LineAdvance(px), 1e-3f);

    // With wrapping off, the same narrow box no longer breaks the text.
    LayOutText(*font_, "one two three", px, narrow, engine::TextAlignment::UpperLeft, false, glyphs);
    EXPECT_EQ(lines(), 1u);
    LayOutText(*font_, "a\nb", px, {0, 0, 500, 100}, engine::TextAlignment::UpperLeft, true, glyphs);
    EXPECT_EQ(lines(), 2u);
    // One word wider than the box keeps a line of its own.
    LayOutText(*font_, "unbreakable", px, {0, 0, 10, 100}, engine::TextAlignment::UpperLeft, true, glyphs);
    EXPECT_EQ(lines(), 1u);
    EXPECT_EQ(glyphs.size(), 11u);
}

TEST_F(TextLayout, DrawsMissingCharactersAsQuestionMarks) {
    std::vector<PlacedGlyph> glyphs;
    LayOutText(*font_, "a\xE4\xB8\xAD", 20, {0, 0, 200, 50}, engine::TextAlignment::MiddleCenter, true,
               glyphs);
    // The three bytes after the "a" are one character, so they give one question mark, not three.
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1].codepoint, U'?');
}

TEST_F(TextLayout, BakesEachGlyphOnceIntoTheAtlas) {
    GlyphAtlas atlas(256);
    const Glyph* a = font_->Bake(U'A', atlas);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->visible);
    EXPECT_TRUE(atlas.Dirty());
    atlas.MarkUploaded();
    // The same pointer and a still clean atlas show that the second call drew nothing new.
    EXPECT_EQ(font_->Bake(U'A', atlas), a);
    EXPECT_FALSE(atlas.Dirty());
    // A space has a glyph with nothing to draw; null is kept for a glyph that could not be baked.
    const Glyph* space = font_->Bake(U' ', atlas);
    ASSERT_NE(space, nullptr);
    EXPECT_FALSE(space->visible);

    // A full atlas gives no glyph rather than overwriting others.
    int baked = 0;
    for (char32_t c = U'B'; c <= U'z'; ++c) baked += font_->Bake(c, atlas) != nullptr;
    EXPECT_GT(baked, 0);
    // The range holds 57 characters, so at least one must have been refused for the 256 atlas to
    // count as full.
    EXPECT_LT(baked, U'z' - U'B' + 1);
}

}  // namespace
}  // namespace app

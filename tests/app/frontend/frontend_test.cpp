// The front end's CPU side: meshes, figures, sprite looks, text layout, frame statistics.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/frontend/figure.h"
#include "app/frontend/font.h"
#include "app/frontend/frame_stats.h"
#include "app/frontend/meshes.h"
#include "app/frontend/sprite_looks.h"

namespace app {
namespace {

using engine::PrimitiveMesh;

TEST(PrimitiveMeshes, HaveTheDocumentedExtentsAndFaceOutwards) {
    struct Case {
        PrimitiveMesh mesh;
        glm::vec3 min, max;
        glm::vec3 facing;  // the side every face looks to; zero: away from the centre
    };
    const Case cases[] = {
        {PrimitiveMesh::Cube, glm::vec3(-0.5f), glm::vec3(0.5f), glm::vec3(0)},
        {PrimitiveMesh::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), glm::vec3(0)},
        {PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, glm::vec3(0)},
        {PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, glm::vec3(0)},
        {PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}, {0, 1, 0}},
        {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1}},
    };
    const PrimitiveMeshes meshes = BuildPrimitiveMeshes();
    for (int detail = 0; detail < kDetailLevels; ++detail) {
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.mesh) * 10 + detail);
            const MeshRange range = meshes.ranges[static_cast<size_t>(c.mesh)][static_cast<size_t>(detail)];
            ASSERT_GT(range.indexCount, 0);
            ASSERT_EQ(range.indexCount % 3, 0);
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (int i = range.firstIndex; i < range.firstIndex + range.indexCount; i += 3) {
                const glm::vec3 a = meshes.vertices[meshes.indices[static_cast<size_t>(i)]].position;
                const glm::vec3 b = meshes.vertices[meshes.indices[static_cast<size_t>(i) + 1]].position;
                const glm::vec3 p = meshes.vertices[meshes.indices[static_cast<size_t>(i) + 2]].position;
                lo = glm::min(lo, glm::min(a, glm::min(b, p)));
                hi = glm::max(hi, glm::max(a, glm::max(b, p)));
                const glm::vec3 face = glm::cross(b - a, p - a);
                const glm::vec3 out = c.facing == glm::vec3(0) ? (a + b + p) / 3.0f : c.facing;
                ASSERT_GT(glm::dot(face, out), 0)
                    << "triangle " << (i - range.firstIndex) / 3 << " faces inwards";
            }
            // Round sides are polygons: they fall short of the round extent by up to r (1 − cos(π / n)).
            const float n = static_cast<float>(kDetailSegments[static_cast<size_t>(detail)]);
            const float slack = 0.5f * (1 - std::cos(3.14159265f / n)) + 1e-4f;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(lo[axis], c.min[axis], slack) << axis;
                EXPECT_NEAR(hi[axis], c.max[axis], slack) << axis;
            }
        }
    }
    // Every vertex fits the 16-bit indices.
    EXPECT_LE(meshes.vertices.size(), 65536u);
}

TEST(PrimitiveMeshes, DetailGrowsWithTheSizeOnTheScreen) {
    EXPECT_EQ(DetailForRadius(0), 0);
    EXPECT_EQ(DetailForRadius(1e6f), kDetailLevels - 1);
    int previous = 0;
    for (float r = 1; r < 1000; r *= 1.5f) {
        const int detail = DetailForRadius(r);
        EXPECT_GE(detail, previous) << r;
        previous = detail;
    }
    EXPECT_EQ(previous, kDetailLevels - 1);
}

// Centre of the piece drawn with `mesh` (the first one found).
glm::vec3 PieceCentre(const std::vector<engine::MeshInstance>& pieces, PrimitiveMesh mesh) {
    auto it = std::find_if(pieces.begin(), pieces.end(), [&](const auto& p) { return p.mesh == mesh; });
    return it == pieces.end() ? glm::vec3(NAN) : glm::vec3(it->world[3]);
}

TEST(Figure, StandsOnTheObjectAndFollowsThePose) {
    std::vector<engine::MeshInstance> rest, moved, raised;
    const engine::Pose pose;
    AppendFigure(glm::mat4(1), pose, {}, rest);
    ASSERT_EQ(static_cast<int>(rest.size()), FigurePieceCount());

    // The head (the only sphere) sits on top, the feet on the ground.
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& p : rest) {
        lowest = std::min(lowest, p.world[3].y);
        highest = std::max(highest, p.world[3].y);
    }
    EXPECT_NEAR(PieceCentre(rest, PrimitiveMesh::Sphere).y, highest, 1e-5f);
    EXPECT_NEAR(PieceCentre(rest, PrimitiveMesh::Sphere).y, 1.69f, 0.02f);
    EXPECT_LT(lowest, 0.1f);

    AppendFigure(glm::translate(glm::mat4(1), {5, 0, 2}), pose, {}, moved);
    for (size_t i = 0; i < rest.size(); ++i) {
        EXPECT_NEAR(
            glm::distance(glm::vec3(moved[i].world[3]), glm::vec3(rest[i].world[3]) + glm::vec3(5, 0, 2)), 0,
            1e-5f);
    }

    // Raising the right arm sideways lifts its pieces above the shoulder.
    engine::Pose armUp;
    armUp[engine::Joint::UpperArmR] = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1));
    AppendFigure(glm::mat4(1), armUp, {}, raised);
    int lifted = 0;
    for (size_t i = 0; i < rest.size(); ++i) lifted += raised[i].world[3].y > rest[i].world[3].y + 0.2f;
    EXPECT_EQ(lifted, 3);  // upper arm, forearm, hand
}

TEST(Figure, ColoursPartsByMaterialSlot) {
    const engine::Rgba red{1, 0, 0, 1}, skin{1, 0.8f, 0.6f, 1};
    std::vector<engine::MeshInstance> pieces;
    AppendFigure(glm::mat4(1), engine::Pose(), {{"torso", red}, {"skin", skin}}, pieces);
    for (const auto& p : pieces) {
        // Slot 1 is the head and hands; arms, legs and feet have no slot here and take slot 0.
        const bool skinPart = p.mesh == PrimitiveMesh::Sphere || p.color == skin;
        EXPECT_TRUE(p.color == red || skinPart);
    }
    auto head = std::find_if(pieces.begin(), pieces.end(),
                             [](const auto& p) { return p.mesh == PrimitiveMesh::Sphere; });
    EXPECT_EQ(head->color, skin);
    EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [&](const auto& p) { return p.color == skin; }), 4);

    pieces.clear();
    AppendFigure(glm::mat4(1), engine::Pose(), {}, pieces);
    EXPECT_EQ(pieces.front().color, engine::Rgba(0.6f, 0.6f, 0.6f, 1));
}

TEST(SpriteLook, ComesFromWordsInTheName) {
    const std::pair<const char*, SpriteLook> cases[] = {
        {"", {}},
        {"background", {}},
        {"Arrow", {IconShape(Icon::Arrow), 0}},
        {"RightArrow", {IconShape(Icon::Arrow), 1}},
        {"arrow_down_red", {IconShape(Icon::Arrow), 2}},
        {"ArrowLeft", {IconShape(Icon::Arrow), 3}},
        {"TutorialFinger", {IconShape(Icon::Finger)}},
        {"coin_icon", {IconShape(Icon::Coin)}},
        {"sign_back_circle", {Shape::Circle}},
        {"BuyButton", {Shape::RoundedRect, 0, Style::Button}},
        {"card_frame", {Shape::RoundedRect, 0, Style::Panel}},
        // Every word of a row must be there, and the first row that matches wins.
        {"emoji_circle_dead", {IconShape(Icon::FaceDead)}},
        {"emoji_circle_calm", {IconShape(Icon::FaceWorried)}},
        {"setting_day_circle", {IconShape(Icon::Sun)}},
        {"music_on_circle", {IconShape(Icon::Music)}},
    };
    for (const auto& [name, look] : cases) EXPECT_EQ(LookForSprite(name), look) << name;

    // Rows that also give the interface a colour or a label.
    EXPECT_EQ(LookForSprite("enemy_day_circle").shape, IconShape(Icon::Enemy)) << "not the day's sun";
    EXPECT_TRUE(LookForSprite("enemy_night").color);
    const SpriteLook off = LookForSprite("music_off");
    EXPECT_EQ(off.shape, IconShape(Icon::MusicOff));
    EXPECT_TRUE(off.color) << "grey when off";
    EXPECT_EQ(LookForSprite("soon_badge_rounded").label, "SOON");
}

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

TEST(SpriteLook, QuarterTurnsPointTheShapeClockwise) {
    // Local +y is where an arrow points; corners are bottom-left, bottom-right, top-left, top-right.
    const std::array<glm::vec2, 4> up = RotatedQuad(0), right = RotatedQuad(1), down = RotatedQuad(2);
    EXPECT_EQ(up[2].y, 1);
    EXPECT_EQ(up[3].y, 1);
    EXPECT_EQ(right[1].y, 1);  // the right side reads the shape's top
    EXPECT_EQ(right[3].y, 1);
    EXPECT_EQ(down[0].y, 1);
    EXPECT_EQ(down[1].y, 1);
    EXPECT_EQ(RotatedQuad(4), up);
}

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
        DecodeUtf8(text, out);
        EXPECT_EQ(out, expected) << text;
    }
}

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font_ = Font::Load(std::string(VELKARO_FONT_DIR) + "/DejaVuSans.ttf", error);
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
        ASSERT_EQ(glyphs.size(), 8u);
        const auto [left, right] = Extent(glyphs, px);
        const float baseline = glyphs.front().pen.y;
        const float x[] = {left - box.x, (left + right) / 2 - (box.x + box.width / 2),
                           right - (box.x + box.width)};
        EXPECT_NEAR(x[c.column], 0, 0.01f);
        const float y[] = {baseline + ascent - (box.y + box.height),
                           (baseline + ascent + baseline - descent) / 2 - 250, baseline - descent - box.y};
        EXPECT_NEAR(y[c.row], 0, 0.01f);
    }
}

TEST_F(TextLayout, BreaksLinesAtNewlinesAndAtSpacesThatPassTheWidth) {
    const float px = 20;
    std::vector<PlacedGlyph> glyphs;
    LayOutText(*font_, "one two", px, {0, 0, 1000, 100}, engine::TextAlignment::UpperLeft, true, glyphs);
    const engine::PixelRect narrow{0, 0, Extent(glyphs, px).second + 1, 100};  // fits "one two" only
    const auto lines = [&] {
        std::vector<float> baselines;
        for (const PlacedGlyph& g : glyphs) {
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
    EXPECT_EQ(font_->Bake(U'A', atlas), a);
    EXPECT_FALSE(atlas.Dirty());
    const Glyph* space = font_->Bake(U' ', atlas);
    ASSERT_NE(space, nullptr);
    EXPECT_FALSE(space->visible);

    // A full atlas gives no glyph rather than overwriting others.
    int baked = 0;
    for (char32_t c = U'B'; c <= U'z'; ++c) baked += font_->Bake(c, atlas) != nullptr;
    EXPECT_GT(baked, 0);
    EXPECT_LT(baked, U'z' - U'B' + 1);
}

TEST(FrameTimer, ReportsMeanAndNearestRankPercentile) {
    EXPECT_EQ(FrameTimer().Stats().frames, 0);
    FrameTimer oneSlow, twoSlow;
    for (int i = 0; i < 99; ++i) oneSlow.Add({0.001});
    oneSlow.Add({0.050});
    for (int i = 0; i < 98; ++i) twoSlow.Add({0.001});
    twoSlow.Add({0.050});
    twoSlow.Add({0.050});
    // 99 of 100 frames took 1 ms: one slow frame is beyond the 99th percentile, two are not.
    EXPECT_DOUBLE_EQ(oneSlow.Stats().p99Seconds, 0.001);
    EXPECT_DOUBLE_EQ(twoSlow.Stats().p99Seconds, 0.050);
    EXPECT_NEAR(oneSlow.Stats().meanSeconds, (99 * 0.001 + 0.050) / 100, 1e-12);
    EXPECT_EQ(oneSlow.Stats().Line(), "frames 100, mean 1.49 ms, p99 1.00 ms");
    oneSlow.FirstShown(0.184);
    EXPECT_EQ(oneSlow.Stats().Line(),
              "frames 100, mean 1.49 ms, p99 1.00 ms, first frame 0.18 s after start");
}

TEST(FrameTimer, TellsWhereTheSlowestFramesWent) {
    // 300 frames: the slowest 1 % are three, frames 120, 7 and 250 (slowest first); frame 40 is
    // the fourth slowest and stays out.
    FrameTimer timer;
    for (int i = 0; i < 300; ++i) {
        FrameSample s{0.010, {0.001, 0.002, 0.003, 0.004}, 0};
        if (i == 7) s = {0.030, {0.001, 0.002, 0.003, 0.024}, kSlowMotion};
        if (i == 40) s = {0.020, {0.001, 0.002, 0.003, 0.014}, kGlyphsUploaded};
        if (i == 120) s = {0.040, {0.001, 0.002, 0.033, 0.004}, kBackdropRedrawn | kSlowMotion};
        if (i == 250) s = {0.025, {0.001, 0.002, 0.003, 0.019}, 0};
        timer.Add(s);
    }
    const FrameStats stats = timer.Stats();
    EXPECT_EQ(stats.slowest.frames, 3);
    EXPECT_NEAR(stats.slowest.meanSeconds, 0.095 / 3, 1e-12);
    EXPECT_NEAR(stats.slowest.meanParts[static_cast<size_t>(FramePart::Draw)], 0.039 / 3, 1e-12);
    EXPECT_NEAR(stats.slowest.meanParts[static_cast<size_t>(FramePart::Present)], 0.047 / 3, 1e-12);
    EXPECT_EQ(stats.slowest.withEvent, (std::array<long long, kFrameEvents>{1, 0, 2, 0}));
    EXPECT_EQ(stats.slowest.worst,
              (std::vector<std::pair<long long, double>>{{120, 0.040}, {7, 0.030}, {250, 0.025}}));
    EXPECT_EQ(
        stats.SlowestLine(),
        "slowest 1 %: 3 frames, mean 31.67 ms: game 1.00, build 2.00, draw 13.00, present 15.67; "
        "backdrop 1, glyphs 0, slow motion 2, screenshot 0; frames 120 (40.00), 7 (30.00), 250 (25.00)");

    FrameTimer few;
    few.Add({0.005});
    EXPECT_EQ(few.Stats().slowest.frames, 1) << "a short run still names its slowest frame";
    EXPECT_EQ(FrameTimer().Stats().slowest.frames, 0);
}

TEST(FrameTimer, ThisProcessStartedAMomentAgo) {
    const std::optional<double> since = SecondsSinceProcessStart();
    ASSERT_TRUE(since.has_value());
    EXPECT_GE(*since, 0);
    EXPECT_LT(*since, 120) << "a test process is minutes old at most";
}

}  // namespace
}  // namespace app

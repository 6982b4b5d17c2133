// What the front end gathers from the world each frame: mesh instances, ribbons, particles and
// the interface quads.

#include <gtest/gtest.h>

#include "app/frontend/figure.h"
#include "app/frontend/interface_batch.h"
#include "app/frontend/scene_batch.h"
#include "engine/input/input.h"
#include "engine/object/object.h"
#include "engine/render/render.h"
#include "engine/screen/screen.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60;

// A 600 by 600 screen and a camera left at its default place, the origin, looking along +z. A mesh
// at {0, 0, 5} is thus five units in front of it.
class SceneBatchTest : public ::testing::Test {
protected:
    SceneBatchTest() {
        world_.AddModule<engine::Screen>().SetSize(600, 600);
        registry_ = &world_.AddModule<engine::RenderRegistry>(world_);
        camera_ = &world_.CreateObject("Camera").AddComponent<engine::Camera>();
    }
    // Refills the one batch_ on each call, so a reference from an earlier call shows the newest
    // build.
    const SceneBatch& Build() {
        batch_.Build(*registry_, *camera_, 600, 600);
        return batch_;
    }
    // The alpha picks the pass: 1 lands among the opaque instances, anything lower among the
    // translucent ones.
    engine::MeshRenderer& Mesh(engine::PrimitiveMesh kind, float alpha = 1) {
        auto& mesh = world_.CreateObject("Mesh").AddComponent<engine::MeshRenderer>();
        mesh.SetMesh(kind);
        mesh.SetColor({1, 1, 1, alpha});
        return mesh;
    }

    // Owns the registry and the camera that the two pointers below refer to.
    engine::World world_;
    engine::RenderRegistry* registry_;
    engine::Camera* camera_;
    SceneBatch batch_;
};

TEST_F(SceneBatchTest, GroupsInstancesByPassKindAndDetail) {
    using engine::PrimitiveMesh;
    Mesh(PrimitiveMesh::Sphere).transform().SetPosition({0, 0, 5});
    Mesh(PrimitiveMesh::Cube, 0.5f).transform().SetPosition({0, 0, 5});
    Mesh(PrimitiveMesh::Cube).transform().SetPosition({0, 0, 5});
    auto& mirrored = Mesh(PrimitiveMesh::Cube);  // a figure turned round by a negative scale
    mirrored.transform().SetPosition({0, 0, 5});
    // One negative axis gives the model matrix a negative determinant, which reverses the winding
    // of its triangles. Such instances are therefore kept in passes of their own.
    mirrored.transform().SetLocalScale({-1, 1, 1});
    auto& glowing = Mesh(PrimitiveMesh::Sphere);
    glowing.SetEmissive(true);
    glowing.transform().SetPosition({0, 0, 5});
    world_.CreateObject("Ninja").AddComponent<engine::SkinnedMeshRenderer>().transform().SetPosition(
        {0, 0, 5});
    const SceneBatch& b = Build();

    // The five mesh renderers give one instance each; the skinned figure is split into
    // FigurePieceCount() pieces.
    ASSERT_EQ(b.Instances().size(), static_cast<size_t>(5 + FigurePieceCount()));
    EXPECT_EQ(b.Count(MeshPass::Opaque, PrimitiveMesh::Sphere), 2 + 1);  // two meshes, the figure's head
    EXPECT_EQ(b.Count(MeshPass::Translucent, PrimitiveMesh::Cube), 1);
    EXPECT_EQ(b.Count(MeshPass::OpaqueMirrored, PrimitiveMesh::Cube), 1);
    // Ranges follow each other: by pass, kind and detail.
    int next = 0;
    for (int pass = 0; pass < kMeshPasses; ++pass) {
        for (int k = 0; k < engine::kPrimitiveMeshCount; ++k) {
            for (int d = 0; d < kDetailLevels; ++d) {
                const InstanceRange r =
                    b.Range(static_cast<MeshPass>(pass), static_cast<PrimitiveMesh>(k), d);
                // next is the sum of the counts so far, so a gap, an overlap or another order
                // fails here. An empty range must still start at next.
                EXPECT_EQ(r.first, next);
                for (int i = r.first; i < r.first + r.count; ++i) {
                    const InstanceData& instance = b.Instances()[static_cast<size_t>(i)];
                    // These two checks rest on the order of MeshPass: the opaque passes come
                    // before Translucent, and the mirrored passes have odd numbers.
                    EXPECT_EQ(instance.color.a < 1, pass >= static_cast<int>(MeshPass::Translucent));
                    EXPECT_EQ(glm::determinant(glm::mat3(instance.model)) < 0, pass % 2 == 1);
                }
                next += r.count;
            }
        }
    }
    int emissive = 0;
    // params.x is 1 for an emissive instance. Each comparison adds 0 or 1, so the glowing sphere
    // alone must make up the sum.
    for (const InstanceData& d : b.Instances()) emissive += d.params.x == 1;
    EXPECT_EQ(emissive, 1);
}

TEST_F(SceneBatchTest, FarAndSmallMeshesGetLessDetail) {
    using engine::PrimitiveMesh;
    // Returns the detail level at which a new sphere with this position and scale is batched, or
    // -1 when no level holds exactly one sphere.
    const auto detailAt = [&](glm::vec3 position, float scale) {
        auto& mesh = Mesh(PrimitiveMesh::Sphere);
        mesh.transform().SetPosition(position);
        mesh.transform().SetLocalScale(glm::vec3(scale));
        const SceneBatch& b = Build();
        // The finished batch is not changed by this, but the next build leaves the sphere out.
        // Without it the second call would find two spheres and the test for a count of 1 could
        // fail.
        mesh.object().SetActive(false);
        for (int d = 0; d < kDetailLevels; ++d) {
            if (b.Range(MeshPass::Opaque, PrimitiveMesh::Sphere, d).count == 1) return d;
        }
        return -1;
    };
    // What matters is scale against distance: 1 / 2 = 0.5 for near, but 1 / 200 = 0.005 for far
    // and 0.01 / 2 = 0.005 for tiny. The last two therefore both expect level 0, the coarsest.
    const int near = detailAt({0, 0, 2}, 1), far = detailAt({0, 0, 200}, 1),
              tiny = detailAt({0, 0, 2}, 0.01f);
    EXPECT_EQ(near, kDetailLevels - 1);
    EXPECT_EQ(far, 0);
    EXPECT_EQ(tiny, 0);
    EXPECT_EQ(detailAt({0, 0, -5}, 1), kDetailLevels - 1) << "behind the camera: no size to judge";
    // 1 / 30 is about 0.033, between the two extremes, and must give a level strictly between
    // them.
    EXPECT_LT(detailAt({0, 0, 30}, 1), near);
    EXPECT_GT(detailAt({0, 0, 30}, 1), far);
}

TEST_F(SceneBatchTest, LinesAreRibbonsFacingTheCameraWithBlendedColours) {
    auto& line = world_.CreateObject("Line").AddComponent<engine::LineRenderer>();
    line.SetPositions({{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}});
    line.SetWidth(0.2f, 0.4f);
    line.SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    const QuadBatch& flat = Build().Flat();
    // Three points make two segments with one quad of four vertices each. Vertices 0 and 1 sit at
    // the first point, 2 and 3 at the middle one, 6 and 7 at the last.
    ASSERT_EQ(flat.QuadCount(), 2u);
    const std::vector<QuadVertex>& v = flat.Vertices();
    // The camera looks along +z at a line along x: the width runs along y, half on each side.
    EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), 0.2f, 1e-5f);
    EXPECT_NEAR(v[0].position.y + v[1].position.y, 0, 1e-5f);
    EXPECT_NEAR(std::abs(v[6].position.y - v[7].position.y), 0.4f, 1e-5f);
    EXPECT_EQ(v[0].position.z, 5);
    EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
    // The middle point lies halfway along the line, so its colour is the mean of both ends: red,
    // blue and alpha are each (1 + 0) / 2 = 0.5.
    EXPECT_EQ(v[2].color, glm::vec4(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(v[7].color, glm::vec4(0, 0, 1, 0));

    // Closing the loop adds a segment from the last point back to the first: 2 + 1 = 3 quads.
    line.SetLoop(true);
    EXPECT_EQ(Build().Flat().QuadCount(), 3u);
    // A single point has no segment to draw, even with the loop still on.
    line.SetPositions({{0, 0, 5}});
    EXPECT_EQ(Build().Flat().QuadCount(), 0u);
}

TEST_F(SceneBatchTest, TrailsRunFromTheHeadAndFadeWithAge) {
    auto& o = world_.CreateObject("Blade");
    auto& trail = o.AddComponent<engine::TrailRenderer>();
    trail.SetTime(1);
    // The two colours differ in alpha alone, so a vertex's alpha shows the age of its point.
    trail.SetColors({1, 1, 1, 1}, {1, 1, 1, 0});
    // Leaves points at x = 0, 1 and 2, a quarter of a second apart. At the end their ages are 0.5,
    // 0.25 and 0 seconds, against a trail time of 1.
    for (int i = 0; i < 3; ++i) {
        o.transform().SetPosition({static_cast<float>(i), 0, 5});
        world_.Step(0.25f);
    }
    const std::vector<QuadVertex>& v = Build().Flat().Vertices();
    // Three points again make two quads, hence 2 * 4 vertices.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_NEAR(v[0].position.x, 2, 1e-5f);  // newest point first
    EXPECT_EQ(v[0].color.a, 1);
    EXPECT_NEAR(v[7].position.x, 0, 1e-5f);
    EXPECT_NEAR(v[7].color.a, 0.5f, 1e-5f);  // the oldest point is half its life old
}

TEST_F(SceneBatchTest, ParticlesAreCameraFacingDotsThatFadeOut) {
    auto& o = world_.CreateObject("Sparks");
    o.transform().SetPosition({0, 0, 5});
    auto& sparks = o.AddComponent<engine::ParticleEffect>();
    // With no steady rate and no speed, one step yields just the burst of four, resting where it
    // was emitted.
    sparks.SetRate(0);
    sparks.SetBurstCount(4);
    sparks.SetStartSpeed(0);
    sparks.SetLifetime(1);
    sparks.SetSize(0.5f);
    world_.Step(kFrame);
    ASSERT_EQ(sparks.Particles().size(), 4u);
    const std::vector<QuadVertex>& v = Build().Flat().Vertices();
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[0].params.x, static_cast<float>(Shape::SoftDot));
    // Vertices 0 and 3 are opposite corners, so x and y both differ by the full size. Their equal
    // z shows that the quad faces a camera looking along +z.
    EXPECT_NEAR(v[3].position.x - v[0].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v[3].position.y - v[0].position.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v[0].position.z, v[3].position.z, 1e-5f);
    // The age is read from the effect, so the check holds whether or not a new particle already
    // ages in its first step. With a lifetime of 1 the alpha is 1 - age.
    const float age = sparks.Particles()[0].age;
    EXPECT_NEAR(v[0].color.a, 1 - age, 1e-5f);
}

class InterfaceTest : public ::testing::Test {
protected:
    InterfaceTest() {
        world_.AddModule<engine::Screen>().SetSize(400, 800);
        world_.AddModule<engine::Input>();
        ui_ = &world_.AddModule<engine::UiSystem>(world_);
        auto& canvas = world_.CreateObject("Canvas").AddComponent<engine::Canvas>();
        // Canvas units are then screen pixels, so the tests can compare vertex positions with the
        // rects' own numbers.
        canvas.SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        canvas_ = &canvas.object();
    }
    engine::UIImage& Image(engine::PixelRect r) {
        auto& o = world_.CreateObject("Image", canvas_);
        auto& rect = o.AddComponent<engine::UIRect>();
        // With anchors and pivot all at {0, 0}, the anchored position is the rect's lowest corner
        // and the size delta its full size.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({r.x, r.y});
        rect.SetSizeDelta({r.width, r.height});
        return o.AddComponent<engine::UIImage>();
    }

    engine::World world_;
    engine::UiSystem* ui_;
    engine::Object* canvas_;
    // Must stay above painter_, whose initialiser takes it. It holds no font until a test loads
    // one.
    Fonts fonts_;
    InterfacePainter painter_{fonts_};
    QuadBatch batch_;
};

TEST_F(InterfaceTest, FillsCutTheImageFromItsStartingEdge) {
    struct Case {
        engine::FillMethod fill;
        float amount;
        size_t quads;
        engine::PixelRect drawn;
        // Expected params.y: the filled fraction for a radial fill, -1 for the others.
        float radial;
    };
    const engine::PixelRect r{10, 20, 100, 50};
    // A quarter of the 100 by 50 image is 25 wide or 12.5 high. Radial keeps the whole quad and
    // hands on the fraction, None ignores the amount, and an amount of 0 draws nothing.
    const Case cases[] = {
        {engine::FillMethod::None, 0.25f, 1, r, -1},
        {engine::FillMethod::Horizontal, 0.25f, 1, {10, 20, 25, 50}, -1},
        {engine::FillMethod::Vertical, 0.25f, 1, {10, 20, 100, 12.5f}, -1},
        {engine::FillMethod::Radial, 0.25f, 1, r, 0.25f},
        {engine::FillMethod::Horizontal, 0, 0, {}, -1},
    };
    engine::UIImage& image = Image(r);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        image.SetFill(c.fill);
        image.SetFillAmount(c.amount);
        // Emptied before each build so that the quad count belongs to this case alone.
        batch_.Clear();
        painter_.Build(*ui_, batch_);
        ASSERT_EQ(batch_.QuadCount(), c.quads);
        if (c.quads == 0) continue;
        const std::vector<QuadVertex>& v = batch_.Vertices();
        EXPECT_EQ(glm::vec2(v[0].position), glm::vec2(c.drawn.x, c.drawn.y));
        EXPECT_EQ(glm::vec2(v[3].position), glm::vec2(c.drawn.x + c.drawn.width, c.drawn.y + c.drawn.height));
        EXPECT_EQ(v[0].params.y, c.radial);
        // 100 / 50 = 2, also for the cut quads, which themselves measure 25 by 50 and 100 by 12.5.
        EXPECT_EQ(v[0].params.z, 2) << "the shape keeps the aspect of the whole image";
        // The cut shape shows its own left or bottom part, not a squeezed whole.
        EXPECT_EQ(v[3].local.x, c.fill == engine::FillMethod::Horizontal ? -0.5f : 1);
        // Local coordinates run from -1 to 1 over the whole image, so a quarter ends at -1 + 2 *
        // 0.25 = -0.5 and an uncut side at 1.
        EXPECT_EQ(v[3].local.y, c.fill == engine::FillMethod::Vertical ? -0.5f : 1);
    }
}

TEST_F(InterfaceTest, DrawsEnabledVisibleElementsInDrawingOrder) {
    engine::UIImage& back = Image({0, 0, 400, 800});
    back.SetColor({0, 0, 1, 1});
    engine::UIImage& hidden = Image({0, 0, 10, 10});
    hidden.SetAlpha(0);
    engine::UIImage& off = Image({0, 0, 10, 10});
    off.SetEnabled(false);
    engine::UIImage& coin = Image({5, 5, 20, 10});
    coin.SetSprite("coin");
    coin.SetPreserveAspect(true);
    painter_.Build(*ui_, batch_);
    // Of the four images, the one with alpha 0 and the disabled one leave no quad.
    ASSERT_EQ(batch_.QuadCount(), 2u);
    EXPECT_EQ(batch_.Vertices()[0].color, glm::vec4(0, 0, 1, 1));
    // A drawn sprite keeping its aspect is a square in the middle of the rect.
    const QuadVertex* c = &batch_.Vertices()[4];
    // Vertex 4 opens the second quad, so the coin is drawn after the background that was created
    // before it.
    EXPECT_EQ(c[0].params.x, static_cast<float>(Shape::Circle));
    // The side is the shorter one, 10. Centred in a width of 20 from x = 5, it runs from 5 + (20 -
    // 10) / 2 = 10 to 20; y fills the height from 5 to 15.
    EXPECT_EQ(glm::vec2(c[0].position), glm::vec2(10, 5));
    EXPECT_EQ(glm::vec2(c[3].position), glm::vec2(20, 15));
}

TEST_F(InterfaceTest, TextsBecomeGlyphQuadsWithAnOutlineUnderneath) {
    fonts_.Load(VELKARO_FONT_DIR);
    // A machine without the font skips the test instead of failing it.
    if (!fonts_.regular) GTEST_SKIP() << "no font";
    auto& o = world_.CreateObject("Label", canvas_);
    o.AddComponent<engine::UIRect>().SetSizeDelta({300, 60});
    auto& text = o.AddComponent<engine::UIText>();
    text.SetText("A b");
    painter_.Build(*ui_, batch_);
    ASSERT_EQ(batch_.QuadCount(), 2u);  // the space has no quad
    EXPECT_EQ(batch_.Vertices()[0].params.x, static_cast<float>(Shape::Glyph));

    text.SetOutline(true);
    text.SetOutlineColor({1, 0, 0, 1});
    batch_.Clear();
    painter_.Build(*ui_, batch_);
    // Each of the two visible glyphs now has an outline quad besides its own: 2 * 2 = 4.
    ASSERT_EQ(batch_.QuadCount(), 4u);
    const std::vector<QuadVertex>& v = batch_.Vertices();
    // Both outline quads come first, so vertex 8, the start of the third quad, belongs to the
    // first real glyph. This order keeps an outline from covering a neighbouring letter.
    EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_LT(v[0].params.y, v[8].params.y) << "the outline's edge lies outside the glyph's";
    // The test sets no text colour, so this is the default white.
    EXPECT_EQ(v[8].color, glm::vec4(1));
}

}  // namespace
}  // namespace app

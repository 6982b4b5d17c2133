// What the front end gathers from the world each frame: mesh instances, shadows, ribbons,
// particles, the sky, the backdrop and the look of slow motion.

#include "app/frontend/scene_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/frames.h"

namespace app {
namespace {

using test_support::kFrame;

// The meshes, figures and effects a test needs are placed first and Build is called after them,
// since the batch is a picture of the world at that call. Each test has its own fixture and so its
// own world, which is why instances and quads can be counted exactly.
class SceneBatchTest : public ::testing::Test {
protected:
    // The screen is square and as large as the viewport that Build passes, so the view is as wide
    // as it is high. The camera is left at its defaults, and the tests that expect positions on
    // the screen or cut-off distances count on that.
    SceneBatchTest() {
        world_.AddModule<engine::Screen>().SetSize(600, 600);
        registry_ = &world_.AddModule<engine::RenderRegistry>(world_);
        camera_ = &world_.CreateObject("Camera").AddComponent<engine::Camera>();
    }
    // The result is a reference to the one batch_ that the next call fills again. Vertices,
    // instances and pointers taken from it are therefore to be read before building anew; a value
    // to compare across two builds has to be copied first.
    const SceneBatch& Build() {
        batch_.Build(*registry_, *camera_, 600, 600);
        return batch_;
    }
    // An alpha below 1 is what sends a mesh to the translucent pass, so the default of 1 gives an
    // opaque one. The object belongs to world_, and the returned reference is for placing it or
    // changing it further.
    engine::MeshRenderer& Mesh(engine::PrimitiveMesh kind, float alpha = 1) {
        auto& mesh = world_.CreateObject("Mesh").AddComponent<engine::MeshRenderer>();
        mesh.SetMesh(kind);
        mesh.SetColor({1, 1, 1, alpha});
        return mesh;
    }

    engine::World world_;
    // Both pointers only refer to parts that world_ owns. The constructor sets them, and they are
    // good for as long as the fixture lives.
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
    mirrored.transform().SetLocalScale({-1, 1, 1});
    auto& glowing = Mesh(PrimitiveMesh::Sphere);
    glowing.SetEmissive(true);
    glowing.transform().SetPosition({0, 0, 5});
    world_.CreateObject("Ninja").AddComponent<engine::SkinnedMeshRenderer>().transform().SetPosition(
        {0, 0, 5});
    const SceneBatch& b = Build();

    // The 5 are the two spheres and three cubes made by hand; the figure adds its own pieces. This
    // is an assertion that ends the test, as the loops below index the instances by the ranges.
    ASSERT_EQ(b.World().Instances().size(), static_cast<size_t>(5 + FigurePieceCount()));
    std::vector<engine::MeshInstance> figure;
    // The figure's pieces are made a second time outside the batch just to count its spheres. The
    // expected number thus follows the figure's model: 2 by hand, the plain and the glowing one,
    // plus however many the figure has.
    AppendFigure(glm::mat4(1), engine::Pose(), {}, figure);
    const auto figureSpheres = std::count_if(figure.begin(), figure.end(),
                                             [](const auto& p) { return p.mesh == PrimitiveMesh::Sphere; });
    EXPECT_EQ(b.World().Count(MeshPass::Opaque, PrimitiveMesh::Sphere), 2 + figureSpheres);
    EXPECT_EQ(b.World().Count(MeshPass::Translucent, PrimitiveMesh::Cube), 1);
    EXPECT_EQ(b.World().Count(MeshPass::OpaqueMirrored, PrimitiveMesh::Cube), 1);
    // Ranges follow each other: by pass, kind, detail and light. Only the figure's round pieces
    // are lit per pixel.
    int next = 0;
    // The loops nest in the same order as the ranges lie in the instance list, and next is where
    // the range before ended. An empty range must still start at next, so a group without
    // instances leaves no gap and does not break the chain.
    for (int pass = 0; pass < kMeshPasses; ++pass) {
        for (int k = 0; k < engine::kPrimitiveMeshCount; ++k) {
            for (int d = 0; d < kDetailLevels; ++d) {
                for (MeshLight light : {MeshLight::PerVertex, MeshLight::PerPixel}) {
                    const InstanceRange r =
                        b.World().Range(static_cast<MeshPass>(pass), static_cast<PrimitiveMesh>(k), d, light);
                    EXPECT_EQ(r.first, next);
                    for (int i = r.first; i < r.first + r.count; ++i) {
                        const InstanceData& instance = b.World().Instances()[static_cast<size_t>(i)];
                        // These two checks lean on how the passes are numbered: the translucent
                        // ones come last and the mirrored ones have odd numbers. A reordering of
                        // MeshPass has to keep both.
                        EXPECT_EQ(instance.color.a < 1, pass >= static_cast<int>(MeshPass::Translucent));
                        // The determinant of the upper 3x3 part is the product of the scales,
                        // whatever the rotation: -1 * 1 * 1 = -1 for the mirrored cube. A negative
                        // one means that the triangles' winding is reversed, which is why such
                        // instances need a pass of their own.
                        EXPECT_EQ(glm::determinant(glm::mat3(instance.model)) < 0, pass % 2 == 1);
                        // params.y is the rim light flag and here tells a figure's piece from a
                        // plain mesh. The two spheres made by hand are round as well but have no
                        // such flag, so they must be in the per-vertex ranges.
                        const bool figureRound =
                            instance.params.y == 1 && HasLevelsOfDetail(static_cast<PrimitiveMesh>(k));
                        EXPECT_EQ(light == MeshLight::PerPixel, figureRound);
                    }
                    next += r.count;
                }
            }
        }
    }
    int emissive = 0, rimLit = 0;
    for (const InstanceData& d : b.World().Instances()) {
        // The comparison adds 1 for each flagged instance. Only the sphere with SetEmissive may
        // have params.x at 1, so grouping must carry the flag along with the right instance.
        emissive += d.params.x == 1;
        rimLit += d.params.y == 1;
    }
    EXPECT_EQ(emissive, 1);
    EXPECT_EQ(rimLit, FigurePieceCount()) << "only the figure's pieces catch the rim light";
}

// Drawing near opaque meshes first lets the depth test reject the hidden pixels of those behind.
// With blending the order changes the picture itself, so translucent instances must come out in
// the order they went in.
TEST_F(SceneBatchTest, OpaqueInstancesOfAGroupGoNearToFar) {
    using engine::PrimitiveMesh;
    // The depths 30, 10, 20 are in neither rising nor falling order, so the sorted result cannot
    // come about by leaving the list alone or by turning it round.
    for (float z : {30.0f, 10.0f, 20.0f}) Mesh(PrimitiveMesh::Cube).transform().SetPosition({0, 0, z});
    for (float z : {8.0f, 4.0f}) Mesh(PrimitiveMesh::Cube, 0.5f).transform().SetPosition({0, 0, z});
    const SceneBatch& b = Build();
    const auto depths = [&](MeshPass pass) {
        std::vector<float> out;
        // Cubes have no levels of detail and no rim light here, so the whole group is in the range
        // for detail 0 with light per vertex. The camera is at the origin and looks along +z,
        // which makes the z in the matrix's last column the depth.
        const InstanceRange r = b.World().Range(pass, PrimitiveMesh::Cube, 0, MeshLight::PerVertex);
        for (int i = r.first; i < r.first + r.count; ++i)
            out.push_back(b.World().Instances()[static_cast<size_t>(i)].model[3].z);
        return out;
    };
    EXPECT_EQ(depths(MeshPass::Opaque), (std::vector<float>{10, 20, 30}));
    // 8 before 4 is the order of creation; the near-to-far sort of the opaque pass would have
    // swapped them.
    EXPECT_EQ(depths(MeshPass::Translucent), (std::vector<float>{8, 4})) << "blended ones keep their order";
}

TEST_F(SceneBatchTest, FarAndSmallMeshesGetLessDetail) {
    using engine::PrimitiveMesh;
    // Finds the level by looking for the one range that holds the mesh, and gives -1 if no range
    // does, as when the mesh was left out of the batch.
    const auto detailOf = [&](PrimitiveMesh kind, glm::vec3 position, glm::vec3 scale) {
        auto& mesh = Mesh(kind);
        mesh.transform().SetPosition(position);
        mesh.transform().SetLocalScale(scale);
        const SceneBatch& b = Build();
        // The mesh is switched off so that the next probe finds only its own mesh and a count of 1
        // is unambiguous. The batch was filled before this, so the ranges read below still have
        // it.
        mesh.object().SetActive(false);
        for (int d = 0; d < kDetailLevels; ++d) {
            if (b.World().Range(MeshPass::Opaque, kind, d, MeshLight::PerVertex).count == 1) return d;
        }
        return -1;
    };
    const auto detailAt = [&](glm::vec3 position, float scale) {
        return detailOf(PrimitiveMesh::Sphere, position, glm::vec3(scale));
    };
    // Level 0 is the coarsest. What counts is size against distance: 1 / 200 and 0.01 / 2 are both
    // 0.005, so the far sphere and the tiny one end at the same level, while 1 / 2 = 0.5 gets the
    // finest.
    const int near = detailAt({0, 0, 2}, 1), far = detailAt({0, 0, 200}, 1),
              tiny = detailAt({0, 0, 2}, 0.01f);
    EXPECT_EQ(near, kDetailLevels - 1);
    EXPECT_EQ(far, 0);
    EXPECT_EQ(tiny, 0);
    EXPECT_EQ(detailAt({0, 0, 0.2f}, 1), kDetailLevels - 1) << "around the camera: no size to judge";
    // Together with the next line this asks for a level strictly between the coarsest and the
    // finest, so kDetailLevels has to be at least 3.
    EXPECT_LT(detailAt({0, 0, 30}, 1), near);
    EXPECT_GT(detailAt({0, 0, 30}, 1), far);
    // A long thin cylinder is round only across: it takes the detail of its thickness, where a
    // capsule's caps stretch with its length.
    const glm::vec3 pole(0.2f, 8, 0.2f);
    EXPECT_EQ(detailOf(PrimitiveMesh::Cylinder, {0, 0, 10}, pole), detailAt({0, 0, 10}, 0.2f));
    EXPECT_EQ(detailOf(PrimitiveMesh::Capsule, {0, 0, 10}, pole), detailAt({0, 0, 10}, 8));
}

TEST_F(SceneBatchTest, MeshesWhollyOutsideTheViewAreLeftOut) {
    using engine::PrimitiveMesh;
    // The default camera looks along +z from the origin with a 60° field of view.
    struct Case {
        const char* what;
        PrimitiveMesh mesh;
        glm::vec3 position;
        float scale;
        bool drawn;
    };
    // At depth 10 the view reaches 10 * tan 30° ≈ 5.8 to each side. The cube at x = 40 is far
    // beyond that. The one at x = 7 has its centre outside, but with scale 4 it starts at x = 5
    // and must be drawn, so testing centres alone would not do.
    const Case cases[] = {
        {"ahead", PrimitiveMesh::Sphere, {0, 0, 10}, 1, true},
        {"behind", PrimitiveMesh::Sphere, {0, 0, -10}, 1, false},
        {"far to the side", PrimitiveMesh::Cube, {40, 0, 10}, 1, false},
        {"centre off the screen, edge on it", PrimitiveMesh::Cube, {7, 0, 10}, 4, true},
        {"a long capsule reaching in from above", PrimitiveMesh::Capsule, {0, 7.5f, 10}, 3, true},
        {"a plane's corner in view", PrimitiveMesh::Plane, {0, -7, 10}, 1, true},
        {"beyond the far plane", PrimitiveMesh::Sphere, {0, 0, 5000}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& mesh = Mesh(c.mesh);
        mesh.transform().SetPosition(c.position);
        mesh.transform().SetLocalScale(glm::vec3(c.scale));
        // The mesh is the only active one, so the number of instances says directly whether it was
        // drawn.
        EXPECT_EQ(Build().World().Instances().size(), c.drawn ? 1u : 0u);
        // Switched off, or it would be counted in the cases that follow and in the test of the
        // figures below.
        mesh.object().SetActive(false);
    }

    // A figure off the screen goes with all its pieces; the one in view keeps its rim light.
    Mesh(PrimitiveMesh::Cube).transform().SetPosition({0, 0, 10});
    world_.CreateObject("Away").AddComponent<engine::SkinnedMeshRenderer>().transform().SetPosition(
        {0, 0, -10});
    world_.CreateObject("Here").AddComponent<engine::SkinnedMeshRenderer>().transform().SetPosition(
        {0, 0, 10});
    const SceneBatch& b = Build();
    // The 1 is the cube; the figure behind the camera adds nothing.
    ASSERT_EQ(b.World().Instances().size(), static_cast<size_t>(1 + FigurePieceCount()));
    const auto rimLit = std::count_if(b.World().Instances().begin(), b.World().Instances().end(),
                                      [](const InstanceData& d) { return d.params.y == 1; });
    // With the cube among the instances, this also shows that dropping a whole figure has not
    // moved the rim light flag onto a neighbour or off a piece that stays.
    EXPECT_EQ(rimLit, FigurePieceCount());
}

TEST_F(SceneBatchTest, LinesAreGlowingRibbonsFacingTheCameraWithBlendedColours) {
    auto& line = world_.CreateObject("Line").AddComponent<engine::LineRenderer>();
    // Three points make two segments, and the middle point lies exactly halfway, which gives the
    // round numbers for colour and alpha below.
    line.SetPositions({{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}});
    line.SetWidth(0.2f, 0.4f);
    line.SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    const QuadBatch& flat = Build().Flat();
    ASSERT_EQ(flat.QuadCount(), 4u);  // the glow's two segments, then the core's
    const std::vector<QuadVertex>& v = flat.Vertices();
    // Each segment is one quad of 4 vertices: 0 and 1 lie across its start, 2 and 3 across its
    // end. The glow's two quads take vertices 0 to 7, so the core starts at 8, and core[6] and
    // core[7] are the far end of the line. The glow comes first so that the core is drawn over it.
    const QuadVertex* glow = &v[0];
    const QuadVertex* core = &v[8];
    // The camera looks along +z at a line along x: the width runs along y, half on each side.
    EXPECT_NEAR(std::abs(core[0].position.y - core[1].position.y), 0.2f, 1e-5f);
    EXPECT_NEAR(core[0].position.y + core[1].position.y, 0, 1e-5f);
    EXPECT_NEAR(std::abs(core[6].position.y - core[7].position.y), 0.4f, 1e-5f);
    EXPECT_EQ(core[0].position.z, 5);
    EXPECT_NEAR(std::abs(glow[0].position.y - glow[1].position.y), 0.2f * SceneBatch::kGlowWidth, 1e-5f);

    // The core runs from the start colour to the end colour, part way to white; the glow is the
    // plain colour, fainter, and fades out across its width (its local y stays 0).
    const auto whitened = [](glm::vec4 c) {
        // Only the colour moves towards white; the alpha is kept, so the core still fades out
        // along the line.
        return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1), SceneBatch::kCoreWhite), c.a);
    };
    EXPECT_EQ(core[0].color, whitened({1, 0, 0, 1}));
    // The middle point is half of each end: red (1 + 0) / 2, blue (0 + 1) / 2 and alpha (1 + 0) /
    // 2, all 0.5, and is whitened after that blend.
    EXPECT_EQ(core[2].color, whitened({0.5f, 0, 0.5f, 0.5f}));
    EXPECT_EQ(core[7].color, whitened({0, 0, 1, 0}));
    EXPECT_EQ(core[0].params.x, static_cast<float>(Shape::Solid));
    EXPECT_EQ(glow[0].color, glm::vec4(1, 0, 0, SceneBatch::kGlowAlpha));
    EXPECT_EQ(glow[0].params.x, static_cast<float>(Shape::SoftDot));
    // local.x runs from -1 to 1 across the width and local.y is 0, so the round dot's falloff acts
    // only sideways. Without the fixed 0 the glow would also fade out along each segment and the
    // line would look like a row of blobs.
    EXPECT_EQ(glow[2].local, glm::vec2(-1, 0));

    line.SetLoop(true);
    // The loop adds a segment from the last point back to the first: 3 segments, each with glow
    // and core, make 6 quads.
    EXPECT_EQ(Build().Flat().QuadCount(), 6u);
    line.SetPositions({{0, 0, 5}});
    // The loop is still on here, so a single point must not be joined to itself either.
    EXPECT_EQ(Build().Flat().QuadCount(), 0u);
}

TEST_F(SceneBatchTest, TrailsRunFromTheHeadAndFadeWithAge) {
    auto& o = world_.CreateObject("Blade");
    auto& trail = o.AddComponent<engine::TrailRenderer>();
    trail.SetTime(1);
    trail.SetColors({1, 1, 1, 1}, {1, 1, 1, 0});
    // The object is moved before each step, so that the step records the new place. This leaves
    // points at x = 0, 1 and 2, recorded 0.5, 0.25 and 0 seconds before the build.
    for (int i = 0; i < 3; ++i) {
        o.transform().SetPosition({static_cast<float>(i), 0, 5});
        world_.Step(0.25f);
    }
    const std::vector<QuadVertex>& v = Build().Flat().Vertices();
    // Two segments of 4 vertices: unlike a line, a trail has no glow around it.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_NEAR(v[0].position.x, 2, 1e-5f);  // newest point first
    EXPECT_EQ(v[0].color.a, 1);
    EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), trail.Width(), 1e-5f);
    EXPECT_NEAR(v[7].position.x, 0, 1e-5f);
    // The point at x = 0 was recorded in the first step and has lived through two more: 2 * 0.25 =
    // 0.5 of a life of 1 second. Its alpha is halfway from 1 to 0, and its width halfway from the
    // full width to the tail's.
    EXPECT_NEAR(v[7].color.a, 0.5f, 1e-5f);  // the oldest point is half its life old
    EXPECT_NEAR(std::abs(v[6].position.y - v[7].position.y),
                trail.Width() * glm::mix(1.0f, SceneBatch::kTrailTailWidth, 0.5f), 1e-5f)
        << "and narrower";
}

TEST_F(SceneBatchTest, ParticlesAreCameraFacingDotsThatFadeOut) {
    auto& o = world_.CreateObject("Sparks");
    o.transform().SetPosition({0, 0, 5});
    auto& sparks = o.AddComponent<engine::ParticleEffect>();
    // With no steady rate, only the burst makes particles, and a start speed of 0 keeps them where
    // they were born. One step is needed for the burst to go off.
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
    // Vertices 0 and 3 are opposite corners of the quad, so they differ by the full size in x and
    // in y. Their equal z shows that the quad is square to a camera that looks along z.
    EXPECT_NEAR(v[3].position.x - v[0].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v[3].position.y - v[0].position.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v[0].position.z, v[3].position.z, 1e-5f);
    const float age = sparks.Particles()[0].age;
    // The lifetime is 1 second, so the age in seconds is also the share of life used up, and alpha
    // is what is left of it.
    EXPECT_NEAR(v[0].color.a, 1 - age, 1e-5f);
}

TEST_F(SceneBatchTest, MeshesOnTheCameraAreTheBackdropWhosePictureChangesOnlyWithIt) {
    auto& hill = Mesh(engine::PrimitiveMesh::Sphere);
    // Being a child of the camera is what makes the hill part of the backdrop; the tree has no
    // parent and stays in the world's instances.
    hill.object().SetParent(&camera_->object());
    hill.transform().SetLocalPosition({0, -2, 100});
    auto& tree = Mesh(engine::PrimitiveMesh::Sphere);
    tree.transform().SetPosition({0, 0, 10});
    const SceneBatch& b = Build();
    EXPECT_EQ(b.World().Instances().size(), 1u);
    ASSERT_EQ(b.Backdrop().Instances().size(), 1u);
    // The camera is still at the origin and unturned, so the hill's place relative to it and its
    // place in the world are the same numbers.
    EXPECT_EQ(glm::vec3(b.Backdrop().Instances()[0].model[3]), glm::vec3(0, -2, 100));
    // Summed over the detail levels, because which one a sphere 100 units away gets does not
    // matter here, only that its light is per pixel.
    int perPixel = 0;
    for (int d = 0; d < kDetailLevels; ++d)
        perPixel +=
            b.Backdrop().Range(MeshPass::Opaque, engine::PrimitiveMesh::Sphere, d, MeshLight::PerPixel).count;
    EXPECT_EQ(perPixel, 1) << "the backdrop's round meshes keep their light per pixel";

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool newPicture;
    };
    // The changes pile up: none is undone, and each is compared with the picture just before it.
    // The key has to stay the same for whatever leaves the backdrop's picture as it was, and
    // differ for whatever alters it.
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"the camera moves, the backdrop with it",
         [&] {
             camera_->transform().SetPosition({30, 5, -7});
         },
         false},
        {"a world mesh moves",
         [&] {
             tree.transform().SetPosition({1, 0, 10});
         },
         false},
        {"the slow motion's tint",
         [&] {
             batch_.SetTint({0.5f, 0.5f, 1});
         },
         false},
        {"a backdrop mesh moves",
         [&] {
             hill.transform().SetLocalPosition({0, -3, 100});
         },
         true},
        {"a backdrop mesh changes colour",
         [&] {
             hill.SetColor({1, 0, 0, 1});
         },
         true},
        {"the sky",
         [&] {
             registry_->Settings().SetSky({"night", {0, 0, 0.2f, 1}, {0, 0, 0.1f, 1}});
         },
         true},
        {"the lens", [&] { camera_->SetFieldOfView(40); }, true},
        // Turned, it sees the sun from elsewhere and the horizon higher or lower.
        {"the camera turns",
         [&] {
             camera_->transform().SetEulerAngles({10, 20, 0});
         },
         true},
    };
    // The key is copied as a number, since b refers to the same batch that Build fills again in
    // the loop.
    std::uint64_t key = b.BackdropKey();
    for (const Change& c : changes) {
        c.apply();
        const std::uint64_t next = Build().BackdropKey();
        EXPECT_EQ(next != key, c.newPicture) << c.what;
        // Moving on to the newest key keeps a change from being credited with the one before it.
        key = next;
    }
    // Called directly, because the helper is fixed to 600 x 600. Only the width differs from the
    // last build.
    batch_.Build(*registry_, *camera_, 300, 600);
    EXPECT_NE(batch_.BackdropKey(), key) << "the viewport";
}

TEST_F(SceneBatchTest, FiguresCastASoftShadowOnTheGroundBelowThem) {
    // Ground: a box tagged "Ground" whose top is at y = 1 (and a slope beside it), and a taller
    // box without the tag, which is no ground for shadows.
    const auto box = [&](glm::vec3 at, glm::vec3 size, float turn, bool ground) {
        auto& mesh = Mesh(engine::PrimitiveMesh::Cube);
        mesh.transform().SetPosition(at);
        mesh.transform().SetEulerAngles({0, 0, turn});
        mesh.transform().SetLocalScale(size);
        if (ground) mesh.object().SetTag("Ground");
    };
    // A cube has sides of length 1 before scaling, so this box has its top at 0.5 + 1 / 2 = 1 and
    // covers z from 10 to 14. The untagged box below has its top at 2 + 4 / 2 = 4, the height of
    // the feet in its case.
    box({0, 0.5f, 12}, {6, 1, 4}, 0, true);
    box({8, 0.5f, 12}, {6, 1, 4}, 30, true);
    box({-8, 2, 12}, {4, 4, 4}, 0, false);
    auto& figure = world_.CreateObject("Ninja").AddComponent<engine::SkinnedMeshRenderer>();
    figure.object().transform().SetLocalScale(glm::vec3(1));

    struct Case {
        const char* what;
        glm::vec3 feet;  // where the figure stands (its soles, at rest)
        float shadowY;   // the middle of the shadow, above the turf
        float alpha;
        float width;  // across, along the ground
    };
    // The shadow floats slightly above the surface it lies on; at exactly the same height the two
    // would fight for the same depth and flicker.
    const float lift = 0.03f, full = SceneBatch::kShadowAlpha, wide = SceneBatch::kShadowWidth;
    // high is half a unit more than the shadow can reach down to the ground's top at y = 1.
    const float reach = SceneBatch::kShadowReach, high = 1 + reach + 0.5f;
    // Halfway up the reach, the alpha is down to 1/2 but the width only to 3/4. Where no tagged
    // ground is found in reach, the shadow is placed right under the feet at full size and
    // strength. The case beside the ground stands at z = 20, past the box's end at 14.
    const Case cases[] = {
        {"standing on the ground", {0, 1, 12}, 1 + lift, full, wide},
        {"jumping", {0, 1 + reach / 2, 12}, 1 + lift, full / 2, wide * 0.75f},
        {"too high above the ground: under the feet", {0, high, 12}, high + lift, full, wide},
        {"on a box that is not ground: under the feet", {-8, 4, 12}, 4 + lift, full, wide},
        {"beside the ground", {0, 1, 20}, 1 + lift, full, wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        figure.object().transform().SetPosition(c.feet);
        const QuadBatch& flat = Build().Flat();
        // The boxes and the figure are meshes, so the shadow is the only thing in the flat batch.
        ASSERT_EQ(flat.QuadCount(), 1u);
        const QuadVertex* v = flat.Vertices().data();
        // Vertices 0 and 3 are opposite corners, so their midpoint is the middle of the quad even
        // when it is tilted.
        const glm::vec3 middle = (v[0].position + v[3].position) / 2.0f;
        EXPECT_NEAR(middle.x, c.feet.x, 1e-3f);
        EXPECT_NEAR(middle.y, c.shadowY, 2e-3f);
        EXPECT_NEAR(middle.z, c.feet.z, 1e-3f);
        EXPECT_NEAR(glm::distance(v[0].position, v[1].position), c.width, 1e-3f);
        EXPECT_NEAR(v[0].color.a, c.alpha, 1e-3f);
        EXPECT_EQ(v[0].params.x, static_cast<float>(Shape::SoftDot));
    }

    // On the slope the shadow lies along it, at the height of the slope under the feet.
    const float slopeY = 1 - 0.5f + 0.5f / std::cos(glm::radians(30.0f)) + 1 * std::tan(glm::radians(30.0f));
    // slopeY is the height of the tilted box's top at x = 9. Its centre is at (8, 0.5); straight
    // above that the top is 0.5 / cos 30° ≈ 0.577 higher, and one unit to the right adds tan 30° ≈
    // 0.577, giving about 1.655.
    figure.object().transform().SetPosition({9, slopeY, 12});
    const QuadVertex* v = Build().Flat().Vertices().data();
    const glm::vec3 along = glm::normalize(v[1].position - v[0].position);
    // The side from vertex 0 to vertex 1 runs up the slope, so its rise over its run must be the
    // slope's own tangent.
    EXPECT_NEAR(along.y / along.x, std::tan(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR((v[0].position.y + v[3].position.y) / 2, slopeY + lift, 2e-3f);
}

TEST(SlowMotionLook, FadesInWhileTimeIsSlowAndOutOtherwise) {
    struct Step {
        float timeScale;
        float seconds;
        float strength;  // after the step
    };
    const float fade = SlowMotionLook::kFadeSeconds;
    // Each step starts from the strength the one before it left: 0, 1/3, then 1/3 + 1 held at 1, 1
    // - 1/2, 1/2 + 1 held at 1 again, 1 - 1/4, and 3/4 - 1 held at 0. Slow means a scale above 0
    // and below 1, so speeding up to 2 fades out just like normal speed.
    const Step steps[] = {
        {1, 1, 0},  // normal speed: nothing
        {0.1f, fade / 3, 1.0f / 3},
        {0.1f, fade, 1},      // fully in, and no further
        {0, fade / 2, 0.5f},  // paused (scale 0) is not slow motion
        {0.5f, fade, 1},
        {1, fade / 4, 0.75f},
        {2, fade, 0},
    };
    SlowMotionLook look;
    for (const Step& s : steps) {
        look.Update(s.timeScale, s.seconds);
        EXPECT_NEAR(look.Strength(), s.strength, 1e-5f) << s.timeScale;
    }
}

TEST(SlowMotionLook, DarkensARingAtTheScreenEdgesAndTintsTheWorld) {
    const glm::vec2 screen(540, 960);
    QuadBatch batch;
    // At strength 0 no quads at all are added, rather than transparent ones.
    SlowMotionLook::Append(0, screen, batch);
    EXPECT_TRUE(batch.Empty());

    SlowMotionLook::Append(1, screen, batch);
    // Each quad is the triangles (0, 1, 2) and (2, 1, 3); together they cover the screen outside
    // the clear middle once (its outline has corners, so a little more than the ellipse's area).
    const auto area = [](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        // Half the cross product of two sides. The absolute value makes the result independent of
        // which way round the corners go.
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    };
    // The start values are chosen to fail: cornerAlpha stays 0 if no vertex lies on a corner, and
    // innerAlpha stays 1 if no inner vertex is clear.
    float covered = 0, cornerAlpha = 0, innerAlpha = 1;
    for (size_t q = 0; q < batch.QuadCount(); ++q) {
        const QuadVertex* v = &batch.Vertices()[q * 4];
        covered += area(v[0].position, v[1].position, v[2].position) +
                   area(v[2].position, v[1].position, v[3].position);
        // Vertex 0 of each quad is on the inner edge of the ring, where the darkening begins.
        innerAlpha = std::min(innerAlpha, v[0].color.a);
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p(v[i].position);
            EXPECT_TRUE(p.x >= 0 && p.x <= screen.x && p.y >= 0 && p.y <= screen.y);
            EXPECT_EQ(v[i].params.x, static_cast<float>(Shape::Solid));
            // The exact comparison holds only if the ring's outer edge has vertices right on the
            // screen's corners; a ring that cut them off would leave cornerAlpha at 0.
            if (p == glm::vec2(0, 0) || p == screen) cornerAlpha = v[i].color.a;
        }
    }
    const float k = SlowMotionLook::kClearMiddle;
    // The clear middle is an ellipse with axes k times the screen's sides, so its area is pi / 4 *
    // k * k * width * height. The lower bound below catches gaps in the ring, and the upper one
    // catches quads that overlap, as their area is counted twice.
    const float ring = screen.x * screen.y * (1 - glm::pi<float>() * k * k / 4);
    EXPECT_GT(covered, ring);
    EXPECT_LT(covered, ring * 1.05f);
    EXPECT_GT(cornerAlpha, 0.4f);
    EXPECT_EQ(innerAlpha, 0) << "clear where the ring meets the middle";

    QuadBatch half;
    SlowMotionLook::Append(0.5f, screen, half);
    ASSERT_EQ(half.QuadCount(), batch.QuadCount());
    // The same vertex can be compared because both strengths give the same quads; only the alpha
    // scales with the strength.
    EXPECT_NEAR(half.Vertices()[3].color.a, batch.Vertices()[3].color.a / 2, 1e-5f);

    EXPECT_EQ(SlowMotionLook::Tint(0), glm::vec3(1));
    EXPECT_EQ(SlowMotionLook::Tint(1), SlowMotionLook::kCoolTint);
    EXPECT_LT(SlowMotionLook::Tint(1).r, SlowMotionLook::Tint(1).b) << "cool: less red, more blue";
}

TEST(SceneLighting, TheSkyTintsTheAmbientTheSunlightAndTheHaze) {
    engine::RenderSettings settings;
    settings.SetAmbientColor({0.4f, 0.4f, 0.4f, 1});
    engine::DirectionalLight sun;
    sun.direction = {0, -2, 0};
    sun.color = {1, 1, 1, 1};
    sun.intensity = 2;

    settings.SetSky({"none", {0, 0, 0, 0}, {0, 0, 0, 0}});
    const SceneLighting bare = LightingFor(sun, settings);
    // The light's direction is turned round and brought to length 1: (0, -2, 0) becomes (0, 1, 0).
    // The colour is multiplied by the intensity, 1 * 2 = 2.
    EXPECT_EQ(bare.toLight, glm::vec3(0, 1, 0));
    EXPECT_EQ(bare.color, glm::vec3(2));
    EXPECT_EQ(bare.skyAmbient, glm::vec3(0.4f));
    EXPECT_EQ(bare.rimColor, glm::vec3(0));
    EXPECT_EQ(bare.haze.z, 0) << "no sky, no haze";

    engine::SkyMaterial night{"night", {0, 0, 1, 1}, {0.2f, 0.1f, 0.3f, 1}};
    night.sunlight = {0.5f, 0.5f, 1, 1};
    settings.SetSky(night);
    const SceneLighting dark = LightingFor(sun, settings);
    // The sky's sunlight scales the sun channel by channel: 0.5 * 2 = 1 for red and green, and 1 *
    // 2 = 2 for blue.
    EXPECT_EQ(dark.color, glm::vec3(1, 1, 2));
    EXPECT_GT(dark.skyAmbient.b, dark.skyAmbient.r) << "blue from above, like the sky's top";
    EXPECT_GT(bare.groundAmbient.r, bare.groundAmbient.b * 1.3f) << "light bounced off the ground is warm";
    EXPECT_GT(bare.groundAmbient.r, dark.groundAmbient.r) << "and weaker in weaker sunlight";
    // The haze takes the colour of the horizon, so that distant meshes fade into the sky behind
    // them.
    EXPECT_EQ(dark.hazeColor, glm::vec3(0.2f, 0.1f, 0.3f));
    EXPECT_GT(dark.haze.z, 0);
    EXPECT_GT(dark.haze.x, 30) << "the play plane, some 25 units off, stays clear";
}

TEST_F(SceneBatchTest, TheSkyMeetsTheHorizonWhereverTheCameraLooks) {
    const engine::SkyMaterial sky{"day", {0, 0, 1, 1}, {1, 1, 1, 1}};
    const glm::vec2 screen(600, 600);
    // Turns the camera, builds, and gives the screen height at which the sky meets the horizon.
    // The build has to follow the turn, since AppendSky takes the view from the batch. The quads
    // come from the bottom up, so the first vertex belongs to the lowest part and the last to the
    // top.
    const auto horizon = [&](float pitch) {
        camera_->transform().SetEulerAngles({pitch, 0, 0});
        QuadBatch out;
        AppendSky(sky, Build(), screen, out);
        EXPECT_EQ(out.QuadCount(), 3u);
        EXPECT_EQ(out.Vertices()[0].color, sky.horizonColor) << "below the horizon";
        EXPECT_EQ(out.Vertices().back().color, sky.topColor) << "at the top";
        return out.Vertices()[2].position.y;  // the top of the part below the horizon
    };
    EXPECT_NEAR(horizon(0), 300, 1e-3f);
    // Looking 12 degrees down (60 degrees from top to bottom) lifts the horizon.
    EXPECT_NEAR(horizon(12), 300 + 300 * std::tan(glm::radians(12.0f)) / std::tan(glm::radians(30.0f)), 0.5f);

    QuadBatch none;
    // A fully transparent sky adds no quads, which leaves the screen as it was.
    AppendSky({"none", {0, 0, 0, 0}, {0, 0, 0, 0}}, Build(), screen, none);
    EXPECT_TRUE(none.Empty());
}

}  // namespace
}  // namespace app

// What the front end gathers from the world each frame: mesh instances, shadows, ribbons,
// particles, the sky, the look of slow motion and the interface quads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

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

// Each test sets up a scene or interface by hand, lets the batch code turn it into instances or
// quads, and compares the raw vertices with numbers worked out in the test. Two fixtures own a
// world and one batch: the scene tests refill theirs through a helper before reading it, while the
// interface tests clear theirs themselves before drawing again. The tests without a fixture call
// the free and static functions directly. A quad is four vertices in a row, with corners 0 and 3
// opposite each other, so quad n starts at vertex 4n. Expected sizes and strengths come from the
// code's own constants where it has them, so tuning those does not break the tests.
constexpr float kFrame = 1.0f / 60;

// A world with a 600 by 600 screen, a render registry and one camera left in its default pose,
// looking along +z. That is why the tests put what should be seen at positive z.
class SceneBatchTest : public ::testing::Test {
protected:
    SceneBatchTest() {
        world_.AddModule<engine::Screen>().SetSize(600, 600);
        registry_ = &world_.AddModule<engine::RenderRegistry>(world_);
        camera_ = &world_.CreateObject("Camera").AddComponent<engine::Camera>();
    }
    // Rebuilds the one shared batch from the world as it is now. The reference and all vertex
    // pointers taken from it show the latest build, so a test that compares two builds must copy
    // what it needs from the first.
    const SceneBatch& Build() {
        batch_.Build(*registry_, *camera_, 600, 600);
        return batch_;
    }
    // Adds a white mesh on an object of its own. An alpha below 1 is what moves it from the opaque
    // to the translucent pass.
    engine::MeshRenderer& Mesh(engine::PrimitiveMesh kind, float alpha = 1) {
        auto& mesh = world_.CreateObject("Mesh").AddComponent<engine::MeshRenderer>();
        mesh.SetMesh(kind);
        mesh.SetColor({1, 1, 1, alpha});
        return mesh;
    }

    engine::World world_;
    // The registry and the camera belong to the world; these pointers are set once in the
    // constructor and are valid as long as the world is.
    engine::RenderRegistry* registry_;
    engine::Camera* camera_;
    SceneBatch batch_;
};

TEST_F(SceneBatchTest, GroupsInstancesByPassKindAndDetail) {
    using engine::PrimitiveMesh;
    // The five meshes share one place, so only pass, mirroring and kind can separate them. With
    // the figure below they cover opaque, translucent, mirrored and emissive instances in one
    // build.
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

    ASSERT_EQ(b.World().Instances().size(), static_cast<size_t>(5 + FigurePieceCount()));
    // The figure is also built on its own to count its spheres, so the expected number follows the
    // figure's design. The 2 added below are the plain and the glowing sphere.
    std::vector<engine::MeshInstance> figure;
    AppendFigure(glm::mat4(1), engine::Pose(), {}, figure);
    const auto figureSpheres = std::count_if(figure.begin(), figure.end(),
                                             [](const auto& p) { return p.mesh == PrimitiveMesh::Sphere; });
    EXPECT_EQ(b.World().Count(MeshPass::Opaque, PrimitiveMesh::Sphere), 2 + figureSpheres);
    EXPECT_EQ(b.World().Count(MeshPass::Translucent, PrimitiveMesh::Cube), 1);
    EXPECT_EQ(b.World().Count(MeshPass::OpaqueMirrored, PrimitiveMesh::Cube), 1);
    // Ranges follow each other: by pass, kind, detail and light. Only the figure's round pieces
    // are lit per pixel.
    int next = 0;
    for (int pass = 0; pass < kMeshPasses; ++pass) {
        for (int k = 0; k < engine::kPrimitiveMeshCount; ++k) {
            for (int d = 0; d < kDetailLevels; ++d) {
                for (MeshLight light : {MeshLight::PerVertex, MeshLight::PerPixel}) {
                    const InstanceRange r =
                        b.World().Range(static_cast<MeshPass>(pass), static_cast<PrimitiveMesh>(k), d, light);
                    // Checked for empty groups too: a range without instances still has to start
                    // where the last one ended, so a gap or an overlap shows at the first group
                    // after it.
                    EXPECT_EQ(r.first, next);
                    for (int i = r.first; i < r.first + r.count; ++i) {
                        const InstanceData& instance = b.World().Instances()[static_cast<size_t>(i)];
                        // This leans on the order of the passes: the opaque ones come before
                        // Translucent, so a pass number from there on means alpha below 1.
                        EXPECT_EQ(instance.color.a < 1, pass >= static_cast<int>(MeshPass::Translucent));
                        // Odd pass numbers are the mirrored ones. A scale of (-1, 1, 1) gives a
                        // determinant of -1, which means the triangles wind the other way round
                        // and cannot share a draw with the others.
                        EXPECT_EQ(glm::determinant(glm::mat3(instance.model)) < 0, pass % 2 == 1);
                        // A 1 in params.y marks a piece of the figure, and the kinds with levels
                        // of detail are the round ones. Both must hold, so the plain spheres of
                        // the world stay lit per vertex.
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
        // The comparison adds 0 or 1. params.x is the emissive flag and params.y the rim light
        // flag.
        emissive += d.params.x == 1;
        rimLit += d.params.y == 1;
    }
    EXPECT_EQ(emissive, 1);
    EXPECT_EQ(rimLit, FigurePieceCount()) << "only the figure's pieces catch the rim light";
}

// Opaque meshes drawn near to far let the depth test drop hidden pixels early, while blended ones
// depend on the order they are drawn in.
TEST_F(SceneBatchTest, OpaqueInstancesOfAGroupGoNearToFar) {
    using engine::PrimitiveMesh;
    // The depths 30, 10, 20 are sorted in neither direction, so passing them through or reversing
    // them would fail. The translucent 8, 4 would come out as 4, 8 if they were sorted in the same
    // way.
    for (float z : {30.0f, 10.0f, 20.0f}) Mesh(PrimitiveMesh::Cube).transform().SetPosition({0, 0, z});
    for (float z : {8.0f, 4.0f}) Mesh(PrimitiveMesh::Cube, 0.5f).transform().SetPosition({0, 0, z});
    const SceneBatch& b = Build();
    const auto depths = [&](MeshPass pass) {
        std::vector<float> out;
        // Cubes are looked up in detail 0 with light per vertex, the one group plain cubes fall
        // into.
        const InstanceRange r = b.World().Range(pass, PrimitiveMesh::Cube, 0, MeshLight::PerVertex);
        for (int i = r.first; i < r.first + r.count; ++i)
            out.push_back(b.World().Instances()[static_cast<size_t>(i)].model[3].z);
        return out;
    };
    EXPECT_EQ(depths(MeshPass::Opaque), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(depths(MeshPass::Translucent), (std::vector<float>{8, 4})) << "blended ones keep their order";
}

TEST_F(SceneBatchTest, FarAndSmallMeshesGetLessDetail) {
    using engine::PrimitiveMesh;
    // Returns the level a single sphere is given, or -1 if no level holds exactly one. It adds a
    // new sphere at each call.
    const auto detailAt = [&](glm::vec3 position, float scale) {
        auto& mesh = Mesh(PrimitiveMesh::Sphere);
        mesh.transform().SetPosition(position);
        mesh.transform().SetLocalScale(glm::vec3(scale));
        const SceneBatch& b = Build();
        // Switched off so the next call counts only its own sphere. The batch already holds this
        // one's instance, so the ranges can still be read below.
        mesh.object().SetActive(false);
        for (int d = 0; d < kDetailLevels; ++d) {
            if (b.World().Range(MeshPass::Opaque, PrimitiveMesh::Sphere, d, MeshLight::PerVertex).count == 1)
                return d;
        }
        return -1;
    };
    // Size over distance is 1/2 for the near sphere, 1/200 for the far one and 0.01/2, again
    // 1/200, for the tiny one. The last two look equally small and must get the same lowest level.
    const int near = detailAt({0, 0, 2}, 1), far = detailAt({0, 0, 200}, 1),
              tiny = detailAt({0, 0, 2}, 0.01f);
    EXPECT_EQ(near, kDetailLevels - 1);
    EXPECT_EQ(far, 0);
    EXPECT_EQ(tiny, 0);
    EXPECT_EQ(detailAt({0, 0, -5}, 1), kDetailLevels - 1) << "behind the camera: no size to judge";
    // At distance 30 the level must lie strictly between the two extremes, which also means there
    // have to be at least three levels.
    EXPECT_LT(detailAt({0, 0, 30}, 1), near);
    EXPECT_GT(detailAt({0, 0, 30}, 1), far);
}

// A line is drawn as two layers of quads, a wide faint glow and a narrow bright core on top of it.
// Three points give two segments, so each layer has two quads.
TEST_F(SceneBatchTest, LinesAreGlowingRibbonsFacingTheCameraWithBlendedColours) {
    auto& line = world_.CreateObject("Line").AddComponent<engine::LineRenderer>();
    line.SetPositions({{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}});
    line.SetWidth(0.2f, 0.4f);
    line.SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    const QuadBatch& flat = Build().Flat();
    ASSERT_EQ(flat.QuadCount(), 4u);  // the glow's two segments, then the core's
    const std::vector<QuadVertex>& v = flat.Vertices();
    const QuadVertex* glow = &v[0];
    // The glow takes vertices 0 to 7. In each segment corners 0 and 1 lie across its start and
    // corners 2 and 3 across its end.
    const QuadVertex* core = &v[8];
    // The camera looks along +z at a line along x: the width runs along y, half on each side.
    EXPECT_NEAR(std::abs(core[0].position.y - core[1].position.y), 0.2f, 1e-5f);
    EXPECT_NEAR(core[0].position.y + core[1].position.y, 0, 1e-5f);
    // Corners 6 and 7 close the second segment, at the line's last point, where the width has
    // grown from 0.2 to 0.4.
    EXPECT_NEAR(std::abs(core[6].position.y - core[7].position.y), 0.4f, 1e-5f);
    EXPECT_EQ(core[0].position.z, 5);
    EXPECT_NEAR(std::abs(glow[0].position.y - glow[1].position.y), 0.2f * SceneBatch::kGlowWidth, 1e-5f);

    // The core runs from the start colour to the end colour, part way to white; the glow is the
    // plain colour, fainter, and fades out across its width (its local y stays 0).
    const auto whitened = [](glm::vec4 c) {
        // Only red, green and blue move towards white; the alpha stays, so a line that fades out
        // still does so in its core.
        return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1), SceneBatch::kCoreWhite), c.a);
    };
    EXPECT_EQ(core[0].color, whitened({1, 0, 0, 1}));
    // Corner 2 is at the middle point, half way along the line, so colour and alpha are both the
    // even mix of start and end.
    EXPECT_EQ(core[2].color, whitened({0.5f, 0, 0.5f, 0.5f}));
    EXPECT_EQ(core[7].color, whitened({0, 0, 1, 0}));
    EXPECT_EQ(core[0].params.x, static_cast<float>(Shape::Solid));
    EXPECT_EQ(glow[0].color, glm::vec4(1, 0, 0, SceneBatch::kGlowAlpha));
    EXPECT_EQ(glow[0].params.x, static_cast<float>(Shape::SoftDot));
    // The local x is -1 on one side and 1 on the other. With y at 0 along the whole ribbon the dot
    // shape fades sideways only and the segments join without dark gaps.
    EXPECT_EQ(glow[2].local, glm::vec2(-1, 0));

    // Closing the loop adds a third segment from the last point to the first: three segments in
    // two layers make 6 quads.
    line.SetLoop(true);
    EXPECT_EQ(Build().Flat().QuadCount(), 6u);
    // One point has no segment, and the loop, still switched on, must not make one from the point
    // to itself.
    line.SetPositions({{0, 0, 5}});
    EXPECT_EQ(Build().Flat().QuadCount(), 0u);
}

TEST_F(SceneBatchTest, TrailsRunFromTheHeadAndFadeWithAge) {
    auto& o = world_.CreateObject("Blade");
    auto& trail = o.AddComponent<engine::TrailRenderer>();
    trail.SetTime(1);
    trail.SetColors({1, 1, 1, 1}, {1, 1, 1, 0});
    // Each turn moves the object and then lets a quarter of a second pass. At the end the points
    // at x = 0, 1 and 2 are 0.5, 0.25 and 0 seconds old.
    for (int i = 0; i < 3; ++i) {
        o.transform().SetPosition({static_cast<float>(i), 0, 5});
        world_.Step(0.25f);
    }
    const std::vector<QuadVertex>& v = Build().Flat().Vertices();
    // Three points make two segments of one quad each. Unlike a line, a trail has no second layer
    // for a glow.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_NEAR(v[0].position.x, 2, 1e-5f);  // newest point first
    EXPECT_EQ(v[0].color.a, 1);
    EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), trail.Width(), 1e-5f);
    EXPECT_NEAR(v[7].position.x, 0, 1e-5f);
    EXPECT_NEAR(v[7].color.a, 0.5f, 1e-5f);  // the oldest point is half its life old
    // The width narrows with age as the alpha does. At half its life a point is half way from the
    // full width to the tail's share of it.
    EXPECT_NEAR(std::abs(v[6].position.y - v[7].position.y),
                trail.Width() * glm::mix(1.0f, SceneBatch::kTrailTailWidth, 0.5f), 1e-5f)
        << "and narrower";
}

TEST_F(SceneBatchTest, ParticlesAreCameraFacingDotsThatFadeOut) {
    auto& o = world_.CreateObject("Sparks");
    o.transform().SetPosition({0, 0, 5});
    auto& sparks = o.AddComponent<engine::ParticleEffect>();
    // With no steady rate and a burst of 4 the number of particles is known, and without speed
    // they do not drift while the world steps.
    sparks.SetRate(0);
    sparks.SetBurstCount(4);
    sparks.SetStartSpeed(0);
    sparks.SetLifetime(1);
    sparks.SetSize(0.5f);
    // The burst comes out during a step, so without this there would be no particles to draw.
    world_.Step(kFrame);
    ASSERT_EQ(sparks.Particles().size(), 4u);
    const std::vector<QuadVertex>& v = Build().Flat().Vertices();
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[0].params.x, static_cast<float>(Shape::SoftDot));
    // Corner 3 minus corner 0 is the particle's full size along x and y, wherever the particle
    // started. Equal depths in the two corners show that the dot faces the camera.
    EXPECT_NEAR(v[3].position.x - v[0].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v[3].position.y - v[0].position.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v[0].position.z, v[3].position.z, 1e-5f);
    // With a lifetime of 1 second the age is also the share of life spent, so the alpha left is 1
    // minus the age.
    const float age = sparks.Particles()[0].age;
    EXPECT_NEAR(v[0].color.a, 1 - age, 1e-5f);
}

// A mesh parented to the camera goes into a separate backdrop batch. The backdrop key stands for
// that picture: it must stay equal while the picture would look the same and differ once it would
// not.
TEST_F(SceneBatchTest, MeshesOnTheCameraAreTheBackdropWhosePictureChangesOnlyWithIt) {
    auto& hill = Mesh(engine::PrimitiveMesh::Sphere);
    // Being a child of the camera's object is what makes this sphere part of the backdrop; the
    // tree, otherwise the same kind of mesh, stays in the world.
    hill.object().SetParent(&camera_->object());
    hill.transform().SetLocalPosition({0, -2, 100});
    auto& tree = Mesh(engine::PrimitiveMesh::Sphere);
    tree.transform().SetPosition({0, 0, 10});
    const SceneBatch& b = Build();
    EXPECT_EQ(b.World().Instances().size(), 1u);
    ASSERT_EQ(b.Backdrop().Instances().size(), 1u);
    EXPECT_EQ(glm::vec3(b.Backdrop().Instances()[0].model[3]), glm::vec3(0, -2, 100));
    // Summed over all levels of detail, because the level chosen for the hill does not matter
    // here.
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
    // The rows are applied one after another to the same scene and are not undone, so a later row
    // starts from everything before it.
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
    // Taken before the first change. Each turn then compares with the key of the build just
    // before, so a row is judged by its own change alone.
    std::uint64_t key = b.BackdropKey();
    for (const Change& c : changes) {
        c.apply();
        const std::uint64_t next = Build().BackdropKey();
        EXPECT_EQ(next != key, c.newPicture) << c.what;
        key = next;
    }
    // Built directly, since the fixture's helper always passes 600 by 600. Only the width differs
    // from the last build.
    batch_.Build(*registry_, *camera_, 300, 600);
    EXPECT_NE(batch_.BackdropKey(), key) << "the viewport";
}

// The shadow is one soft quad laid on tagged ground within reach below the feet. Where there is
// none it goes right under the feet at full strength, so a figure on an untagged box still has
// one.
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
    // The centre is at y = 0.5 with height 1, so the top is at y = 1, over x from -3 to 3 and z
    // from 10 to 14. The untagged box below has its top at 2 + 4 / 2 = 4.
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
    // The shadow is expected this small distance above the surface, so that the two do not lie in
    // the same plane and flicker.
    const float lift = 0.03f, full = SceneBatch::kShadowAlpha, wide = SceneBatch::kShadowWidth;
    // Half a unit further above the ground's top at y = 1 than the shadow reaches.
    const float reach = SceneBatch::kShadowReach, high = 1 + reach + 0.5f;
    // Half the reach up, the alpha falls to a half but the width only to 1 - 0.5 / 2 = 0.75 of
    // itself. In the last row z = 20 is past the ground's edge at 14, so the shadow falls back to
    // the feet's own height of 1.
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
        // The boxes are mesh instances and add nothing to the flat quads, so the one quad is the
        // shadow.
        ASSERT_EQ(flat.QuadCount(), 1u);
        const QuadVertex* v = flat.Vertices().data();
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
    // The box's centre is at (8, 0.5). Straight above it the tilted top is 0.5 / cos 30 = 0.577
    // higher, and one unit further along x it rises by tan 30 = 0.577 more, so the soles stand at
    // about y = 1.655.
    figure.object().transform().SetPosition({9, slopeY, 12});
    const QuadVertex* v = Build().Flat().Vertices().data();
    const glm::vec3 along = glm::normalize(v[1].position - v[0].position);
    EXPECT_NEAR(along.y / along.x, std::tan(glm::radians(30.0f)), 1e-3f);
    // The lift goes straight up. Along the slope's normal it would raise the middle by only 0.026
    // instead of 0.03, which is outside the tolerance.
    EXPECT_NEAR((v[0].position.y + v[3].position.y) / 2, slopeY + lift, 2e-3f);
}

// The strength moves towards 1 while the time scale is between 0 and 1, and towards 0 otherwise,
// by the share of the fade time that has passed.
TEST(SlowMotionLook, FadesInWhileTimeIsSlowAndOutOtherwise) {
    struct Step {
        float timeScale;
        float seconds;
        float strength;  // after the step
    };
    const float fade = SlowMotionLook::kFadeSeconds;
    // All steps run on one object, so each starts from the strength before it: 0, 1/3, held at 1,
    // then 1 - 1/2 = 0.5, up to 1 again, 1 - 1/4 = 0.75, and held at 0.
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
    SlowMotionLook::Append(0, screen, batch);
    EXPECT_TRUE(batch.Empty());

    SlowMotionLook::Append(1, screen, batch);
    // Each quad is the triangles (0, 1, 2) and (2, 1, 3); together they cover the screen outside
    // the clear middle once (its outline has corners, so a little more than the ellipse's area).
    const auto area = [](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    };
    // The inner alpha starts at 1 because the lowest is sought. The corner alpha starts at 0, so
    // if no vertex lay exactly on a screen corner the check on it would fail.
    float covered = 0, cornerAlpha = 0, innerAlpha = 1;
    for (size_t q = 0; q < batch.QuadCount(); ++q) {
        const QuadVertex* v = &batch.Vertices()[q * 4];
        // The areas are added up, so quads that overlapped would push the sum past the upper bound
        // and a gap would bring it below the lower one.
        covered += area(v[0].position, v[1].position, v[2].position) +
                   area(v[2].position, v[1].position, v[3].position);
        // Corner 0 is looked at in every quad; the lowest alpha among them is where the ring meets
        // the clear middle.
        innerAlpha = std::min(innerAlpha, v[0].color.a);
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p(v[i].position);
            EXPECT_TRUE(p.x >= 0 && p.x <= screen.x && p.y >= 0 && p.y <= screen.y);
            EXPECT_EQ(v[i].params.x, static_cast<float>(Shape::Solid));
            if (p == glm::vec2(0, 0) || p == screen) cornerAlpha = v[i].color.a;
        }
    }
    const float k = SlowMotionLook::kClearMiddle;
    // The clear middle is an ellipse with axes k times the screen's width and height. Its area is
    // pi / 4 * k * k of the screen's 540 * 960, and the ring is the rest.
    const float ring = screen.x * screen.y * (1 - glm::pi<float>() * k * k / 4);
    // Straight edges between points on an ellipse cut off a little of it, so the ring covers
    // slightly more than the exact area but less than 5 percent more.
    EXPECT_GT(covered, ring);
    EXPECT_LT(covered, ring * 1.05f);
    EXPECT_GT(cornerAlpha, 0.4f);
    EXPECT_EQ(innerAlpha, 0) << "clear where the ring meets the middle";

    QuadBatch half;
    SlowMotionLook::Append(0.5f, screen, half);
    // The strength changes only the alpha and not the shape, so the same vertex can be compared in
    // both batches.
    ASSERT_EQ(half.QuadCount(), batch.QuadCount());
    EXPECT_NEAR(half.Vertices()[3].color.a, batch.Vertices()[3].color.a / 2, 1e-5f);

    // The tint is multiplied in, so 1 in each channel leaves the world's colours as they are.
    EXPECT_EQ(SlowMotionLook::Tint(0), glm::vec3(1));
    EXPECT_EQ(SlowMotionLook::Tint(1), SlowMotionLook::kCoolTint);
    EXPECT_LT(SlowMotionLook::Tint(1).r, SlowMotionLook::Tint(1).b) << "cool: less red, more blue";
}

TEST(SceneLighting, TheSkyTintsTheAmbientTheSunlightAndTheHaze) {
    engine::RenderSettings settings;
    settings.SetAmbientColor({0.4f, 0.4f, 0.4f, 1});
    engine::DirectionalLight sun;
    // The direction is given with length 2 and points down; the light's own vector must be turned
    // round and brought to length 1, which gives (0, 1, 0).
    sun.direction = {0, -2, 0};
    sun.color = {1, 1, 1, 1};
    sun.intensity = 2;

    settings.SetSky({"none", {0, 0, 0, 0}, {0, 0, 0, 0}});
    const SceneLighting bare = LightingFor(sun, settings);
    EXPECT_EQ(bare.toLight, glm::vec3(0, 1, 0));
    EXPECT_EQ(bare.color, glm::vec3(2));
    // Without a sky the ambient colour passes through unchanged, and the sunlight is just colour
    // times intensity, 1 * 2.
    EXPECT_EQ(bare.skyAmbient, glm::vec3(0.4f));
    EXPECT_EQ(bare.rimColor, glm::vec3(0));
    EXPECT_EQ(bare.haze.z, 0) << "no sky, no haze";

    engine::SkyMaterial night{"night", {0, 0, 1, 1}, {0.2f, 0.1f, 0.3f, 1}};
    night.sunlight = {0.5f, 0.5f, 1, 1};
    settings.SetSky(night);
    const SceneLighting dark = LightingFor(sun, settings);
    // The sky's sunlight colour multiplies the sun's: (0.5, 0.5, 1) * 2 gives (1, 1, 2).
    EXPECT_EQ(dark.color, glm::vec3(1, 1, 2));
    EXPECT_GT(dark.skyAmbient.b, dark.skyAmbient.r) << "blue from above, like the sky's top";
    EXPECT_GT(bare.groundAmbient.r, bare.groundAmbient.b * 1.3f) << "light bounced off the ground is warm";
    EXPECT_GT(bare.groundAmbient.r, dark.groundAmbient.r) << "and weaker in weaker sunlight";
    // The haze takes the sky's horizon colour, so distant things fade into what is drawn behind
    // them.
    EXPECT_EQ(dark.hazeColor, glm::vec3(0.2f, 0.1f, 0.3f));
    EXPECT_GT(dark.haze.z, 0);
    EXPECT_GT(dark.haze.x, 30) << "the play plane, some 25 units off, stays clear";
}

TEST_F(SceneBatchTest, TheSkyMeetsTheHorizonWhereverTheCameraLooks) {
    const engine::SkyMaterial sky{"day", {0, 0, 1, 1}, {1, 1, 1, 1}};
    const glm::vec2 screen(600, 600);
    // Gives the horizon's height on the screen for a camera pitched down by these degrees. Heights
    // grow upwards: level it is 600 / 2 = 300, and 12 degrees down it is 300 + 300 * 0.2126 /
    // 0.5774, about 410.
    const auto horizon = [&](float pitch) {
        camera_->transform().SetEulerAngles({pitch, 0, 0});
        QuadBatch out;
        AppendSky(sky, Build(), screen, out);
        // One quad fills the screen below the horizon and two the sky above it, so the first
        // vertex has the horizon's colour and the last the top's.
        EXPECT_EQ(out.QuadCount(), 3u);
        EXPECT_EQ(out.Vertices()[0].color, sky.horizonColor) << "below the horizon";
        EXPECT_EQ(out.Vertices().back().color, sky.topColor) << "at the top";
        return out.Vertices()[2].position.y;  // the top of the part below the horizon
    };
    EXPECT_NEAR(horizon(0), 300, 1e-3f);
    // Looking 12 degrees down (60 degrees from top to bottom) lifts the horizon.
    EXPECT_NEAR(horizon(12), 300 + 300 * std::tan(glm::radians(12.0f)) / std::tan(glm::radians(30.0f)), 0.5f);

    QuadBatch none;
    // A sky without colour adds no quads at all.
    AppendSky({"none", {0, 0, 0, 0}, {0, 0, 0, 0}}, Build(), screen, none);
    EXPECT_TRUE(none.Empty());
}

TEST(Figure, StyleComesFromTheMeshIdAndKeepsThePieceCount) {
    const std::pair<const char*, FigureStyle> cases[] = {{"ninja_default", FigureStyle::Ninja},
                                                         {"", FigureStyle::Ninja},
                                                         {"enemy_default", FigureStyle::Enemy},
                                                         {"hostage", FigureStyle::Hostage}};
    for (const auto& [id, style] : cases) {
        EXPECT_EQ(FigureStyleFor(id), style) << id;
        std::vector<engine::MeshInstance> pieces;
        AppendFigure(glm::mat4(1), engine::Pose(), {}, pieces, style);
        // The count takes no style, so every style must be made of the same number of pieces.
        EXPECT_EQ(static_cast<int>(pieces.size()), FigurePieceCount()) << id;
    }
    // The styles differ in the face: the ninja's slit, the enemy's band, the hostage's hair.
    const engine::Rgba face{0, 1, 0, 1};
    // The face's colour is the sixth material. Its green is used nowhere else in the list, so the
    // one piece that carries it can be found by colour.
    const std::vector<engine::Material> materials{{"suit", {0, 0, 0, 1}}, {"head", {0, 0, 0, 1}}, {}, {}, {},
                                                  {"face", face}};
    std::vector<glm::mat4> faces;
    for (FigureStyle style : {FigureStyle::Ninja, FigureStyle::Enemy, FigureStyle::Hostage}) {
        std::vector<engine::MeshInstance> pieces;
        AppendFigure(glm::mat4(1), engine::Pose(), materials, pieces, style);
        const auto isFace = [&](const engine::MeshInstance& p) { return p.color == face; };
        // Stops here unless there is exactly one match, since the search below is dereferenced
        // without a check.
        ASSERT_EQ(std::count_if(pieces.begin(), pieces.end(), isFace), 1);
        faces.push_back(std::find_if(pieces.begin(), pieces.end(), isFace)->world);
    }
    // In the world matrix the y of column 1 is the piece's height and column 3 is its position.
    // The figure faces +z, so a negative z is towards the back.
    EXPECT_LT(faces[0][1].y, faces[1][1].y) << "the enemy's band is taller than the ninja's slit";
    EXPECT_LT(faces[1][3].z, faces[0][3].z + 0.05f);
    EXPECT_LT(faces[2][3].z, 0) << "the hostage's hair sits towards the back of the head";
}

TEST(Figure, FootprintIsUnderTheHipsAtTheSoles) {
    std::vector<engine::MeshInstance> pieces;
    // The scale is applied first and the move second, so the origin lands on (3, 2, 1) unscaled.
    const glm::mat4 placed = glm::scale(glm::translate(glm::mat4(1), {3, 2, 1}), glm::vec3(2));
    const FigureFootprint rest = AppendFigure(placed, engine::Pose(), {}, pieces);
    EXPECT_NEAR(glm::distance(rest.centre, glm::vec3(3, 2, 1)), 0, 0.02f) << "soles on the object's origin";
    EXPECT_FLOAT_EQ(rest.scale, 2);

    engine::Pose kneeling;  // the hips down and forward: one shin flat on the ground
    // The footprint follows the hips: with the soles at 0 at rest, an offset of -0.3 puts the
    // centre at y = -0.3, and the 0.1 forward shows in z.
    kneeling.hipsOffset = {0, -0.3f, 0.1f};
    const FigureFootprint low = AppendFigure(glm::mat4(1), kneeling, {}, pieces);
    EXPECT_NEAR(low.centre.y, -0.3f, 0.02f);
    EXPECT_NEAR(low.centre.z, 0.1f, 1e-5f);
}

// A 400 by 800 screen with one canvas whose units are pixels, so the rectangles given to the
// images can be compared directly with the vertices.
class InterfaceTest : public ::testing::Test {
protected:
    InterfaceTest() {
        world_.AddModule<engine::Screen>().SetSize(400, 800);
        world_.AddModule<engine::Input>();
        ui_ = &world_.AddModule<engine::UiSystem>(world_);
        auto& canvas = world_.CreateObject("Canvas").AddComponent<engine::Canvas>();
        canvas.SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        canvas_ = &canvas.object();
    }
    // Anchors and pivot are all at the lower left corner. That makes the anchored position the
    // image's own lower left corner and the size delta its full size.
    engine::UIImage& Image(engine::PixelRect r) {
        auto& o = world_.CreateObject("Image", canvas_);
        auto& rect = o.AddComponent<engine::UIRect>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({r.x, r.y});
        rect.SetSizeDelta({r.width, r.height});
        return o.AddComponent<engine::UIImage>();
    }

    engine::World world_;
    engine::UiSystem* ui_;
    engine::Object* canvas_;
    Fonts fonts_;
    // Must come after the fonts, which it is built from. The tests load the fonts only later and
    // still get glyphs, so the painter has to look at this same object and not at a copy.
    InterfacePainter painter_{fonts_};
    QuadBatch batch_;
};

// The screen rectangle a quad covers: its lowest and highest corner.
struct QuadBounds {
    glm::vec2 low{0}, high{0};
    glm::vec2 Centre() const { return (low + high) / 2.0f; }
    // Strict on all four sides: a rectangle that touches the outer one's edge is not enclosed.
    bool Encloses(const QuadBounds& inner) const {
        return low.x < inner.low.x && low.y < inner.low.y && high.x > inner.high.x && high.y > inner.high.y;
    }
};

// Takes the first of a quad's four vertices and looks at all of them, so it does not depend on
// which corner comes first.
QuadBounds BoundsOf(const QuadVertex* quad) {
    QuadBounds b{glm::vec2(quad[0].position), glm::vec2(quad[0].position)};
    for (int i = 1; i < 4; ++i) {
        b.low = glm::min(b.low, glm::vec2(quad[i].position));
        b.high = glm::max(b.high, glm::vec2(quad[i].position));
    }
    return b;
}

TEST_F(InterfaceTest, FillsCutTheImageFromItsStartingEdge) {
    struct Case {
        engine::FillMethod fill;
        float amount;
        size_t quads;
        engine::PixelRect drawn;
        float radial;
    };
    const engine::PixelRect r{10, 20, 100, 50};
    // A quarter of the width is 25 and of the height 12.5. A radial fill keeps the whole quad and
    // passes the amount on in params.y, where -1 means no radial cut; without a fill method the
    // amount is ignored.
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
        batch_.Clear();
        painter_.Build(*ui_, batch_);
        ASSERT_EQ(batch_.QuadCount(), c.quads);
        // With nothing filled there is no quad, so there are no vertices to look at.
        if (c.quads == 0) continue;
        const std::vector<QuadVertex>& v = batch_.Vertices();
        EXPECT_EQ(glm::vec2(v[0].position), glm::vec2(c.drawn.x, c.drawn.y));
        EXPECT_EQ(glm::vec2(v[3].position), glm::vec2(c.drawn.x + c.drawn.width, c.drawn.y + c.drawn.height));
        EXPECT_EQ(v[0].params.y, c.radial);
        EXPECT_EQ(v[0].params.z, 2) << "the shape keeps the aspect of the whole image";
        // The cut shape shows its own left or bottom part, not a squeezed whole.
        EXPECT_EQ(v[3].local.x, c.fill == engine::FillMethod::Horizontal ? -0.5f : 1);
        // Local coordinates run from -1 to 1 over the whole image, so a quarter of the way is -1 +
        // 0.25 * 2 = -0.5.
        EXPECT_EQ(v[3].local.y, c.fill == engine::FillMethod::Vertical ? -0.5f : 1);
    }
}

// Of four images the one with alpha 0 and the disabled one give no quads, so the coin's quad
// follows directly on the background's.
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
    ASSERT_EQ(batch_.QuadCount(), 2u);
    EXPECT_EQ(batch_.Vertices()[0].color, glm::vec4(0, 0, 1, 1));
    // A drawn sprite keeping its aspect is a square in the middle of the rect.
    const QuadVertex* c = &batch_.Vertices()[4];
    EXPECT_EQ(c[0].params.x, static_cast<float>(IconShape(Icon::Coin)));
    // The rect is 20 by 10, so the square has side 10 and starts (20 - 10) / 2 = 5 to the right of
    // x = 5. It covers 10 to 20 across and 5 to 15 up.
    EXPECT_EQ(glm::vec2(c[0].position), glm::vec2(10, 5));
    EXPECT_EQ(glm::vec2(c[3].position), glm::vec2(20, 15));
}

TEST_F(InterfaceTest, TextsBecomeGlyphQuadsWithAnOutlineUnderneath) {
    fonts_.Load(VELKARO_FONT_DIR);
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
    // The two outline quads come first and the two glyphs over them, so vertex 8 starts the first
    // real glyph.
    ASSERT_EQ(batch_.QuadCount(), 4u);
    const std::vector<QuadVertex>& v = batch_.Vertices();
    EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
    // params.y is the value at which the shape's edge is drawn; a lower one lies further out.
    EXPECT_LT(v[0].params.y, v[8].params.y) << "the outline's edge lies outside the glyph's";
    EXPECT_EQ(v[8].color, glm::vec4(1));
}

TEST_F(InterfaceTest, RaisedButtonsSinkWhilePressedAndTurnGreyWhenDisabled) {
    engine::UIImage& face = Image({100, 100, 200, 80});
    face.SetSprite("button");
    face.SetColor({0.2f, 0.6f, 1, 1});
    auto& button = face.object().AddComponent<engine::UIButton>();
    auto& icon = world_.CreateObject("Icon", &face.object());
    auto& iconRect = icon.AddComponent<engine::UIRect>();
    iconRect.SetSizeDelta({40, 40});
    icon.AddComponent<engine::UIImage>().SetSprite("gear");
    // Quads: shadow, bottom edge, face, gloss, then the icon on the button.
    const auto build = [&] {
        batch_.Clear();
        painter_.Build(*ui_, batch_);
        EXPECT_EQ(batch_.QuadCount(), 5u);
        // The lambda returns a copy of the vertices. The raised, pressed and disabled states can
        // therefore be compared with each other although they share one batch.
        return batch_.Vertices();
    };
    const auto quad = [](const std::vector<QuadVertex>& v, int i) { return &v[static_cast<size_t>(i) * 4]; };

    const std::vector<QuadVertex> up = build();
    EXPECT_EQ(quad(up, 0)->params.x, static_cast<float>(Shape::Shadow));
    const QuadBounds edge = BoundsOf(quad(up, 1)), top = BoundsOf(quad(up, 2));
    EXPECT_EQ(top.low, glm::vec2(100, 100)) << "the face is where the button is";
    EXPECT_LT(edge.low.y, top.low.y) << "the edge shows below the face, so the button looks raised";
    EXPECT_EQ(edge.low.x, top.low.x);
    EXPECT_EQ(edge.high.x, top.high.x);
    EXPECT_LT(quad(up, 1)->color.b, quad(up, 2)->color.b) << "the edge is darker";
    EXPECT_EQ(quad(up, 4)->params.x, static_cast<float>(IconShape(Icon::Gear)));

    auto& input = *world_.GetModule<engine::Input>();
    // The point (200, 140) is the middle of the button, which spans 100 to 300 across and 100 to
    // 180 up. The press takes effect only when the world steps.
    input.FeedPointer({engine::PointerEventKind::Down, {200, 140}});
    world_.Step(kFrame);
    ASSERT_TRUE(button.IsPressed());
    const std::vector<QuadVertex> down = build();
    EXPECT_EQ(quad(down, 1)->position, quad(up, 1)->position) << "the edge stays";
    // The face moves down, so its lower edge drops by this much. It has to be less than the part
    // of the edge that shows while the button is up.
    const float sunk = top.low.y - BoundsOf(quad(down, 2)).low.y;
    EXPECT_GT(sunk, 0) << "the pressed face sinks";
    EXPECT_LT(sunk, top.low.y - edge.low.y) << "but not past the edge: the button stays in one piece";
    EXPECT_NEAR(BoundsOf(quad(up, 4)).low.y - BoundsOf(quad(down, 4)).low.y, sunk, 1e-4f)
        << "what is on it sinks with it";
    EXPECT_LT(quad(down, 2)->color.b, quad(up, 2)->color.b);

    // Released away from the button and before it is switched off, so the next build shows the
    // disabled look alone and not a pressed one.
    input.FeedPointer({engine::PointerEventKind::Up, {5, 5}});
    button.SetInteractable(false);
    world_.Step(kFrame);
    const std::vector<QuadVertex> off = build();
    EXPECT_EQ(quad(off, 2)->position, quad(up, 2)->position);
    const glm::vec4 grey = quad(off, 2)->color;
    // Equal channels mean no hue is left of the blue the image was given.
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    EXPECT_FLOAT_EQ(grey.g, grey.b);
}

TEST_F(InterfaceTest, CardsCastASoftShadowAndHaveARim) {
    engine::UIImage& card = Image({100, 100, 300, 400});
    card.SetSprite("panel");
    card.SetColor({0.1f, 0.1f, 0.2f, 0.5f});
    painter_.Build(*ui_, batch_);
    ASSERT_EQ(batch_.QuadCount(), 3u);  // shadow, rim, face
    const std::vector<QuadVertex>& v = batch_.Vertices();
    // Where the card was put: from (100, 100), with 300 by 400 added. The rim fills exactly this
    // and the face is set inside it, so the card does not grow.
    const QuadBounds placed{{100, 100}, {400, 500}};
    const QuadBounds shadow = BoundsOf(&v[0]), rim = BoundsOf(&v[4]), face = BoundsOf(&v[8]);
    EXPECT_EQ(v[0].params.x, static_cast<float>(Shape::Shadow));
    EXPECT_TRUE(shadow.Encloses(placed)) << "the blurred shadow shows all round the card";
    EXPECT_LT(shadow.Centre().y, placed.Centre().y) << "lowered, as if lit from above";
    EXPECT_EQ(shadow.Centre().x, placed.Centre().x);
    EXPECT_LT(v[0].color.a, 0.5f) << "fainter than the card";
    EXPECT_GT(v[4].color.r, v[8].color.r) << "the rim is lighter than the face";
    EXPECT_TRUE(rim.Encloses(face)) << "the rim shows on every side of the face";
    EXPECT_EQ(rim.low, placed.low) << "and the card keeps its place and size";
    EXPECT_EQ(rim.high, placed.high);
}

TEST_F(InterfaceTest, LooksGiveIconsTheirColourAndBadgesTheirLabel) {
    fonts_.Load(VELKARO_FONT_DIR);
    engine::UIImage& done = Image({0, 0, 40, 40});
    done.SetSprite("level_completed");
    done.SetColor({1, 1, 1, 0.5f});
    engine::UIImage& badge = Image({100, 0, 80, 36});
    badge.SetSprite("soon_badge");
    badge.SetColor({1, 1, 1, 0.25f});
    painter_.Build(*ui_, batch_);
    const std::vector<QuadVertex>& v = batch_.Vertices();
    // Only the two shapes are certain here, as the label's glyphs depend on a font.
    ASSERT_GE(batch_.QuadCount(), 2u);
    EXPECT_EQ(v[0].params.x, static_cast<float>(IconShape(Icon::LevelDone)));
    // The sprite's look replaces the white the image was given, while the alpha still comes from
    // the image.
    EXPECT_EQ(glm::vec3(v[0].color), *LookForSprite("level_completed").color);
    EXPECT_EQ(v[0].color.a, 0.5f) << "the image's alpha stays";
    EXPECT_EQ(v[4].params.x, static_cast<float>(Shape::RoundedRect));
    // The badge's label uses the bold font, so having the regular one is not enough to go on.
    if (!fonts_.bold) GTEST_SKIP() << "no font";
    ASSERT_EQ(batch_.QuadCount(), 2u + 4u) << "S, O, O, N";
    // Starts after the icon's and the badge's own quads and looks at the first vertex of each
    // glyph.
    for (size_t i = 8; i < v.size(); i += 4) {
        EXPECT_EQ(v[i].params.x, static_cast<float>(Shape::Glyph));
        EXPECT_EQ(v[i].color.a, 0.25f) << "the label fades with its badge";
    }
}

}  // namespace
}  // namespace app

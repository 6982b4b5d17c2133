/*
 * Builds objects with render components from JSON and checks that the fields arrive, survive
 * cloning and report bad input. The fixture registers the component types by name first, since the
 * JSON refers to them by those names. Good entries go through BuildObject, and the main test then
 * puts the built object and its clone through the same checks. Bad entries must give a null object
 * and an error text that tells what was wrong.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/loader.h"
#include "render_fixture.h"

namespace engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Stands in for the animation module's animator, which this module only knows by name.
class FakeAnimator : public engine::Component {};

/// A game-side component holding a sky, as a level's settings would.
class SkyHolder : public engine::Component {
public:
    // Binds the JSON key to the member, so the sky object in an asset is read straight into this
    // field.
    static void Describe(engine::FieldTable<SkyHolder>& t) { t.Field("sky", &SkyHolder::sky); }
    engine::SkyMaterial sky;
};

class RenderFieldsTest : public RenderTest {
protected:
    // Runs for each test, before its body, so the type names are known by the time an entry is
    // built.
    RenderFieldsTest() {
        engine::RegisterRenderComponents();
        engine::RegisterComponent<FakeAnimator>("Animator");
        engine::RegisterComponent<SkyHolder>("SkyHolder");
    }
};

TEST_F(RenderFieldsTest, AssetsBuildAndCloneRenderComponents) {
    // The same key takes two forms here: a skinned mesh is named by a string, while a mesh
    // renderer takes a number, where 1 gives the sphere. The second material leaves out its color
    // and must equal one with the default.
    const engine::Json entry = engine::Json::parse(R"({
        "name": "Ninja",
        "components": [{"type": "Animator"}],
        "children": [{
            "name": "Body",
            "components": [
                {"type": "SkinnedMeshRenderer", "mesh": "ninja_red",
                 "materials": [{"name": "cloth", "color": [1, 0, 0, 1]}, {"name": "skin"}]},
                {"type": "MeshRenderer", "mesh": 1, "color": [0, 1, 0, 0.5], "castShadows": false},
                {"type": "ParticleEffect", "rate": 0, "burstCount": 3, "seed": 9, "playOnAwake": false},
                {"type": "Camera", "fieldOfView": 40, "orthographic": true}
            ]
        }]
    })");
    std::string error;
    engine::Object* root = engine::BuildObject(world, entry, "ninja.json", nullptr, &error);
    ASSERT_NE(root, nullptr) << error;

    // The list is filled before the loop body first runs, so the clone is taken from the root as
    // built and not from one the checks have touched.
    for (engine::Object* o : {root, engine::Instantiate(*root)}) {
        ASSERT_NE(o, nullptr);
        engine::Object* body = o->FindChild("Body");
        ASSERT_NE(body, nullptr);
        auto* skin = body->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->MeshId(), "ninja_red");
        EXPECT_THAT(skin->Materials(),
                    ElementsAre(engine::Material{"cloth", {1, 0, 0, 1}}, engine::Material{"skin"}));
        // The animator sits on the root and the skin on its child. For the clone this must be the
        // clone's own animator, not the one of the original, or both bodies would follow one pose.
        EXPECT_EQ(skin->PoseSource(), o->GetComponent<FakeAnimator>());

        auto* mesh = body->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(mesh->Mesh(), engine::PrimitiveMesh::Sphere);
        EXPECT_EQ(mesh->Color(), engine::Rgba(0, 1, 0, 0.5f));
        EXPECT_FALSE(mesh->CastShadows());
        EXPECT_TRUE(body->GetComponent<engine::Camera>()->Orthographic());
        EXPECT_EQ(body->GetComponent<engine::Camera>()->FieldOfView(), 40);

        auto* fx = body->GetComponent<engine::ParticleEffect>();
        EXPECT_EQ(fx->Seed(), 9u);
        EXPECT_FALSE(fx->PlayOnAwake());
    }
    // The original and its clone each have one skinned renderer, and both are enabled and listed.
    EXPECT_EQ(registry->SkinnedMeshes().size(), 2u);

    // Same seed, same particles: the clone repeats the original.
    auto effects = world.FindComponents<engine::ParticleEffect>();
    ASSERT_EQ(effects.size(), 2u);
    // The asset turns play on awake off, so both effects start here, in the same frame, and can be
    // compared step by step.
    for (auto* fx : effects) fx->Play();
    Frames(3);
    // With a rate of 0 only the burst of 3 is released, however many frames pass.
    ASSERT_EQ(effects[0]->Particles().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(effects[0]->Particles()[i].velocity, effects[1]->Particles()[i].velocity);
    }
}

TEST_F(RenderFieldsTest, SkiesReadFromAssets) {
    const engine::Json entry = engine::Json::parse(
        R"({"components": [{"type": "SkyHolder", "sky": {"name": "night", "top": [0, 0, 0.1, 1]}}]})");
    engine::Object* o = engine::BuildObject(world, entry, "level.json");
    ASSERT_NE(o, nullptr);
    const engine::SkyMaterial& sky = o->GetComponent<SkyHolder>()->sky;
    EXPECT_EQ(sky.name, "night");
    EXPECT_EQ(sky.topColor, engine::Rgba(0, 0, 0.1f, 1));
    EXPECT_EQ(sky.horizonColor, engine::SkyMaterial{}.horizonColor);  // left out: the default
}

TEST_F(RenderFieldsTest, MalformedMaterialsAndSkiesAreReported) {
    // One component as JSON text, and a piece of the error it must cause.
    struct Case {
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "SkinnedMeshRenderer", "materials": ["cloth"]})", "expected a material object"},
        {R"({"type": "SkinnedMeshRenderer", "materials": [{"color": [1, 0]}]})",
         "color: expected an array of 4"},
        {R"({"type": "SkinnedMeshRenderer", "materials": [{"name": 3}]})", "name: expected a string"},
        {R"({"type": "SkinnedMeshRenderer", "materials": [{"colour": [1, 0, 0, 1]}]})",
         "unknown key \"colour\""},
        {R"({"type": "SkyHolder", "sky": "night"})", "expected a sky object"},
        {R"({"type": "SkyHolder", "sky": {"horizon": [1, 1, 1]}})", "horizon: expected an array of 4"},
    };
    for (const Case& c : cases) {
        // Adds the component text to any failure below, which tells the rows of the table apart.
        SCOPED_TRACE(c.component);
        // Wraps the component as the only element of the components array, the shape BuildObject
        // reads.
        engine::Json entry{{"components", engine::Json::array({engine::Json::parse(c.component)})}};
        std::string error;
        // One bad field fails the whole build: no object comes back, and the reason is left in the
        // error string. A misspelled key such as colour counts as bad too and is not skipped.
        EXPECT_EQ(engine::BuildObject(world, entry, "bad.json", nullptr, &error), nullptr);
        EXPECT_THAT(error, HasSubstr(c.expected));
    }
}

}  // namespace
}  // namespace engine_test

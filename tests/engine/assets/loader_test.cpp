/*
 * Tests how JSON files become templates and scenes: ids resolve to objects, fields are set before
 * components wake, and template instances take overrides without changing the template. Files are
 * written first, then loaded through Resources or through the world, whose scene source the
 * fixture installs. Results are read from the objects, from the journal of component hooks and
 * from the captured log. Further tests cover malformed files, an unknown scene and a load spread
 * over frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "asset_fixture.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/scene_source.h"

namespace engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Root -> Arm -> Hand. The root's probe refers to its child and to a grandchild's probe, and
// to the root of another template, which is outside the tree.
constexpr const char* kTrio = R"json({
  "name": "Trio",
  "components": [{"type": "Probe", "_count": 7, "_list": [4, 5], "_turn": [0, 45, 0],
                  "_target": {"ref": "arm"}, "_peer": {"ref": "hand", "component": "Probe"},
                  "_other": {"asset": "Prefabs/Other"}}],
  "children": [
    {"id": "arm", "name": "Arm", "position": [0, 1, 0], "children": [
      {"id": "hand", "name": "Hand",
       "components": [{"type": "Marker"}, {"type": "Probe", "_target": {"ref": "arm"}}]}
    ]}
  ]
})json";

class LoaderTest : public AssetTest {
protected:
    LoaderTest() {
        Write("Prefabs/Trio.json", kTrio);
        Write("Prefabs/Other.json", R"({"components": [{"type": "Marker"}]})");
        // LoadScene needs this source to turn a bare name into a file: "Level" is read from
        // Scenes/Level.json.
        world.SetSceneSource(engine::JsonSceneSource(world));
    }
};

TEST_F(LoaderTest, SceneWithNestedChildrenAndReferences) {
    // Ids are strings or integers; the camera is a later root, referred to before it exists.
    Write("Scenes/Level.json", R"json({"objects": [
      {"id": "hero", "name": "Hero", "tag": "Player", "layer": 3,
       "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Probe", "_count": 7, "_speed": 2.5, "_flag": true, "_label": "hi",
                       "_offset": [1, 0, -1], "_turn": [0, 0, 90], "_mode": 2, "_list": [1, 2, 3],
                       "_target": {"ref": "sword"}, "_peer": {"ref": 7, "component": "Probe"}}],
       "children": [
         {"id": "sword", "name": "Sword", "active": false, "children": [
           {"name": "Tip", "components": [{"type": "Probe"}]}
         ]}
       ]},
      {"id": 7, "name": "Camera",
       "components": [{"type": "Marker"}, {"type": "Probe", "enabled": false, "_target": {"ref": "hero"}}]}
    ]})json");
    std::string error;
    // The error text is streamed into the assertion, so a failed load reports its own reason.
    ASSERT_TRUE(world.LoadScene("Level", &error)) << error;

    engine::Object* hero = world.Find("Hero");
    engine::Object* camera = world.Find("Camera");
    ASSERT_TRUE(hero && camera);
    EXPECT_EQ(hero->Tag(), "Player");
    EXPECT_EQ(hero->Layer(), 3);
    EXPECT_EQ(hero->transform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(hero->transform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(hero->transform().LocalScale(), glm::vec3(2));

    auto* probe = hero->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->offset, glm::vec3(1, 0, -1));
    EXPECT_NEAR(engine::Transform::QuatToEuler(probe->turn).z, 90, 1e-3);
    // The file gives the enum as the integer 2, which must arrive as the matching enumerator.
    EXPECT_EQ(probe->mode, Mode::Jump);
    EXPECT_THAT(probe->list, ElementsAre(1, 2, 3));

    // The sword is inactive, so Find misses it; the reference still reaches it.
    ASSERT_NE(probe->target.Get(), nullptr);
    EXPECT_EQ(probe->target->Name(), "Sword");
    EXPECT_EQ(probe->target->Parent(), hero);
    EXPECT_FALSE(probe->target->ActiveSelf());
    EXPECT_NE(probe->target->FindChild("Tip"), nullptr);
    // The named type skips the camera's first component; a later root is reachable.
    auto* cameraProbe = camera->GetComponent<Probe>();
    // Camera's id is the integer 7 in the file, and the reference to it uses the integer as well.
    EXPECT_EQ(probe->peer.Get(), cameraProbe);
    EXPECT_EQ(cameraProbe->target.Get(), hero);
    EXPECT_FALSE(cameraProbe->Enabled());

    // Hooks: the disabled probe woke but was not enabled; the probe under the inactive sword
    // did neither.
    EXPECT_THAT(Journal(), ElementsAre("Hero.Awake", "Hero.OnEnable", "Camera.Awake"));
}

// The counts 1 to 4 differ per object, so a component waking with another's values, or with
// defaults, would be noticed.
TEST_F(LoaderTest, AwakeRunsOnceInTreeOrderAfterEveryFieldIsSet) {
    Write("Prefabs/Chain.json",
          R"json({"name": "A", "components": [{"type": "Probe", "_count": 1, "_target": {"ref": "c"}}],
      "children": [
        {"name": "B", "components": [{"type": "Probe", "_count": 2}], "children": [
          {"id": "c", "name": "C", "components": [{"type": "Probe", "_count": 3}]}]},
        {"name": "D", "components": [{"type": "Probe", "_count": 4}]}
      ]})json");
    engine::Object* tpl = engine::Resources::Load("Prefabs/Chain");
    ASSERT_NE(tpl, nullptr);
    // Checked before Instantiate, since the copy's own hooks fill the same journal.
    EXPECT_TRUE(Journal().empty()) << "a template never wakes";

    engine::Object* copy = engine::Instantiate(*tpl);
    ASSERT_NE(copy, nullptr);
    // A few frames run so that a hook fired again by a later frame would show up as an extra
    // journal entry.
    for (int i = 0; i < 3; ++i) world.Step(kFrame);

    // The order is depth first, with Awake and OnEnable paired for each component. C is a child of
    // B, so it comes before D, the second child of A.
    EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake",
                                       "C.OnEnable", "D.Awake", "D.OnEnable"));
    for (Probe* p : copy->GetComponentsInChildren<Probe>()) {
        EXPECT_EQ(p->awakeCalls, 1) << p->ObjectName();
        // countAtAwake holds what the component saw in Awake; equality with the final value shows
        // the field was set before the hook ran.
        EXPECT_EQ(p->countAtAwake, p->count) << p->ObjectName();
    }
    // A's reference to its grandchild was already set when A woke, before C existed awake.
    auto* a = copy->GetComponent<Probe>();
    EXPECT_EQ(a->targetAtAwake, copy->FindChild("C"));
    for (Probe* p : tpl->GetComponentsInChildren<Probe>(true)) EXPECT_EQ(p->awakeCalls, 0);
}

TEST_F(LoaderTest, TemplateInstancesTakeOverridesAndExtraChildren) {
    // The second instance gives no name, so it keeps the template's name "Trio". Overrides are
    // keyed by component type and then by field.
    Write("Scenes/Wave.json", R"json({"objects": [
      {"id": "boss", "name": "Boss", "components": [{"type": "Marker"}]},
      {"template": "Prefabs/Trio", "id": "e1", "name": "Enemy1", "position": [5, 0, 0], "tag": "Enemy",
       "overrides": {"Probe": {"_count": 42, "_other": {"ref": "boss"}}, "Marker": {"enabled": false}},
       "children": [{"name": "Hat", "components": [{"type": "Probe", "_target": {"ref": "e1"}}]}]},
      {"template": "Prefabs/Trio", "id": "e2", "active": false}
    ]})json");
    std::string error;
    ASSERT_TRUE(world.LoadScene("Wave", &error)) << error;

    engine::Object* tpl = engine::Resources::Load("Prefabs/Trio");
    engine::Object* boss = world.Find("Boss");
    engine::Object* e1 = world.Find("Enemy1");
    ASSERT_TRUE(tpl && boss && e1);
    EXPECT_EQ(e1->transform().LocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(e1->Tag(), "Enemy");
    auto* p1 = e1->GetComponent<Probe>();
    EXPECT_EQ(p1->count, 42);
    EXPECT_EQ(p1->other.Get(), boss) << "an override names an id of the enclosing file";
    EXPECT_THAT(p1->list, ElementsAre(4, 5)) << "fields not overridden come from the template";
    // The override of Marker reached the first one in the copy: on the grandchild.
    EXPECT_FALSE(e1->FindChild("Hand")->GetComponent<Marker>()->Enabled());
    // The template's own references point inside this copy.
    EXPECT_EQ(p1->target.Get(), e1->FindChild("Arm"));
    EXPECT_EQ(p1->peer.Get(), e1->FindChild("Hand")->GetComponent<Probe>());

    engine::Object* hat = e1->FindChild("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->Parent(), e1);
    // Hat was added in the scene file, so its reference uses an id from that file and reaches the
    // instance root that carries the id.
    EXPECT_EQ(hat->GetComponent<Probe>()->target.Get(), e1);

    // The second instance keeps the template's values and name, and its own copies.
    engine::Object* e2 = nullptr;
    // Find does not return inactive objects, so the second instance is looked up in the full list.
    // The template root is also named "Trio", and the scene check keeps it from being taken for
    // the instance.
    for (engine::Object* o : world.Objects()) {
        if (o->Name() == "Trio" && o->Scene() == world.ActiveScene()) e2 = o;
    }
    ASSERT_NE(e2, nullptr);
    EXPECT_FALSE(e2->ActiveSelf());
    auto* p2 = e2->GetComponent<Probe>();
    EXPECT_EQ(p2->count, 7);
    // The instance is inactive from the start, so its probe has not woken.
    EXPECT_EQ(p2->awakeCalls, 0);
    EXPECT_EQ(p2->target.Get(), e2->FindChild("Arm"));
    // This instance has no override for the field, so it still refers to the template named in
    // Trio, not to Boss as the first instance does.
    EXPECT_EQ(p2->other.Get(), engine::Resources::Load("Prefabs/Other"));

    // The template itself is untouched.
    EXPECT_EQ(tpl->GetComponent<Probe>()->count, 7);
    EXPECT_TRUE(tpl->FindChild("Hand")->GetComponent<Marker>()->Enabled());
    EXPECT_EQ(tpl->FindChild("Hat"), nullptr);
}

// One malformed file with its expected message. The mentions are searched separately, so the
// wording between them may change without breaking the test.
struct MalformedCase {
    const char* label;
    const char* content;                // of Prefabs/Bad.json
    std::vector<const char*> mentions;  // parts the error must name
};

TEST_F(LoaderTest, MalformedAssetsSayWhereAndLeaveNothingBehind) {
    Write("Prefabs/Good.json",
          R"({"name": "Good", "components": [{"type": "Probe"}], "children": [{"name": "G1"}]})");
    // Good is loaded and cached before the loop, so its objects are already part of each snapshot.
    // If it were first loaded by one of the cases, its template would stay behind and the
    // comparison of live objects would fail.
    ASSERT_NE(engine::Resources::Load("Prefabs/Good"), nullptr);

    // Several cases place an instance of Good before the faulty child, so part of the tree may
    // already exist when the error is found and has to be removed again. The self-instancing case
    // must end with an error instead of recursing without end.
    const std::vector<MalformedCase> cases = {
        {"not JSON", R"({"name": "Root", )", {"Prefabs/Bad.json", "not valid JSON", "line 1"}},
        {"unknown component type",
         R"({"name": "Root", "children": [{"template": "Prefabs/Good"},
            {"name": "Kid", "components": [{"type": "Nope"}]}]})",
         {"Prefabs/Bad.json", "\"Root/Kid\"", "unknown component type \"Nope\""}},
        {"unknown field",
         R"({"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Probe", "_cnt": 1}]}]})",
         {"Prefabs/Bad.json", "\"Root/Kid\"", "\"Probe\"", "unknown field \"_cnt\""}},
        {"wrong field type",
         R"({"name": "Root", "children": [{"template": "Prefabs/Good"},
            {"name": "Kid", "components": [{"type": "Probe", "_count": "seven"}]}]})",
         {"Prefabs/Bad.json", "\"Root/Kid\"", "field \"_count\"", "expected a number"}},
        {"dangling reference id",
         R"({"name": "Root", "children": [{"template": "Prefabs/Good"},
            {"id": "kid", "name": "Kid", "components": [{"type": "Probe", "_target": {"ref": "ghost"}}]}]})",
         {"Prefabs/Bad.json", "\"Root/Kid\" (id \"kid\")", "field \"_target\"", "\"ghost\""}},
        {"missing template file",
         R"({"name": "Root", "children": [{"template": "Prefabs/Missing", "name": "Enemy"}]})",
         {"Prefabs/Bad.json", "\"Root/Enemy\"", "Prefabs/Missing", "cannot open"}},
        {"template that instances itself",
         R"({"name": "Root", "children": [{"template": "Prefabs/Bad"}]})",
         {"Prefabs/Bad.json", "contains itself"}},
        {"unknown key in an entry",
         R"({"name": "Root", "children": [{"name": "Kid", "postion": [0, 0, 0]}]})",
         {"Prefabs/Bad.json", "\"Root/Kid\"", "unknown key \"postion\""}},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case overwrites the same path. A failed load must therefore not be remembered, or a
        // later case would get the outcome of an earlier one.
        Write("Prefabs/Bad.json", c.content);
        // Cleared before the load so that the error count and the first log entry belong to this
        // case alone.
        log.clear();
        // The snapshot is taken just before the load, and the list must be identical afterwards,
        // in order as well as in content.
        const std::vector<engine::Object*> before = Live();
        std::string error;
        EXPECT_EQ(engine::Resources::Load("Prefabs/Bad", &error), nullptr);
        for (const char* part : c.mentions) EXPECT_THAT(error, HasSubstr(part));
        // Logged once, as returned; nested loads do not log on their own.
        ASSERT_EQ(Count(engine::LogLevel::Error), 1);
        // Using the first entry also requires that nothing else was logged ahead of the error.
        EXPECT_EQ(log[0].second, error);
        EXPECT_EQ(Live(), before);
        // The journal is not cleared between cases, so a hook run by any earlier case would fail
        // here too. The probe in Good makes this a real check.
        EXPECT_TRUE(Journal().empty());
    }
}

// The missing file must be noticed before the current scene is torn down, otherwise the world
// would be left empty.
TEST_F(LoaderTest, AnUnknownSceneKeepsTheCurrentOne) {
    Write("Scenes/Calm.json", R"({"objects": [{"name": "Tree"}]})");
    ASSERT_TRUE(world.LoadScene("Calm"));
    std::string error;
    EXPECT_FALSE(world.LoadScene("Storm", &error));
    EXPECT_THAT(error, HasSubstr("Scenes/Storm.json"));
    EXPECT_NE(world.Find("Tree"), nullptr);
}

// Calm is loaded first so that there is an old scene whose lifetime can be followed during the
// load.
TEST_F(LoaderTest, AsyncSceneLoadPreparesOverFramesThenBuilds) {
    Write("Scenes/Calm.json", R"({"objects": [{"name": "Tree"}]})");
    Write("Scenes/Fight.json", R"json({"objects": [
      {"template": "Prefabs/Trio", "name": "E1"}, {"template": "Prefabs/Other"},
      {"template": "Prefabs/Trio", "name": "E2"}
    ]})json");
    ASSERT_TRUE(world.LoadScene("Calm"));
    // The call returns a handle whose fields are updated as frames run; the old scene stays in
    // place meanwhile.
    auto load = world.LoadSceneAsync("Fight");
    ASSERT_FALSE(load->failed) << load->error;

    std::vector<float> progress;
    // The limit of 20 frames turns a load that never finishes into a failed assertion below
    // instead of an endless loop.
    for (int i = 0; i < 20 && !load->done; ++i) {
        world.Step(kFrame);
        // Sampled once after each frame, including the finishing one, so the last sample must be
        // the completed value.
        progress.push_back(load->progress);
        // While the load is unfinished the old scene must still be there; it may go only in the
        // frame that reports completion.
        if (!load->done) {
            EXPECT_NE(world.Find("Tree"), nullptr);
        }
    }
    ASSERT_TRUE(load->done);
    EXPECT_FALSE(load->failed) << load->error;
    // Read, parse, two distinct templates, then the build.
    EXPECT_GE(progress.size(), 5u);
    // Starts at the second sample to compare each with the one before. Progress must strictly
    // rise, so a frame that reports no advance fails.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 1.0f);

    EXPECT_EQ(world.Find("Tree"), nullptr);
    engine::Object* e1 = world.Find("E1");
    ASSERT_NE(e1, nullptr);
    EXPECT_NE(world.Find("E2"), nullptr);
    // The components have woken by the time the load reports done, with no further frame needed.
    EXPECT_EQ(e1->GetComponent<Probe>()->awakeCalls, 1);
    EXPECT_EQ(e1->GetComponent<Probe>()->target.Get(), e1->FindChild("Arm"));
}

}  // namespace
}  // namespace engine_test

/*
 * Tests that copying an object tree gives a separate tree: references between its members point
 * into the copy, while references leaving the tree keep their target. One source is a template
 * loaded from JSON, the others are objects built in the scene. Each test builds its source, calls
 * Instantiate once, then compares the copy with the source, covering field values, pose, parent
 * and wake-up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "asset_fixture.h"
#include "engine/assets/instantiate.h"

namespace engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using InstantiateTest = AssetTest;

TEST_F(InstantiateTest, ReferencesInsideTheTreeGoToTheCopyAndOthersStay) {
    Write("Prefabs/Other.json", R"({"components": [{"type": "Marker"}]})");
    Write("Prefabs/Trio.json", R"json({
      "name": "Trio", "tag": "Enemy", "layer": 5,
      "components": [{"type": "Probe", "_count": 7, "_list": [4, 5], "_turn": [0, 45, 0],
                      "_target": {"ref": "arm"}, "_peer": {"ref": "hand", "component": "Probe"},
                      "_other": {"asset": "Prefabs/Other"}}],
      "children": [
        {"id": "arm", "name": "Arm", "position": [0, 1, 0], "active": false, "children": [
          {"id": "hand", "name": "Hand",
           "components": [{"type": "Probe", "enabled": false, "_target": {"ref": "arm"}}]}
        ]}
      ]})json");
    // Both files must be written before this call, because loading Trio also resolves its
    // reference to Prefabs/Other.
    engine::Object* tpl = engine::Resources::Load("Prefabs/Trio");
    engine::Object* other = engine::Resources::Load("Prefabs/Other");
    ASSERT_TRUE(tpl && other);
    EXPECT_EQ(tpl->Scene(), engine::kTemplateScene);
    EXPECT_EQ(engine::Resources::Load("Prefabs/Trio"), tpl) << "cached per path";

    engine::Object* copy = engine::Instantiate(*tpl);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, tpl);
    EXPECT_EQ(copy->Scene(), world.ActiveScene());
    EXPECT_EQ(copy->Name(), "Trio");
    EXPECT_EQ(copy->Tag(), "Enemy");
    EXPECT_EQ(copy->Layer(), 5);
    engine::Object* arm = copy->FindChild("Arm");
    // The search goes below direct children and through inactive ones: Hand sits under Arm, which
    // is inactive.
    engine::Object* hand = copy->FindChild("Hand");
    ASSERT_TRUE(arm && hand);
    EXPECT_NE(arm, tpl->FindChild("Arm"));
    EXPECT_FALSE(arm->ActiveSelf());
    EXPECT_EQ(arm->transform().LocalPosition(), glm::vec3(0, 1, 0));

    auto* probe = copy->GetComponent<Probe>();
    EXPECT_EQ(probe->count, 7);
    EXPECT_THAT(probe->list, ElementsAre(4, 5));
    // The angle was converted to a quaternion on loading and is converted back here, so it is
    // compared with a tolerance.
    EXPECT_NEAR(engine::Transform::QuatToEuler(probe->turn).y, 45, 1e-3);
    EXPECT_EQ(probe->target.Get(), arm);
    // The reference names an object and a component type, so the copy must find the probe on its
    // own Hand rather than the one in the template.
    EXPECT_EQ(probe->peer.Get(), hand->GetComponent<Probe>());
    EXPECT_EQ(probe->other.Get(), other) << "a reference out of the tree stays";
    EXPECT_EQ(hand->GetComponent<Probe>()->target.Get(), arm);
    EXPECT_FALSE(hand->GetComponent<Probe>()->Enabled());
    EXPECT_EQ(Count(engine::LogLevel::Error), 0);
}

TEST_F(InstantiateTest, CopiesASceneObjectAtAPoseUnderAParent) {
    auto& outside = world.CreateObject("Outside");
    auto& holder = world.CreateObject("Holder");
    auto& original = world.CreateObject("Original");
    auto& child = world.CreateObject("Child", &original);
    auto& childProbe = child.AddComponent<Probe>();
    auto& probe = original.AddComponent<Probe>();
    probe.count = 3;
    // One reference leaves the tree and the next stays inside it, so a single copy shows both
    // rules.
    probe.target = &outside;
    probe.peer = &childProbe;
    original.AddComponent<Stray>();
    // The parent stands off the origin so that world and local positions differ. A pose wrongly
    // taken as local would put the copy at (11, 2, 3) instead of (1, 2, 3).
    holder.transform().SetPosition({10, 0, 0});

    const glm::quat turn = engine::Transform::EulerToQuat({0, 90, 0});
    engine::Object* copy = engine::Instantiate(original, glm::vec3(1, 2, 3), turn, &holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), &holder);
    EXPECT_NEAR(glm::distance(copy->transform().Position(), glm::vec3(1, 2, 3)), 0, 1e-4);
    EXPECT_NEAR(engine::Transform::QuatToEuler(copy->transform().Rotation()).y, 90, 1e-3);

    auto* copied = copy->GetComponent<Probe>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->count, 3);
    EXPECT_EQ(copied->target.Get(), &outside);
    EXPECT_EQ(copied->peer.Get(), copy->FindChild("Child")->GetComponent<Probe>());
    EXPECT_EQ(copied->awakeCalls, 1);

    // The unregistered component is named in the log and left out; the rest is there.
    EXPECT_EQ(copy->GetComponent<Stray>(), nullptr);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "Stray"));
}

TEST_F(InstantiateTest, ACopyPlacedInsideItsOwnOriginalIsCopiedOnce) {
    auto& original = world.CreateObject("Original");
    world.CreateObject("Child", &original).AddComponent<Probe>();
    engine::Object* copy = engine::Instantiate(original, &original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), &original);
    // The two children are Child and the copy itself. The copy must hold only what the original
    // had before the call; picking up the newly attached copy as well would nest it inside itself.
    EXPECT_EQ(original.Children().size(), 2u);
    ASSERT_EQ(copy->Children().size(), 1u);
    // The copy's only child is the copied Child, which had no children of its own.
    EXPECT_TRUE(copy->Children()[0]->Children().empty());
}

}  // namespace
}  // namespace engine_test

/*
 * The prefabs used for drawing are loaded from the resources and their components and references
 * checked; the tutorial zone is then instantiated in the fixture's world and entered by the
 * player. Load only records a failure, so the tests assert on its result before they use it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "slash_fixture.h"

namespace Game::test {
namespace {

// Returns null after a failed load. The check is an EXPECT because GoogleTest's ASSERT macros
// cannot be used in a function that returns a value.
engine::Object* Load(const std::string& path) {
    std::string error;
    engine::Object* root = engine::Resources::Load(path, &error);
    EXPECT_NE(root, nullptr) << path << ": " << error;
    return root;
}

TEST_F(SlashTest, TemplatesAreWired) {
    for (const char* path : {"Prefabs/SwipeLineRenderer", "Prefabs/AlwaysLineRenderer"}) {
        const engine::Object* line = Load(path);
        ASSERT_NE(line, nullptr);
        const auto* renderer = line->GetComponent<engine::LineRenderer>();
        ASSERT_NE(renderer, nullptr) << path;
        EXPECT_FALSE(renderer->Enabled()) << path;
        // With the renderer found above, a count of one means that nothing else sits on the object
        // to be copied along.
        EXPECT_EQ(line->Components().size(), 1u) << path << ": copies of a stroke copy the whole object";
    }
    const engine::Object* swipe = Load("Prefabs/SwipeLine");
    ASSERT_NE(swipe, nullptr);
    EXPECT_NE(swipe->GetComponent<SwipeLine>(), nullptr);

    const engine::Object* markers = Load("Prefabs/Pointers");
    ASSERT_NE(markers, nullptr);
    const auto* controller = markers->GetComponent<PointersController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->_start);
    EXPECT_TRUE(controller->_end);

    for (const char* path : {"Prefabs/SlowMotionZone", "Prefabs/TutorialZone"}) {
        const engine::Object* zone = Load(path);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->Layer(), engine::kIgnoreRaycastLayer) << path;
        const auto* box = zone->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << path;
        EXPECT_TRUE(box->IsTrigger()) << path;
        const auto* mode = zone->GetComponent<SlowMotionMode>();
        ASSERT_NE(mode, nullptr) << path;
        ASSERT_EQ(mode->_pathPoints.size(), 1u) << path << ": the placeholder for the player";
        // As a child of the zone, the point moves with it wherever a level places the zone.
        EXPECT_EQ(mode->_pathPoints[0]->Parent(), zone) << path;
    }
}

TEST_F(SlashTest, TheTutorialZoneTemplateStopsTimeAndShowsItsHint) {
    engine::Object* original = Load("Prefabs/TutorialZone");
    ASSERT_NE(original, nullptr);
    // The quaternion takes w first, so this is no rotation. The position matches the x = -5 given
    // to EnterZone below.
    engine::Object* zone = engine::Instantiate(*original, {-5, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(zone, nullptr);
    world.Step(kFrame);
    const auto* tutorial = zone->GetComponent<Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->_finger);
    // The parent must be the new copy: a reference still pointing into the loaded original would
    // fail here.
    EXPECT_EQ(tutorial->_finger->Parent(), zone);
    EXPECT_FALSE(tutorial->_finger->ActiveSelf());

    EnterZone(-5);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(tutorialText->Text(), "connect enemies with a line");
    EXPECT_TRUE(tutorial->_finger->ActiveSelf());
    EXPECT_TRUE(tutorial->_arrows[0]->ActiveSelf());
}

}  // namespace
}  // namespace Game::test

/*
 * Runs the asset path end to end: controller and clip files are written to a temporary root, then
 * loaded through the engine's own resource lookup instead of from JSON in memory. One test builds
 * an object whose Animator names a controller by path and steps the world to see it play. The
 * other loads broken files and checks that the error names the files involved.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/assets/loader.h"
#include "engine/assets/resources.h"
#include "tests/engine/animation/sample_assets.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

// A temporary asset root holding the sample controller and clips as files.
class AnimationAssets : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogToStderr(false);
        engine::RegisterAnimationComponents();
        // The old root has to be read before SetRoot replaces it, because TearDown puts it back
        // for later tests in the same process.
        previousRoot_ = engine::Resources::Root();
        Write("Anim/Idle.clip.json", animation_test::kIdleClip.dump());
        Write("Anim/Attack.clip.json", animation_test::kAttackClip.dump());
        Write("Anim/Player.controller.json", animation_test::kController.dump());
        engine::Resources::SetRoot(root_.Path().string());
    }
    // Runs before the fixture's members are destroyed, so the root no longer points at the scratch
    // directory when that goes away.
    void TearDown() override {
        engine::Resources::SetRoot(previousRoot_);
        engine::SetLogToStderr(true);
    }
    void Write(const std::string& file, const std::string& text) {
        test_support::WriteFile(root_.Path() / file, text);
    }

    test_support::ScratchDir root_;
    std::string previousRoot_;
    engine::World world_;
};

TEST_F(AnimationAssets, AnimatorLoadsItsControllerFromTheControllerField) {
    const auto entry = nlohmann::json::parse(R"({
        "name": "Ninja",
        "components": [{"type": "Animator", "controller": "Anim/Player", "speed": 2, "unscaledTime": true}]
    })");
    std::string error;
    engine::Object* ninja = engine::BuildObject(world_, entry, "Test", nullptr, &error);
    ASSERT_TRUE(ninja) << error;
    auto* animator = ninja->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator && animator->Controller());
    EXPECT_EQ(animator->ControllerAsset().Path(), "Anim/Player");
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetClipLength("Attack"), 0.5f);
    EXPECT_TRUE(animator->UnscaledTime());

    // With a time scale of 0, scaled time stands still, so the steps below can advance the
    // animator only through unscaled time.
    world_.time().SetTimeScale(0);
    animator->SetTrigger("Attack");
    world_.Step(0.05f);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    // The first step takes the transition and leaves Attack at its start; this one advances it by
    // 0.05 s at speed 2, which is 0.1 s of a 0.5 s clip, or 0.2 normalised.
    world_.Step(0.05f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.05f * 2 / 0.5f, 1e-5);  // real time × speed
}

TEST_F(AnimationAssets, BrokenFilesAreReportedWithFileAndEntry) {
    Write("Anim/Broken.clip.json", R"({"name": "Broken", "length": 1, "joints": {"elbow": []}})");
    Write("Anim/UsesBroken.controller.json", R"({"states": [{"name": "S", "clip": "Anim/Broken"}]})");
    Write("Anim/NotJson.controller.json", R"({"states": [)");

    struct Case {
        const char* path;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"Anim/UsesBroken",
         {"Anim/UsesBroken.controller.json: states[0].clip: cannot load clip 'Anim/Broken'",
          "Anim/Broken.clip.json: joints.elbow: unknown joint"}},
        {"Anim/NotJson", {"Anim/NotJson.controller.json: not valid JSON"}},
        {"Anim/Missing", {"Anim/Missing.controller.json"}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::Resources::LoadAsset<engine::AnimatorController>(c.path, &error)) << c.path;
        // Each fragment is searched for separately, so a failed clip must show both the controller
        // entry that asked for it and the joint that broke it.
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

}  // namespace

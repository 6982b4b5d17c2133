/*
 * Tests how the world swaps scenes, using a fake scene source instead of files. The source hands
 * out a preparation that advances by one object per slice and builds its objects in the world once
 * ready. The tests check which objects survive a switch, that a failed load leaves the current
 * scene in place, and how progress appears over frames.
 */
#include <gtest/gtest.h>

#include "engine/object/world.h"
#include "tests/support/frames.h"

namespace {

using test_support::kFrame;

// A scene made of `objects` named objects, prepared in one slice per object.
class CountingPreparation : public engine::ScenePreparation {
public:
    // `objects` must be above zero, because Advance divides by it.
    CountingPreparation(std::string prefix, int objects, bool broken = false)
        : prefix_(std::move(prefix)), total_(objects), broken_(broken) {}
    bool Failed(std::string& error) const override {
        if (broken_) error = "damaged scene file";
        return broken_;
    }
    float Advance() override {
        // Stops at the total, so further calls keep returning 1.0.
        if (done_ < total_) ++done_;
        return static_cast<float>(done_) / static_cast<float>(total_);
    }
    bool Ready() const override { return done_ == total_; }
    bool Build(engine::World& world, std::string&) override {
        // Names run from the prefix plus 0, so loading "First" yields First_0 to First_3. The
        // tests look for these names to tell which scene is present.
        for (int i = 0; i < total_; ++i) world.CreateObject(prefix_ + std::to_string(i));
        return true;
    }

private:
    std::string prefix_;
    int total_;
    bool broken_;
    int done_ = 0;
};

void UseCountingScenes(engine::World& world) {
    world.SetSceneSource(
        [](const std::string& name, std::string& error) -> std::unique_ptr<engine::ScenePreparation> {
            // There are two ways to fail: "Missing" is refused before any preparation exists,
            // while "Broken" gets one that reports its failure later.
            if (name == "Missing") {
                error = "no such scene";
                return nullptr;
            }
            return std::make_unique<CountingPreparation>(name + "_", 4, name == "Broken");
        });
}

TEST(Scenes, LoadingReplacesEveryObjectThatIsNotKept) {
    engine::World world;
    UseCountingScenes(world);
    ASSERT_TRUE(world.LoadScene("First"));
    auto& service = world.CreateObject("Service");
    auto& serviceChild = world.CreateObject("ServiceChild", &service);
    world.KeepAcrossScenes(serviceChild);  // keeps the whole tree from its root
    world.Step(kFrame);

    ASSERT_TRUE(world.LoadScene("Second"));
    world.Step(kFrame);
    EXPECT_EQ(world.ActiveSceneName(), "Second");
    EXPECT_EQ(world.Find("First_0"), nullptr);
    EXPECT_NE(world.Find("Second_3"), nullptr);
    EXPECT_EQ(world.Find("Service"), &service);
    EXPECT_EQ(world.Find("ServiceChild"), &serviceChild);
}

TEST(Scenes, AnUnknownSceneChangesNothingAndSaysWhy) {
    engine::World world;
    UseCountingScenes(world);
    ASSERT_TRUE(world.LoadScene("First"));
    std::string error;
    EXPECT_FALSE(world.LoadScene("Missing", &error));
    EXPECT_NE(error.find("no such scene"), std::string::npos);
    EXPECT_NE(world.Find("First_0"), nullptr);
    auto load = world.LoadSceneAsync("Missing");
    // The load is over before any Step, since there is nothing to prepare.
    EXPECT_TRUE(load->done);
    EXPECT_TRUE(load->failed);

    // Found broken only while preparing: the current scene still stays.
    EXPECT_FALSE(world.LoadScene("Broken", &error));
    EXPECT_NE(error.find("damaged scene file"), std::string::npos);
    auto broken = world.LoadSceneAsync("Broken");
    // Bounded, so a load that never finishes fails the check below instead of hanging the test.
    for (int i = 0; i < 10 && !broken->done; ++i) world.Step(kFrame);
    EXPECT_TRUE(broken->failed);
    EXPECT_NE(world.Find("First_0"), nullptr);
}

TEST(Scenes, AsyncLoadReportsProgressOverFramesThenSwitches) {
    engine::World world;
    UseCountingScenes(world);
    ASSERT_TRUE(world.LoadScene("First"));
    auto load = world.LoadSceneAsync("Second");
    std::vector<float> progress;
    for (int i = 0; i < 10 && !load->done; ++i) {
        world.Step(kFrame);
        progress.push_back(load->progress);
        if (!load->done) {
            // Until the load is done the old scene must stay complete, even in the frame that
            // already reports full progress.
            EXPECT_NE(world.Find("First_0"), nullptr);
        }
    }
    ASSERT_TRUE(load->done);
    EXPECT_FALSE(load->failed);
    // Four slices give a quarter each. The switch follows in a fifth frame, so 1.0 appears twice.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
    EXPECT_EQ(world.Find("First_0"), nullptr);
    EXPECT_NE(world.Find("Second_0"), nullptr);
}

}  // namespace

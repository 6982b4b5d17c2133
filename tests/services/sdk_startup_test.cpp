/*
 * Drives the start-up components for the ads and social kits and checks which calls the kits
 * receive, in what order, and how hiding the game changes the time scale. The first tests use
 * recording kits and compare their whole call lists; the recorded social kit completes its start
 * only when frames are stepped. The later ones swap in a social kit that just stores its
 * callbacks, so the test itself decides when completion or hiding happens. The last test looks
 * components up by name in the type registry.
 */
#include "services/sdk_startup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "services/services_components.h"
#include "tests/services/services_test_support.h"

namespace Game::test {
namespace {

using SdkStartupTest = ServicesWorldTest;

TEST_F(SdkStartupTest, AdsKitIsInitialisedOnlyWhenItIsNotYet) {
    w.Add<AdsKitInitializer>("AdsKitInitializer");
    EXPECT_TRUE(w.Ads().IsInitialized());
    w.Add<AdsKitInitializer>("AdsKitInitializer (second)");
    // The whole list is compared, so a repeated "initialize" from the second component would fail
    // here.
    EXPECT_EQ(ServicesWorld::CallNames(w.Ads()), std::vector<std::string>{"initialize"});
}

TEST_F(SdkStartupTest, SocialKitIsStartedThenTheActivationReported) {
    w.Add<MySocial>("MySocial");
    EXPECT_EQ(ServicesWorld::CallNames(w.Social()), std::vector<std::string>{"initialize"});
    w.Step(3);
    EXPECT_EQ(ServicesWorld::CallNames(w.Social()),
              (std::vector<std::string>{"initialize", "initialized", "activate"}));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Info), 1) << "the success line";
}

TEST_F(SdkStartupTest, AlreadyInitialisedKitGetsOneActivationAndNoInitialisation) {
    w.Social().Initialize([] {}, [](bool) {});
    // One frame lets the kit finish its start. Clearing the calls afterwards leaves only what the
    // components cause, so an "initialize" in the final list could come only from them.
    w.Step();
    w.Social().ClearCalls();

    w.Add<MySocial>("MySocial");
    auto& copy = w.world.CreateObject("MySocial (copy)");
    copy.AddComponent<MySocial>();
    // The second MySocial has its object destroyed at once, before a frame is stepped, which is
    // why two components yield one "activate".
    EXPECT_TRUE(copy.IsDestroyed());
    w.Step(2);
    EXPECT_EQ(ServicesWorld::CallNames(w.Social()), std::vector<std::string>{"activate"});
}

TEST_F(SdkStartupTest, CompletionWithoutInitialisationIsOnlyLogged) {
    auto& social = w.Add<MySocial>("MySocial");
    // The kit finishes its start only at the next frame, so it still reports not initialised.
    social.InitCallback();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_EQ(ServicesWorld::CallNames(w.Social()), std::vector<std::string>{"initialize"});
}

TEST_F(SdkStartupTest, HidingTheGameFreezesItAndShowingItResumesAtNormalSpeed) {
    auto& social = w.Add<MySocial>("MySocial");
    w.world.time().SetTimeScale(0.1f);
    // The flag here has the opposite sense to the kit's own callback: false freezes the game in
    // this method, while kit.onHideGame(true) freezes it in the test further down.
    social.OnHideGame(false);
    EXPECT_EQ(w.world.time().TimeScale(), 0);
    social.OnHideGame(true);
    EXPECT_EQ(w.world.time().TimeScale(), 1);
}

// A social kit that keeps its callbacks, so a test can play the kit's side.
class ScriptedSocial : public engine::sdk::Social {
public:
    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void()> complete, std::function<void(bool)> hideGame) override {
        onComplete = std::move(complete);
        onHideGame = std::move(hideGame);
    }
    void ActivateApp() override { ++activations; }

    bool initialized = false;
    int activations = 0;
    std::function<void()> onComplete;
    std::function<void(bool)> onHideGame;
};

class ScriptedSocialTest : public ServicesTest {
protected:
    static engine::sdk::Sdks WithScriptedSocial() {
        engine::sdk::Sdks sdks = engine::sdk::MakeRecordingSdks();
        sdks.social = std::make_unique<ScriptedSocial>();
        return sdks;
    }
    ServicesWorld w{dir.Path(), WithScriptedSocial()};
    // Bound from w, so it must stay declared after it. The cast is unchecked and relies on
    // WithScriptedSocial having put a ScriptedSocial in the set.
    ScriptedSocial& kit = static_cast<ScriptedSocial&>(w.sdk.SocialSdk());
};

TEST_F(ScriptedSocialTest, KitsHideCallbackFreezesTheGameWhileItCoversIt) {
    w.Add<MySocial>("MySocial");
    ASSERT_TRUE(kit.onHideGame);
    kit.onHideGame(true);
    EXPECT_EQ(w.world.time().TimeScale(), 0);
    kit.onHideGame(false);
    EXPECT_EQ(w.world.time().TimeScale(), 1);
}

TEST_F(ScriptedSocialTest, FailedStartReportsNoActivationAndASuccessfulOneExactlyOne) {
    w.Add<MySocial>("MySocial");
    // Completion arrives while initialized is still false, which counts as a failed start: one
    // warning and no activation.
    kit.onComplete();
    EXPECT_EQ(kit.activations, 0);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);

    kit.initialized = true;
    kit.onComplete();
    EXPECT_EQ(kit.activations, 1);
}

TEST_F(ScriptedSocialTest, CallbacksAfterTheComponentIsGoneDoNothing) {
    auto& social = w.Add<MySocial>("MySocial");
    w.world.DestroyImmediate(social.object());
    kit.initialized = true;
    // The kit still holds both callbacks after their component is destroyed, so they must cope
    // with its absence.
    kit.onComplete();
    kit.onHideGame(true);
    EXPECT_EQ(kit.activations, 0);
    EXPECT_EQ(w.world.time().TimeScale(), 1);
}

TEST(ServicesRegistryTest, EveryServiceCanBePlacedByItsName) {
    RegisterServicesComponents();
    for (const char* name : {"AdvertisementManager", "MyRemoteSettings", "MyMetricsManager",
                             "AdsKitInitializer", "MySocial", "InternetConnetction"}) {
        const engine::TypeInfo* type = engine::ComponentTypes::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->create) << name;
    }
}

}  // namespace
}  // namespace Game::test

#pragma once
// A headless game scene for the level-flow tests: the services (offline, recording SDKs, a
// scratch preference store), the core time, input and audio services, the player from its
// template, the level flow (game controller and interface) from its template, a swipe line and
// a bullet pool, and a list of tiny level templates made here: a ground box and a finish trigger.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bosses/boss_components.h"
#include "bosses/boss_slider.h"
#include "core/audio_controller.h"
#include "core/core_components.h"
#include "core/input_controller.h"
#include "core/pool.h"
#include "core/prefs_pools_audio_components.h"
#include "core/time_manager.h"
#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/registry.h"
#include "engine/render/render.h"
#include "engine/screen/screen.h"
#include "engine/ui/ui_system.h"
#include "gameplay/audio/audio_components.h"
#include "gameplay/audio/audio_manager.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_components.h"
#include "gameplay/player_controller.h"
#include "gameplay/swipe_line.h"
#include "services/advertisement_manager.h"
#include "services/internet_connetction.h"
#include "services/my_metrics_manager.h"
#include "services/my_remote_settings.h"
#include "services/sdk_startup.h"
#include "services/services_components.h"
#include "store/store_components.h"
#include "tests/services/services_test_support.h"
#include "ui/safe_area_helper.h"
#include "ui/ui_components.h"
#include "ui/ui_manager.h"

namespace Game::test {

/// Every component type the flow scene uses, registered once per test binary.
inline void RegisterFlowSceneTypes() {
    engine::RegisterUiComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimationComponents();
    AppCore::RegisterCoreComponents();
    AppCore::RegisterPrefsPoolsAudioComponents();
    RegisterServicesComponents();
    RegisterAudioManagerComponents();
    RegisterPlayerComponents();
    RegisterStoreComponents();
    RegisterFlowComponents();
    RegisterInterfaceComponents();
    RegisterBossComponents();
}

/// The level flow on a headless world. Build() makes the scene; the first Step starts it (the
/// game controller builds the level given by the store).
class FlowTest : public ServicesTest {
protected:
    static constexpr int kLevelCount = 10;
    /// x of the finish marker of every test level; the checkpoint of level 0 is at -35.5.
    static constexpr float kFinishX = 64.5f;

    FlowTest() { RegisterFlowSceneTypes(); }

    engine::World& World() { return w.world; }
    engine::Prefs& Prefs() { return w.prefs; }

    /// Makes the scene with `levelCount` level templates; the game controller starts at the next
    /// Step.
    void Build(int levelCount = kLevelCount) {
        engine::World& world = World();
        world.AddModule<engine::Screen>();
        input = &world.AddModule<engine::Input>();
        world.AddModule<engine::UiSystem>(world);
        world.AddModule<engine::Physics>();
        world.AddModule<engine::RenderRegistry>(world);
        world.AddModule<engine::AnimationModule>();
        w.sdk.Ads().Initialize();

        w.Add<InternetConnetction>("InternetConnetction");
        w.Add<MyRemoteSettings>("MyRemoteSettings");
        w.Add<MyMetricsManager>("MyMetricsManager");
        ads = &w.Add<AdvertisementManager>("AdvertisementManager");
        w.Add<AppCore::TimeManager>("TimeManager");
        w.Add<AppCore::InputController>("InputController");
        w.Add<AppCore::AudioController>("AudioController");
        audio = &w.Add<AudioManager>("AudioManager");

        engine::Object* playerTemplate = engine::Resources::Load(world, "Prefabs/Player");
        ASSERT_NE(playerTemplate, nullptr);
        player = engine::Instantiate(*playerTemplate);
        swipeLine = &w.Add<SwipeLine>("SwipeLine");
        engine::Object& pool = world.CreateObject("BulletPool");
        bulletPool = &pool.AddComponent<AppCore::Pool>();
        engine::Object& lines = world.CreateObject("Lines");
        auto& swipeRenderer = lines.AddComponent<engine::LineRenderer>();
        auto& alwaysRenderer = world.CreateObject("AlwaysLine").AddComponent<engine::LineRenderer>();

        engine::Object* flowTemplate = engine::Resources::Load(world, "Prefabs/LevelFlow");
        ASSERT_NE(flowTemplate, nullptr);
        engine::Object* flow = engine::Instantiate(*flowTemplate);
        ASSERT_NE(flow, nullptr);
        game = flow->GetComponent<GameController>();
        ui = flow->GetComponentInChildren<UIManager>(true);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(ui, nullptr);
        game->_player = player;
        game->_swipeLine = swipeLine;
        game->_bulletPool = bulletPool;
        game->_swipeLineRenderer = &swipeRenderer;
        game->_alwaysLineRenderer = &alwaysRenderer;
        engine::Object& level = MakeLevelTemplate();
        for (int i = 0; i < levelCount; ++i) game->_levelList.emplace_back(&level);
        game->OnGameRestart.SubscribeKey(this, [this] { ++restarts; });
        game->OnGameStart.SubscribeKey(this, [this] { ++starts; });
    }

    /// Builds the scene and runs its first frame (the first level is built).
    void Open(int levelCount = kLevelCount) {
        Build(levelCount);
        w.Step();
    }

    /// A tap in the middle of the screen, through the pointer and the interface: pressed in one
    /// frame, released (and so clicked) in the next.
    void Tap() {
        input->Click({360, 640});
        w.Step(2);
    }

    /// Taps to start the run and ends it at x = `playerX` with `kills` enemies killed.
    void PlayRun(bool win, int kills = 0, float playerX = kFinishX) {
        Tap();
        game->SetEnemyCountOnLevel(kills);
        MovePlayerTo(playerX);
        game->GameOver(win);
        w.Step();
    }

    void MovePlayerTo(float x) {
        glm::vec3 p = player->transform().Position();
        player->transform().SetPosition({x, p.y, 0});
    }

    /// Frames of `seconds` of real time.
    void StepSeconds(float seconds) { w.Step(test_support::FramesIn(seconds)); }

    /// The interface object called `name` (inactive ones included).
    engine::Object& Element(const std::string& name) {
        engine::Object* o = ui->object().FindChild(name);
        if (!o) throw std::logic_error("no interface element " + name);
        return *o;
    }
    bool Visible(const std::string& name) { return Element(name).ActiveInHierarchy(); }
    std::string Text(const std::string& name) { return Element(name).GetComponent<engine::UIText>()->Text(); }

    /// Analytics progression events as "Status:name:score" ("-" for no score).
    std::vector<std::string> Progressions() {
        std::vector<std::string> out;
        for (const json& call : w.Analytics().Calls()) {
            if (!call.contains("status")) continue;
            const std::string score =
                call["score"].is_null() ? "-" : std::to_string(call["score"].get<int>());
            out.push_back(call["status"].get<std::string>() + ":" + call["name"].get<std::string>() + ":" +
                          score);
        }
        return out;
    }
    /// The metrics events called `name`.
    std::vector<json> Metrics(const std::string& name) {
        std::vector<json> out;
        for (const json& event : w.MetricsEvents()) {
            if (event["name"] == name) out.push_back(event);
        }
        return out;
    }
    /// Placements of the interstitials shown so far.
    std::vector<std::string> Interstitials() {
        std::vector<std::string> out;
        for (const json& call : w.Ads().Calls()) {
            if (call.value("call", "") == "showInterstitial" && call.value("shown", false)) {
                out.push_back(call["placement"]);
            }
        }
        return out;
    }

    ServicesWorld w{dir.Path()};
    engine::Input* input = nullptr;
    AdvertisementManager* ads = nullptr;
    AudioManager* audio = nullptr;
    engine::Object* player = nullptr;
    SwipeLine* swipeLine = nullptr;
    AppCore::Pool* bulletPool = nullptr;
    GameController* game = nullptr;
    UIManager* ui = nullptr;
    int restarts = 0;
    int starts = 0;

    /// A level template: ground from the start to beyond the finish, and the finish trigger.
    engine::Object& MakeLevelTemplate() {
        engine::World& world = World();
        engine::Object& level = world.CreateObjectInScene("Level", engine::kTemplateScene);
        engine::Object& ground = world.CreateObject("Ground", &level);
        ground.SetTag("Ground");
        ground.transform().SetPosition({15, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({120, 1, 4});
        engine::Object& finish = world.CreateObject("Finish", &level);
        finish.SetTag("Finish");
        finish.SetLayer(engine::kIgnoreRaycastLayer);
        finish.transform().SetPosition({kFinishX, 0, 0});
        auto& trigger = finish.AddComponent<engine::BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetSize({1.5f, 8, 3});
        return level;
    }
};

}  // namespace Game::test

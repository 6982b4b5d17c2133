#pragma once
// A headless game scene for the player tests: physics, animation, the recording SDKs, a scratch
// preference store, the core time and input services, the player from its template, a swipe
// line, a bullet pool and a game controller whose level is an empty template, so each test lays
// out its own ground and markers around the start point (-35.5, 1.6).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/core_components.h"
#include "core/input_controller.h"
#include "core/pool.h"
#include "core/prefs_pools_audio_components.h"
#include "core/time_manager.h"
#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/object/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/render.h"
#include "engine/render/renderers.h"
#include "engine/sdk/sdk_module.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_components.h"
#include "gameplay/player_controller.h"
#include "gameplay/swipe_line.h"
#include "gameplay/swords_trail.h"
#include "store/store_components.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace Game::test {

using test_support::kFrame;
using test_support::ScratchDir;

/// Where the game controller puts the player when it builds level 0.
constexpr glm::vec3 kStart{-35.5f, 1.6f, 0};
/// Top of the ground the tests lay under the start point.
constexpr float kGroundTop = 1.5f;

using LogRecorder = test_support::LogCapture;

inline void RegisterPlayerSceneTypes() {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterAudioComponents();
    AppCore::RegisterCoreComponents();
    AppCore::RegisterPrefsPoolsAudioComponents();
    RegisterPlayerComponents();
    // The player's template carries its skin and sword components.
    RegisterStoreComponents();
    RegisterFoesComponents();
    RegisterFlowComponents();
}

class PlayerTest : public testing::Test {
protected:
    PlayerTest() {
        RegisterPlayerSceneTypes();
        world.AddModule<engine::Input>();
        world.AddModule<engine::AnimationModule>();
        world.CreateObject("TimeManager").AddComponent<AppCore::TimeManager>();
        world.CreateObject("InputController").AddComponent<AppCore::InputController>();

        engine::Object* playerTemplate = engine::Resources::Load(world, "Prefabs/Player");
        if (!playerTemplate) throw std::logic_error("the player template does not load");
        player = engine::Instantiate(*playerTemplate);
        controller = player->GetComponent<PlayerController>();
        animator = controller->PlayerAnimator();

        engine::Object& lines = world.CreateObject("SwipeLine");
        auto& alwaysLine = lines.AddComponent<engine::LineRenderer>();
        swipeLine = &lines.AddComponent<SwipeLine>();
        auto& pool = world.CreateObject("BulletPool").AddComponent<AppCore::Pool>();

        game = &world.CreateObject("GameController").AddComponent<GameController>();
        game->_player = player;
        game->_swipeLine = swipeLine;
        game->_alwaysLineRenderer = &alwaysLine;
        game->_swipeLineRenderer = &alwaysLine;
        game->_bulletPool = &pool;
        engine::Object& level = world.CreateObjectInScene("Level", engine::kTemplateScene);
        // Far beyond anything a test lays out: the run's progress is measured against it.
        world.CreateObject("Finish", &level).SetTag("Finish");
        level.Children().front()->transform().SetPosition({1000, 0, 0});
        game->_levelList.emplace_back(&level);
    }

    /// The first frame (the game controller builds the level and places the player at the
    /// start), then the tap: the player runs.
    void BeginRun() {
        Step();
        game->RunStart();
    }

    void Step(int frames = 1) { test_support::StepFrames(world, frames); }
    void StepSeconds(float seconds) { Step(test_support::FramesIn(seconds)); }

    glm::vec3 Position() const { return player->transform().Position(); }
    engine::Rigidbody& Body() const { return *player->GetComponent<engine::Rigidbody>(); }
    /// Where the model faces (world), its yaw turned into a direction.
    glm::vec3 ModelForward() const { return player->FindChild("Model")->transform().Forward(); }

    /// A box collider on a new root object.
    engine::Object& Box(const std::string& name, const std::string& tag, glm::vec3 position, glm::vec3 size,
                        bool trigger, float rollDegrees = 0) {
        engine::Object& o = world.CreateObject(name);
        o.SetTag(tag);
        if (trigger) o.SetLayer(engine::kIgnoreRaycastLayer);
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles({0, 0, rollDegrees});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }
    /// Flat ground whose top is at kGroundTop, from x = -60 to x = 20.
    engine::Object& FlatGround() {
        return Box("Ground", "Ground", {-20, kGroundTop - 0.5f, 0}, {80, 1, 6}, false);
    }
    /// A copy of the template at `path`, placed at `position`.
    engine::Object& Place(const std::string& path, glm::vec3 position) {
        engine::Object* original = engine::Resources::Load(world, path);
        if (!original) throw std::logic_error("the template " + path + " does not load");
        return *engine::Instantiate(*original, position, glm::quat(1, 0, 0, 0));
    }

    /// Haptic impacts so far ("Light", "Medium", "Heavy").
    std::vector<std::string> Haptics() const {
        std::vector<std::string> out;
        auto* haptics = engine::sdk::As<engine::sdk::RecordingHaptics>(sdk.All().haptics);
        for (const auto& call : haptics->Calls()) out.push_back(call.value("impact", ""));
        return out;
    }

    ScratchDir dir;
    LogRecorder log;
    engine::World world;
    engine::Physics& physics = world.AddModule<engine::Physics>();
    engine::sdk::SdkModule& sdk = world.AddModule<engine::sdk::SdkModule>(engine::sdk::MakeRecordingSdks());
    engine::Prefs& prefs = world.AddModule<engine::PrefsModule>(dir.Path()).prefs();

    engine::Object* player = nullptr;
    PlayerController* controller = nullptr;
    engine::Animator* animator = nullptr;
    SwipeLine* swipeLine = nullptr;
    GameController* game = nullptr;
};

}  // namespace Game::test

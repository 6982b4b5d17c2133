#pragma once
// A headless world for the enemy, bullet, hostage and rope tests: physics, animation, the
// recording SDKs, a scratch preference store, the time manager, the player from its template,
// a bullet pool of the bullet template and a game controller that hands them out. The game
// controller is kept from starting, so no level is built: the tests place the foes themselves.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool.h"
#include "core/prefs_pools_audio_components.h"
#include "core/time_manager.h"
#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/object/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/render.h"
#include "engine/sdk/sdk_module.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_components.h"
#include "gameplay/player_controller.h"
#include "store/store_components.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace Game::test {

using test_support::kFrame;

class FoesTest : public testing::Test {
protected:
    FoesTest() {
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAnimationComponents();
        AppCore::RegisterPrefsPoolsAudioComponents();
        RegisterPlayerComponents();
        // The player's template carries its skin and sword components.
        RegisterStoreComponents();
        RegisterFoesComponents();

        world.AddModule<engine::sdk::SdkModule>(engine::sdk::MakeRecordingSdks());
        world.AddModule<engine::PrefsModule>(dir.Path());
        physics = &world.AddModule<engine::Physics>();
        world.AddModule<engine::AnimationModule>();
        world.CreateObject("TimeManager").AddComponent<AppCore::TimeManager>();

        engine::Object* bulletTemplate = engine::Resources::Load(world, "Prefabs/Bullet");
        EXPECT_NE(bulletTemplate, nullptr);
        pool = &world.CreateObject("BulletPool").AddComponent<AppCore::Pool>();
        pool->_prefab = bulletTemplate;

        engine::Object* playerTemplate = engine::Resources::Load(world, "Prefabs/Player");
        EXPECT_NE(playerTemplate, nullptr);
        if (playerTemplate)
            player = engine::Instantiate(*playerTemplate, kPlayerStart, glm::quat(1, 0, 0, 0));
        playerController = player ? player->GetComponent<PlayerController>() : nullptr;
        EXPECT_NE(playerController, nullptr);

        game = &world.CreateObject("GameController").AddComponent<GameController>();
        game->_player = player;
        game->_bulletPool = pool;
        // Its Start would build a level from the (empty) level list.
        game->SetEnabled(false);
        // A run in progress (without the tap's entry actions), so that a death ends it.
        game->SetGameState(GameState::Other);

        Step();
        // Held in place: moved only by the tests.
        if (playerController) playerController->SetIsKinematic(true);
    }

    /// Where the player waits, left of the foes, which stand at the origin.
    static constexpr glm::vec3 kPlayerStart{-6, 0, 0};

    void Step(int frames = 1) { test_support::StepFrames(world, frames); }
    /// Steps until `done` holds, at most `maxFrames` frames; whether it came to hold.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::Object& Spawn(const std::string& path, const glm::vec3& position = glm::vec3(0)) {
        engine::Object* source = engine::Resources::Load(world, path);
        EXPECT_NE(source, nullptr) << path;
        engine::Object* copy =
            source ? engine::Instantiate(*source, position, glm::quat(1, 0, 0, 0)) : nullptr;
        if (!copy) throw std::runtime_error("cannot instantiate " + path);
        return *copy;
    }
    /// An enemy from its template at `position`, started.
    Enemy& SpawnEnemy(const glm::vec3& position = glm::vec3(0)) {
        Enemy* enemy = Spawn("Prefabs/Enemy", position).GetComponent<Enemy>();
        if (!enemy) throw std::runtime_error("the enemy template has no Enemy");
        Step();
        return *enemy;
    }

    /// Puts the (kinematic) player at `position`; contacts follow at the next physics step.
    void MovePlayer(const glm::vec3& position) {
        playerController->SetIsKinematic(true);
        player->transform().SetPosition(position);
    }

    int LogCount(std::string_view text) const { return log.Count(text); }
    /// Haptic impacts reported so far, by name ("Light", "Medium", "Heavy").
    std::vector<std::string> Haptics() {
        auto* haptics =
            engine::sdk::As<engine::sdk::RecordingHaptics>(engine::sdk::SdkModule::Get().All().haptics);
        std::vector<std::string> impacts;
        if (!haptics) return impacts;
        for (const auto& call : haptics->Calls()) impacts.push_back(call.value("impact", ""));
        return impacts;
    }
    void ClearHaptics() {
        if (auto* haptics =
                engine::sdk::As<engine::sdk::RecordingHaptics>(engine::sdk::SdkModule::Get().All().haptics)) {
            haptics->ClearCalls();
        }
    }

    test_support::ScratchDir dir;
    test_support::LogCapture log;
    engine::World world;
    engine::Physics* physics = nullptr;
    AppCore::Pool* pool = nullptr;
    engine::Object* player = nullptr;
    PlayerController* playerController = nullptr;
    GameController* game = nullptr;
};

}  // namespace Game::test

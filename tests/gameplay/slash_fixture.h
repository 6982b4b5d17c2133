#pragma once
// A headless game scene for the drawing tests: pointer input, physics, the core time and input
// services, a main camera looking at the level plane, the game controller as the hub (its level
// flow switched off: the tests raise OnGameRestart themselves), the two line renderers, the
// pointer markers, a kinematic player and a bullet pool. Strokes are given as world points in
// the plane z = 0 and fed through the engine's pointer as the pixels the camera shows them at.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/core_components.h"
#include "core/input_controller.h"
#include "core/pool.h"
#include "core/time_manager.h"
#include "engine/input/input.h"
#include "engine/object/world.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/screen/screen.h"
#include "engine/sdk/sdk_module.h"
#include "engine/sdk/sdks.h"
#include "engine/ui/elements.h"
#include "gameplay/bullet.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_components.h"
#include "gameplay/hostage.h"
#include "gameplay/player_controller.h"
#include "gameplay/pointers_controller.h"
#include "gameplay/slow_motion_mode.h"
#include "gameplay/swipe_line.h"
#include "gameplay/tutorial.h"
#include "tests/support/frames.h"
#include "ui/ui_manager.h"

namespace Game::test {

using test_support::kFrame;

class SlashTest : public testing::Test {
protected:
    SlashTest() {
        AppCore::RegisterCoreComponents();
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterSlashComponents();
        RegisterFoesComponents();
        input = &world.AddModule<engine::Input>();
        physics = &world.AddModule<engine::Physics>();
        world.AddModule<engine::Screen>();
        world.AddModule<engine::sdk::SdkModule>(engine::sdk::MakeRecordingSdks());
        world.CreateObject("TimeManager").AddComponent<AppCore::TimeManager>();
        world.CreateObject("InputController").AddComponent<AppCore::InputController>();

        engine::Object& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 1, -20});
        camera = &cameraObject.AddComponent<engine::Camera>();

        swipeRenderer = &world.CreateObject("SwipeLineRenderer").AddComponent<engine::LineRenderer>();
        alwaysRenderer = &world.CreateObject("AlwaysLineRenderer").AddComponent<engine::LineRenderer>();

        engine::Object& pointersObject = world.CreateObject("Pointers");
        startMarker = &world.CreateObject("Start", &pointersObject).AddComponent<engine::SpriteRenderer>();
        endMarker = &world.CreateObject("End", &pointersObject).AddComponent<engine::SpriteRenderer>();
        pointers = &pointersObject.AddComponent<PointersController>();
        pointers->_start = startMarker;
        pointers->_end = endMarker;

        engine::Object& playerObject = world.CreateObject("Player");
        playerObject.SetTag("Player");
        playerObject.transform().SetPosition({-9, 1, 0});
        auto& body = playerObject.AddComponent<engine::Rigidbody>();
        body.SetKinematic(true);
        auto& capsule = playerObject.AddComponent<engine::CapsuleCollider>();
        player = &playerObject.AddComponent<PlayerController>();
        player->_rb = &body;
        player->_playerCollider = &capsule;

        engine::Object& bulletTemplate = world.CreateObject("Bullet");
        bulletTemplate.SetActive(false);
        bulletTemplate.AddComponent<Bullet>();
        bulletTemplate.AddComponent<AppCore::PoolableElement>();
        bullets = &AppCore::Pool::Create(bulletTemplate, 0, "BulletPool");

        engine::Object& textObject = world.CreateObject("TutorialText");
        tutorialText = &textObject.AddComponent<engine::UIText>();
        ui = &world.CreateObject("UI").AddComponent<UIManager>();
        ui->SetEnabled(false);
        ui->_tutorialText = tutorialText;

        // The hub without its level flow: Awake makes it the instance, and it never starts.
        game = &world.CreateObject("GameController").AddComponent<GameController>();
        game->SetEnabled(false);
        game->_swipeLineRenderer = swipeRenderer;
        game->_alwaysLineRenderer = alwaysRenderer;
        game->_player = &playerObject;
        game->_bulletPool = bullets;
        game->_UI = ui;
    }

    void Frames(int count) { test_support::StepFrames(world, count); }
    /// Frames until `seconds` of real time have passed.
    void RealSeconds(float seconds) { Frames(test_support::FramesIn(seconds)); }

    glm::vec2 Pixel(const glm::vec3& point) const { return glm::vec2(camera->WorldToScreenPoint(point)); }

    void Press(const glm::vec3& at) {
        input->FeedPointer({engine::PointerEventKind::Down, Pixel(at)});
        world.Step(kFrame);
    }
    void MoveTo(const glm::vec3& to) {
        input->FeedPointer({engine::PointerEventKind::Move, Pixel(to)});
        world.Step(kFrame);
    }
    void Release() {
        input->FeedPointer({engine::PointerEventKind::Up, glm::vec2(input->Position())});
        world.Step(kFrame);
    }
    /// Presses at the first point and drags through the others, one frame per point; the finger
    /// stays down.
    void Drag(std::initializer_list<glm::vec3> points) {
        auto it = points.begin();
        Press(*it);
        for (++it; it != points.end(); ++it) MoveTo(*it);
    }

    /// A static box (a solid collider) at `position` with edges `size`.
    engine::Object& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        engine::Object& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<engine::BoxCollider>().SetSize(size);
        return o;
    }
    /// An enemy: a body box 1 × 2 × 1 the line casts hit, a trigger the player runs into once it
    /// is selected, and the shuriken in its hand.
    Enemy& MakeEnemy(const std::string& name, const glm::vec3& position) {
        engine::Object& o = Box(name, position, {1, 2, 1});
        o.SetTag("Enemy");
        auto& attack = o.AddComponent<engine::BoxCollider>();
        attack.SetTrigger(true);
        attack.SetSize({1.2f, 2, 1});
        auto& enemy = o.AddComponent<Enemy>();
        enemy._enemyCollider = o.GetComponent<engine::BoxCollider>();
        enemy._enemyAttackCollider = &attack;
        enemy._shuriken = &world.CreateObject(name + "Shuriken", &o);
        return enemy;
    }
    Hostage& MakeHostage(const glm::vec3& position) {
        engine::Object& o = Box("Hostage", position, {1, 2, 1});
        o.SetTag("Hostage");
        o.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        return o.AddComponent<Hostage>();
    }
    engine::Ref<engine::Object> Marker(const glm::vec3& position) {
        engine::Object& o = world.CreateObject("PathPoint");
        o.transform().SetPosition(position);
        return engine::Ref<engine::Object>(o);
    }
    /// A zone trigger box at `x` on the ignore-ray-cast layer, with a SlowMotionMode.
    engine::Object& ZoneObject(float x) {
        engine::Object& o = Box("Zone", {x, 1, 0}, {1, 20, 6});
        o.SetLayer(engine::kIgnoreRaycastLayer);
        o.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        o.AddComponent<SlowMotionMode>();
        return o;
    }
    /// Moves the player into the zone at `x` and lets the physics report it.
    void EnterZone(float x) {
        player->transform().SetPosition({x, 1, 0});
        world.Step(kFrame);
    }

    float TimeScale() { return world.time().TimeScale(); }

    engine::World world;
    engine::Input* input = nullptr;
    engine::Physics* physics = nullptr;
    engine::Camera* camera = nullptr;
    engine::LineRenderer* swipeRenderer = nullptr;
    engine::LineRenderer* alwaysRenderer = nullptr;
    engine::SpriteRenderer* startMarker = nullptr;
    engine::SpriteRenderer* endMarker = nullptr;
    PointersController* pointers = nullptr;
    PlayerController* player = nullptr;
    AppCore::Pool* bullets = nullptr;
    engine::UIText* tutorialText = nullptr;
    UIManager* ui = nullptr;
    GameController* game = nullptr;
};

}  // namespace Game::test

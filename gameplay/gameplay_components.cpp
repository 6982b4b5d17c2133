/*
 * Binds each gameplay component type to the string name under which the engine registers it.
 * RegisterGameplayComponents runs the four group functions and then adds the setting looks, so one
 * call covers everything registered here, while a caller wanting a smaller world can call single
 * groups. The functions keep no state of their own; what they add goes into the engine's
 * registration. A new component needs a line in one of the groups to be covered by the full call.
 */
#include "gameplay/gameplay_components.h"

#include "engine/assets/fields.h"
#include "gameplay/bullet.h"
#include "gameplay/camera_controller.h"
#include "gameplay/check_point.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/hanging_crate.h"
#include "gameplay/hostage.h"
#include "gameplay/joint_follower.h"
#include "gameplay/level_generator.h"
#include "gameplay/player_controller.h"
#include "gameplay/pointers_controller.h"
#include "gameplay/rope.h"
#include "gameplay/setting_looks.h"
#include "gameplay/slow_motion_mode.h"
#include "gameplay/swipe_line.h"
#include "gameplay/swords_trail.h"
#include "gameplay/tutorial.h"

namespace Game {

void RegisterGameplayComponents() {
    RegisterFlowComponents();
    RegisterPlayerComponents();
    RegisterSlashComponents();
    RegisterFoesComponents();
    // SettingLooks belongs to none of the groups, so a world set up group by group does not get it
    // from them.
    engine::RegisterComponent<SettingLooks>("SettingLooks");
}

void RegisterFlowComponents() {
    engine::RegisterComponent<GameController>("GameController");
    engine::RegisterComponent<LevelData>("LevelData");
    engine::RegisterComponent<LevelGenerator>("LevelGenerator");
}

void RegisterPlayerComponents() {
    engine::RegisterComponent<PlayerController>("PlayerController");
    engine::RegisterComponent<::CheckPoint>("CheckPoint");
    engine::RegisterComponent<CameraController>("CameraController");
    engine::RegisterComponent<SwordsTrail>("SwordsTrail");
    engine::RegisterComponent<JointFollower>("JointFollower");
}

void RegisterSlashComponents() {
    engine::RegisterComponent<SlowMotionMode>("SlowMotionMode");
    engine::RegisterComponent<Tutorial>("Tutorial");
    engine::RegisterComponent<SwipeLine>("SwipeLine");
    engine::RegisterComponent<PointersController>("PointersController");
}

void RegisterFoesComponents() {
    engine::RegisterComponent<Enemy>("Enemy");
    engine::RegisterComponent<Bullet>("Bullet");
    engine::RegisterComponent<Hostage>("Hostage");
    engine::RegisterComponent<Rope>("Rope");
    engine::RegisterComponent<HangingCrate>("HangingCrate");
}

}  // namespace Game

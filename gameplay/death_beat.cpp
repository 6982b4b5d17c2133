/*
 * Turns a death or a cut into short effects on the camera, the interface and the world. Both entry
 * points look up their targets anew through the game controller and keep no state here, so a
 * target that is missing costs its own effect and whatever is reached through it. SlashDirection
 * supplies the streak's way, which PlayCutBeat mirrors for a player facing left.
 */
#include "gameplay/death_beat.h"

#include "engine/object/object.h"
#include "engine/object/world.h"
#include "gameplay/camera_controller.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/hit_stop.h"
#include "gameplay/slash_flash.h"
#include "ui/lose_reason.h"
#include "ui/screen_flash.h"
#include "ui/ui_manager.h"

namespace Game {

namespace {

// Shakes (amplitude in world units, real seconds) and the death flash (colour, real seconds).
constexpr float kDeathShake = 0.35f, kDeathShakeSeconds = 0.45f;
constexpr float kCutShake = 0.12f, kCutShakeSeconds = 0.18f;
constexpr engine::Rgba kDeathFlash{1.0f, 0.18f, 0.12f, 0.55f};
constexpr float kDeathFlashSeconds = 0.5f;
// The streak crosses the body's middle, this high above the enemy's feet (world units).
constexpr float kSlashHeight = 1.0f;

CameraController* MainCameraController(GameController& game) {
    engine::Object* camera = game.MainCamera();
    return camera ? camera->GetComponent<CameraController>() : nullptr;
}

const char* CauseText(DeathCause cause) {
    switch (cause) {
        case DeathCause::Shuriken:
            return "hit by a shuriken";
        case DeathCause::CutHostage:
            return "you cut the hostage";
        case DeathCause::Boss:
            return "hit by the boss";
    }
    // Reached just by a value outside the enum, since the cases cover all three causes; the line
    // is then blank.
    return "";
}

}  // namespace

void PlayDeathBeat(DeathCause cause) {
    GameController* game = GameController::Instance();
    if (!game) return;
    // The shake comes before the interface lookup, so it still plays when there is no interface.
    if (CameraController* camera = MainCameraController(*game))
        camera->Shake(kDeathShake, kDeathShakeSeconds);
    UIManager* ui = game->UI();
    if (!ui) return;
    if (auto* flash = ui->object().GetComponentInChildren<ScreenFlash>(true))
        flash->Flash(kDeathFlash, kDeathFlashSeconds);
    // An unset panel skips the written cause but not the flash above.
    engine::Object* panel = ui->_losePanel.Get();
    if (auto* reason = panel ? panel->GetComponentInChildren<LoseReason>(true) : nullptr)
        reason->Show(CauseText(cause));
}

glm::vec2 SlashDirection(AttackType type) {
    switch (type) {
        case AttackType::AttackFromTop:
            return {0.1f, -1};
        case AttackType::SingleAttackFirst:
            return {0.15f, 1};
        // The three combo attacks and the second and third single attacks share this slant.
        default:
            return {1, -0.55f};
    }
}

void PlayCutBeat(const glm::vec3& enemyAt, AttackType type, bool facingRight) {
    GameController* game = GameController::Instance();
    if (CameraController* camera = game ? MainCameraController(*game) : nullptr)
        camera->Shake(kCutShake, kCutShakeSeconds);
    HitStop(kCutHitStopSeconds);
    if (!engine::World::HasCurrent()) return;
    glm::vec2 way = SlashDirection(type);
    // Flipping x alone keeps the vertical sense: (1, -0.55) becomes (-1, -0.55), still downwards.
    if (!facingRight) way.x = -way.x;
    SlashFlash::Spawn(engine::World::Current(), enemyAt + glm::vec3(0, kSlashHeight, 0), way);
}

}  // namespace Game

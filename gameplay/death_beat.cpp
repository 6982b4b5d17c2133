/*
 * Turns a death into a camera shake, a screen flash and a line on the lose panel, and a cut into a
 * lighter shake. Each call looks its targets up afresh, starting from the game controller. Nothing
 * is remembered between calls.
 */
#include "gameplay/death_beat.h"

#include "engine/object/object.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_controller.h"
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
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new cause lacks its text.
    return "";
}

}  // namespace

void PlayDeathBeat(DeathCause cause) {
    GameController* game = GameController::Instance();
    if (!game) return;
    // The shake comes before the interface is looked up, so it still happens when there is no UI
    // manager.
    if (CameraController* camera = MainCameraController(*game))
        camera->Shake(kDeathShake, kDeathShakeSeconds);
    UIManager* ui = game->UI();
    if (!ui) return;
    if (auto* flash = ui->object().GetComponentInChildren<ScreenFlash>(true))
        flash->Flash(kDeathFlash, kDeathFlashSeconds);
    engine::Object* panel = ui->_losePanel.Get();
    if (auto* reason = panel ? panel->GetComponentInChildren<LoseReason>(true) : nullptr)
        reason->Show(CauseText(cause));
}

void PlayCutShake() {
    GameController* game = GameController::Instance();
    if (CameraController* camera = game ? MainCameraController(*game) : nullptr)
        camera->Shake(kCutShake, kCutShakeSeconds);
}

}  // namespace Game

/*
 * Shows two one-line hints, each until its flag is stored in the preferences, and takes them down
 * again. ShowFirstHint checks the flag, fills the tutorial line and then sets the flag.
 * EndFirstHint recognises its hint by the wording, which both take from FirstHintText.
 */
#include "gameplay/first_hints.h"

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/ui/elements.h"
#include "gameplay/game_controller.h"
#include "ui/ui_manager.h"

namespace Game {

namespace {

// These keys are saved, so renaming one makes its hint appear again for players who have already
// seen it.
const char* HintKey(FirstHint hint) {
    return hint == FirstHint::Hostage ? "hintHostageShown" : "hintDuelShown";
}

engine::Prefs* PrefsOrNull() {
    if (!engine::World::HasCurrent() || !engine::World::Current().GetModule<engine::PrefsModule>())
        return nullptr;
    return &engine::PrefsModule::Store();
}

UIManager* Interface() {
    GameController* game = GameController::Instance();
    return game ? game->UI() : nullptr;
}

}  // namespace

const char* FirstHintText(FirstHint hint) {
    return hint == FirstHint::Hostage ? "don't cut the hostage" : "swipe the way the arrow points";
}

bool FirstHintSeen(FirstHint hint) {
    const engine::Prefs* prefs = PrefsOrNull();
    // Without a store a hint counts as unseen, so it is shown again and not lost.
    return prefs && prefs->GetInt(HintKey(hint), 0) != 0;
}

void ShowFirstHint(FirstHint hint) {
    if (FirstHintSeen(hint)) return;
    UIManager* ui = Interface();
    // Leaves before the flag is set, so the hint is still due next time.
    if (!ui) {
        engine::LogError("there is no interface to show the hint \"{}\"", FirstHintText(hint));
        return;
    }
    ui->SetTutorialText(true, FirstHintText(hint));
    if (engine::Prefs* prefs = PrefsOrNull()) {
        prefs->SetInt(HintKey(hint), 1);
        prefs->Save();
    } else {
        engine::LogWarning("there is no preference store; the hint \"{}\" will show again",
                           FirstHintText(hint));
    }
}

void EndFirstHint(FirstHint hint) {
    UIManager* ui = Interface();
    const engine::UIText* text = ui ? ui->_tutorialText.Get() : nullptr;
    // A line that is hidden or carries other text is left alone, so ending one hint cannot wipe a
    // later message.
    if (!text || !text->object().ActiveSelf() || text->Text() != FirstHintText(hint)) return;
    ui->SetTutorialText(false, "");
}

}  // namespace Game

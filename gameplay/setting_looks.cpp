/*
 * Keeps one scenery object active, the one whose list index equals the current level's setting
 * number. Start checks the list, subscribes to the controller's build event and applies the
 * setting at once; later builds take the same path through OnGameStarted to Show.
 */
#include "gameplay/setting_looks.h"

#include "core/campaign.h"
#include "engine/log/log.h"
#include "gameplay/game_controller.h"

namespace Game {

void SettingLooks::Describe(engine::FieldTable<SettingLooks>& t) {
    t.Field("_looks", &SettingLooks::_looks);
}

void SettingLooks::Start() {
    _game = GameController::Instance();
    if (!_game) {
        engine::LogError("SettingLooks on \"{}\": there is no game controller; the scenery stays as it is",
                         ObjectName());
        return;
    }
    const int settings = AppCore::TheCampaign().SettingCount();
    if (static_cast<int>(_looks.size()) != settings) {
        engine::LogWarning(
            "SettingLooks on \"{}\": _looks has {} entries but the campaign has {} settings; a setting "
            "without an entry shows none",
            ObjectName(), _looks.size(), settings);
    }
    _game->OnGameStart.Subscribe(this, &SettingLooks::OnGameStarted);
    OnGameStarted();
}

// If Start found no controller, _game is empty and nothing was subscribed, so there is nothing to
// undo.
void SettingLooks::OnDestroy() {
    if (GameController* game = _game.Get()) game->OnGameStart.Unsubscribe(this, &SettingLooks::OnGameStarted);
}

void SettingLooks::OnGameStarted() {
    if (const GameController* game = _game.Get()) Show(static_cast<int>(game->levelSetting));
}

void SettingLooks::Show(int setting) {
    // A setting that matches no index, such as 3 with three entries, leaves every set entry
    // hidden.
    for (size_t i = 0; i < _looks.size(); ++i) {
        if (engine::Object* looks = _looks[i].Get()) looks->SetActive(static_cast<int>(i) == setting);
    }
}

}  // namespace Game

#pragma once
// SettingLooks: the scenery of the game scene that belongs to one level setting.
//
// Each entry of `_looks` (indexed by LevelSetting: Day 0, Night 1, Winter 2, one per setting of
// the campaign file, core/campaign.h; a list of another length is reported) is a scene object,
// usually a backdrop carried by the camera: the day's green hills, the night's moon and dark
// hills, the winter's snowy land with its falling snow. Whenever a level is built (the game
// controller's OnGameStart) the entry of the level's setting is shown and the others hidden. An
// empty entry is skipped, so the night backdrop may stay the controller's own
// `_nightSettingBackground`.
//
//   {"type": "SettingLooks", "_looks": [{"ref": "dayBackdrop"}, null, {"ref": "winterBackdrop"}]}

#include <vector>

#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace Game {

class GameController;

class SettingLooks : public engine::Component {
public:
    static void Describe(engine::FieldTable<SettingLooks>& t);

    /// Follows the game controller's builds, and shows the looks of the current setting now
    /// (the controller may have built its first level before this component started).
    void Start() override;
    void OnDestroy() override;

    /// Shows the looks of `setting` (a LevelSetting value) and hides the others.
    void Show(int setting);

    // --- set-up fields ----------------------------------------------------------------------

    /// One scene object per setting, Day, Night, Winter; null for none.
    std::vector<engine::Ref<engine::Object>> _looks;

private:
    void OnGameStarted();

    engine::Ref<GameController> _game;
};

}  // namespace Game

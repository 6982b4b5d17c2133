#pragma once
// GameTrace: watches the running game once per frame and writes its trace lines.
//
//   {"kind": "state", "state": "Play", "camera": [x, y, z]}  the game state changed; the main
//                                                            camera's world position then
//   {"kind": "zone", "enemies": [[x, y], ...], "hostage": [x, y] or null}
//                                                            the player entered a slow-motion zone
//   {"kind": "duel", "boss": "Sensei", "asked": "LeftDownDir", "drawn": "Left" or null,
//    "health": 2}                                            one exchange of a boss duel was
//                                                            decided (drawn null: no release)
//   {"kind": "boss_death", "boss": "Sensei"}                 a boss lost its last hit point
// Positions are screen pixels (origin bottom-left) of the bodies' centres through the main
// camera, rounded to a tenth of a pixel.
//
// It also keeps the run's tally (levels won, runs lost) and the slow-motion zones of the level
// being played, which the autoplay bot looks at, and tells a narrator one line per finished
// run ("level 1: won at 24.1 s, 3 enemies cut, money 30").
//
// A state line is written on every write of the game controller's state (its
// OnGameStateChanged event); the tally and the list of zones are brought up to date after the
// frame's updates, once the state's entry actions have opened their panels.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/trace.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"
#include "gameplay/game_controller.h"

namespace Game {
class SlowMotionMode;
}

namespace app {

/// Name of a game state as written in the trace ("WaitingInput", "Gameplay", ...).
const char* GameStateName(Game::GameState state);

/// Where the centre of `object`'s body is on the screen: the centre of `body` (a collider of
/// that object) when given, else the object's position, projected through the main camera.
/// Pixels x, y; nullopt without a camera or when the point is behind it.
std::optional<glm::vec2> BodyOnScreen(const engine::Object& object, const engine::Collider* body = nullptr);

/// Screen pixels per world unit at `world` (the length of a one-unit upright stick there), or 0
/// without a camera or behind it.
float PixelsPerUnitAt(const glm::vec3& world);

class GameTrace : public engine::Module {
public:
    /// Writes to `trace` when given (it must outlive this module); counts either way. Listens
    /// to the duel reports of `world`, the world this module is added to.
    GameTrace(engine::World& world, Trace* trace);
    ~GameTrace() override;

    /// Reads the state and the zones after the frame's updates (phase 7).
    void AfterUpdate(engine::World& world) override;

    /// Runs that ended on the win panel, and on the lose panel.
    int LevelsWon() const { return levelsWon_; }
    int Deaths() const { return deaths_; }

    /// The zone whose slow motion is on, or nullptr.
    Game::SlowMotionMode* ActiveZone() const;
    /// The direction arrows of the current level's duel triggers (empty outside boss levels).
    const std::vector<engine::Ref<engine::Object>>& DuelArrows() const { return arrows_; }

    /// Called with one line for each run that ends on the win or the lose panel.
    void SetNarrator(std::function<void(const std::string&)> narrator) { narrator_ = std::move(narrator); }

private:
    void OnState(Game::GameState state);
    void Tally(engine::World& world);
    void Narrate(engine::World& world, bool won);
    void WatchZones();
    void WriteZone(Game::SlowMotionMode& zone);

    engine::World& world_;
    Trace* trace_;
    int levelsWon_ = 0;
    int deaths_ = 0;
    int levelNumber_ = 0;  // 1-based number of the level built last
    std::function<void(const std::string&)> narrator_;
    engine::Ref<Game::GameController> controller_;
    bool stateChanged_ = false;
    /// Zones of the current level, found again whenever the state changes (a level build).
    std::vector<engine::Ref<Game::SlowMotionMode>> zones_;
    /// Which of `zones_` were slow at the last look.
    std::vector<bool> slow_;
    /// Duel arrows of the current level, found again with the zones.
    std::vector<engine::Ref<engine::Object>> arrows_;
};

}  // namespace app

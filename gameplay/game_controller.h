#pragma once
// GameController: the hub of the game scene and the owner of the level state machine.
//
// It builds the current level from the list of level templates, waits for the player's tap,
// lets the run start, books the result of a run (win or lose), pays the reward, advances or
// repeats the level and decides when interstitial adverts may be shown. Other gameplay
// components reach the player, the interface, the bullet pool, the swipe renderers and the swipe
// line through it (GameController::Instance()).
//
// Progress lives in the preference store:
//   "levelIndex" (int, 0)   read when a level is built; written after a win, by ChangeSetting
//   "money" (int, 0)        the coin balance, kept by the wallet (core/wallet.h); paid into
//                           after a win and after the double-coins advert
//   "posPlayerX" / "posPlayerY" (float, -35.5 / 1.6)  the checkpoint a level is built at;
//                           reset at the first level of each setting (0, 10, 20); written
//                           after a win and a skip; one that is not near the level's start, one
//                           of its checkpoints or its finish is reported and replaced by the start
//   "campaignWon" (int, 0)  1 from the win of the last level until the end-of-game panel is
//                           dismissed, so an app closed on that win still shows the panel (and
//                           unlocks the settings) on its next start
// Missing keys are written with their defaults when a level is built; a missing checkpoint is
// the start of the stored level (the finish of the level before it).
//
// Setting GameState runs the entry actions of the state (also when the value is unchanged):
//   Gameplay      builds the level: old level destroyed, template instantiated, setting and
//                 sky chosen, player placed at the checkpoint, OnGameRestart then OnGameStart
//   Play          the run starts (first time per build: Start progression and "level_start")
//   Complete      the run ended as GameOver said: a win pays reward × kills and stores the
//                 progress, a loss reports the progress in percent
//   WaitingInput  restart after a loss: the player back at the checkpoint, no rebuild,
//                 OnGameRestart only
//   Other         nothing (a skipped level runs into its finish)
// Which levels form each setting, and how a setting looks (sky, night backdrop), come from the
// campaign file (core/campaign.h). The last level of each setting is a boss duel: no free
// drawing, the boss bar, 100 coins per kill.
//
// Scene set-up: the template "Prefabs/LevelFlow" holds a GameController with its interface (the
// child "Canvas_Game" with the UIManager), whose buttons call the operations below (tap prompt
// RunStart, restart ResetLevel, next NextLevel, end-of-game EndGame, the setting buttons
// ChangeSetting, double coins X2Coins, skip SkipLevel). The game scene instances it and fills
// the scene references through overrides:
//   {"template": "Prefabs/LevelFlow", "overrides": {"GameController": {"_player": {"ref": "player"},
//     "_levelList": [{"asset": "Prefabs/Level_0"}, ...], ...}}}

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/event/event.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/registry.h"
#include "services/ad_types.h"

namespace AppCore {
class Pool;
}
namespace engine {
class LineRenderer;
}

namespace Game {

class AdvertisementManager;
class UIManager;
class PlayerController;
class RoomsManager;
class SwipeLine;

enum class GameState : int { WaitingInput = 0, Gameplay = 1, Complete = 2, Play = 3, Other = 4 };

/// Selects the sky, the backdrop, the interface icons and the boss of a block of levels; the
/// value is the setting's place in the campaign file (core/campaign.h).
enum class LevelSetting : int { Day = 0, Night = 1, Winter = 2 };

class GameController : public engine::Component {
public:
    static void Describe(engine::FieldTable<GameController>& t);

    /// The single instance of the game scene, or nullptr when there is none.
    static GameController* Instance();

    /// The current state; setting it runs the state's entry actions (see above).
    Game::GameState GameState() const { return _gameState; }
    void SetGameState(Game::GameState state);

    /// Where the player is placed when the level is (re)started, world units.
    glm::vec3 CheckPointPos() const { return _checkPointPos; }
    void SetCheckPointPos(const glm::vec3& position) { _checkPointPos = position; }

    /// Renderers of drawn lines: the slow-motion chain's and the free drawing's.
    engine::LineRenderer* SwipeLineRenderer() const { return _swipeLineRenderer.Get(); }
    engine::LineRenderer* AlwaysLineRenderer() const { return _alwaysLineRenderer.Get(); }
    Game::SwipeLine* SwipeLine() const { return _swipeLine.Get(); }
    AppCore::Pool* BulletPool() const { return _bulletPool.Get(); }
    engine::Object* Player() const { return _player.Get(); }
    engine::Object* MainCamera() const { return _mainCamera.Get(); }
    UIManager* UI() const { return _UI.Get(); }
    /// The keeper of the dojo's clickers and items.
    Game::RoomsManager* RoomsManager() const { return _roomsManager.Get(); }

    /// Coin balance, as the wallet (core/wallet.h) keeps it in the store.
    int Money() const;
    /// Enemies killed in the current level build (all attempts); enemies and duels add to it.
    int EnemyCountOnLevel() const { return _enemyCountOnLevel; }
    void SetEnemyCountOnLevel(int count) { _enemyCountOnLevel = count; }
    /// Whether a bullet that reaches the player kills them.
    bool CanBeKilled() const { return _canBeKilled; }
    void SetCanBeKilled(bool canBeKilled) { _canBeKilled = canBeKilled; }

    /// Raised whenever a level is built or restarted: per-attempt state resets here.
    engine::Event<> OnGameRestart;
    /// Raised right after OnGameRestart when a level is built (not on a restart).
    engine::Event<> OnGameStart;
    /// Raised on every write of GameState, with the new state, before its entry actions run
    /// (the run trace records it).
    engine::Event<Game::GameState> OnGameStateChanged;

    /// Builds and shows the level given by the stored "levelIndex"; plays the "next" sound and
    /// picks the level or boss music.
    void StartLevel();
    /// The tap: starts the run when the level waits for it, else nothing.
    void RunStart();
    /// Ends the run: every flying bullet goes back to the pool, then Complete.
    void GameOver(bool isWin);
    /// Restarts the current level from the checkpoint after a loss (an interstitial may come
    /// first).
    void ResetLevel();
    /// Builds the next level after a win (an interstitial may come first, but not after the
    /// last level: none covers the end-of-game panel).
    void NextLevel();
    /// Dismisses the end-of-game panel; the next tap starts the run.
    void EndGame();
    /// Jumps to the first level of setting `numberOfSetting` (1 night: level 10, 2 winter: 20);
    /// a number that names no setting jumps to the first (day, 0).
    void ChangeSetting(int numberOfSetting);
    /// Asks for the rewarded advert that doubles this level's coins.
    void X2Coins();
    /// Asks for the rewarded advert that skips the lost level.
    void SkipLevel();
    /// Grants the reward of a rewarded advert that was watched to its end (`success`): a store
    /// item, a room item, the skip or the double coins. A type that grants nothing is logged.
    void OnRewardAdsEventCompleted(bool success, RewardedAdType rewardedType);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Set-up fields (scene).
    engine::Ref<engine::Object> _mainCamera;
    engine::Ref<UIManager> _UI;
    engine::Ref<engine::Object> _player;
    engine::Ref<AppCore::Pool> _bulletPool;
    engine::Ref<engine::LineRenderer> _swipeLineRenderer;
    engine::Ref<engine::LineRenderer> _alwaysLineRenderer;
    engine::Ref<Game::SwipeLine> _swipeLine;
    /// Index 1 is the night sky; index 0 serves every other level.
    std::vector<engine::SkyMaterial> _skyboxes;
    /// Shown only in night levels.
    engine::Ref<engine::Object> _nightSettingBackground;
    engine::Ref<Game::RoomsManager> _roomsManager;
    /// Level templates in play order; the boss duels sit at indices 9, 19 and 29.
    std::vector<engine::Ref<engine::Object>> _levelList;
    /// A won level is played again instead of advancing.
    bool _needToRepeatLevel = false;
    /// Force the Sensei, angry-ninja or winter-boss duel, whatever the stored level.
    bool _senseiBoss = false;
    bool _angryNinja = false;
    bool _winterBoss = false;

    /// Setting of the current level.
    LevelSetting levelSetting = LevelSetting::Day;

    /// Seconds left until interstitials are allowed again (unscaled time).
    float timeForInterstitital = 0;

private:
    void EnterGameplay();
    void EnterPlay();
    void EnterComplete();
    void EnterWaitingInput();
    void InstantiateLevel();
    // The duel level a forcing switch (_senseiBoss, _angryNinja, _winterBoss) asks for: the last
    // level of the setting with that boss; -1 when no switch forces one.
    int ForcedDuelLevel() const;
    // Where a forced duel's template is put: moved from its own place by the way from its start
    // (LevelStart) to the checkpoint the player gets, so the player stands at its run-in.
    glm::vec3 ArenaPosition(int levelIndex) const;
    void ApplySetting();
    void ReadCheckPoint();
    // The checkpoint a build of `levelIndex` places the player at: the default start for the
    // first level of a setting, else the stored one, else LevelStart.
    glm::vec3 CheckPointFor(int levelIndex) const;
    // Where a player without a stored checkpoint starts `levelIndex`: the finish of the level
    // before it within its setting, else the start of the setting's ground.
    glm::vec3 LevelStart(int levelIndex) const;
    /// Whether `point` is where a stored checkpoint of the built level can be: near its `start`,
    /// one of its checkpoints' restart points or its finish (where a repeated level restarts).
    bool OnLevelPath(const glm::vec3& point, const glm::vec3& start) const;
    void ShowWaitingPanels();
    void PlacePlayer(const glm::vec3& position);
    void SetCanSwipe(bool canSwipe);
    void SetPlayerKinematic(bool kinematic);
    void TriggerPlayerAnimation(std::string_view trigger);
    /// Asks for an interstitial at `placement` and starts the interval until the next one.
    void AskForInterstitial(CustomAdPlacement placement);
    void SendLevelFinished(bool isWin, int progress);
    void SkipCurrentLevel();
    void PayDoubleCoins();
    /// The finish marker of the current level (tag "Finish"), or nullptr.
    const engine::Object* Finish() const;
    /// The interface and the player's object; a warning is logged when they are not set.
    UIManager* Ui() const;
    engine::Object* PlayerObject() const;

    int _levelIndex = 0;
    float _startPointX = 0;
    float _finishPointX = 0;
    Game::GameState _gameState = Game::GameState::WaitingInput;
    glm::vec3 _checkPointPos{0};
    engine::Ref<engine::Object> _currentLevel;
    /// How far the current level was built from its template's place (a forced duel's move).
    glm::vec3 _builtShift{0};
    engine::Ref<PlayerController> _playerController;
    int _reward = 0;
    int _enemyCountOnLevel = 0;
    float _posPlayerX = 0;
    float _posPlayerY = 0;
    float _runTimeStart = 0;
    bool _isBossLevel = false;
    bool _isEndGame = false;
    bool _newLevel = false;
    bool _canStartInterstitial = true;
    bool _isRunTimeStrat = false;
    bool _byCompletedVideo = false;
    bool _canBeKilled = false;
    bool _startGame = false;
    bool _isWin = false;
    /// The advertisement manager whose OnRewardedAdClosed this component listens to.
    engine::Ref<AdvertisementManager> _advertisementManager;
};

}  // namespace Game

#include "gameplay/game_controller.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "core/campaign.h"
#include "core/pool.h"
#include "core/wallet.h"
#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/renderers.h"
#include "gameplay/audio/audio_manager.h"
#include "gameplay/check_point.h"
#include "gameplay/game_time.h"
#include "gameplay/level_generator.h"
#include "gameplay/player_controller.h"
#include "gameplay/swipe_line.h"
#include "services/advertisement_manager.h"
#include "services/my_metrics_manager.h"
#include "services/my_remote_settings.h"
#include "store/rooms_manager.h"
#include "ui/lose_reason.h"
#include "ui/screen_flash.h"
#include "ui/ui_manager.h"

namespace Game {

namespace {

// Awake overwrites this without a check, so with two controllers the one that woke last is handed
// out.
engine::Ref<GameController> gGameController;

constexpr const char* kLevelIndexKey = "levelIndex";
constexpr const char* kCampaignWonKey = "campaignWon";
constexpr const char* kPosPlayerXKey = "posPlayerX";
constexpr const char* kPosPlayerYKey = "posPlayerY";
constexpr float kStartX = -35.5f;
constexpr float kStartY = 1.6f;
constexpr int kRewardPerEnemy = 10;
constexpr int kRewardPerBoss = 100;
/// Where the skip advert puts the player, from the finish marker: inside its trigger.
constexpr glm::vec3 kSkipOffset{1.0f, -1.5f, 0.0f};
/// How far a stored checkpoint may lie from the point it was taken at, world units: a win is
/// stored where the player stands inside the finish trigger (within about 2 units of the
/// marker), the skip puts her 1.8 units from it.
constexpr float kCheckpointReach = 4.0f;

engine::Prefs& Store() {
    return engine::PrefsModule::Store();
}

/// The stored int under `key`; a missing key is first written with `fallback`.
int ReadOrCreate(const char* key, int fallback) {
    engine::Prefs& prefs = Store();
    // Creating the key matters later too: EnterComplete writes the next level index only when the
    // key exists.
    if (!prefs.HasKey(key)) prefs.SetInt(key, fallback);
    return prefs.GetInt(key, fallback);
}

/// The first object tagged `tag` in `root`'s tree, depth first.
const engine::Object* FindTagged(const engine::Object& root, std::string_view tag) {
    if (root.CompareTag(tag)) return &root;
    for (const engine::Object* child : root.Children()) {
        if (const engine::Object* found = FindTagged(*child, tag)) return found;
    }
    return nullptr;
}

/// A position as the log shows vectors: "(x, y, z)" with two decimals.
std::string VectorText(const glm::vec3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

/// Interstitial settings; without the remote settings component their defaults apply (60 s, on).
float InterstitialIntervalTime() {
    MyRemoteSettings* settings = MyRemoteSettings::Instance();
    return settings ? settings->InterstitialIntervalTime() : 60.0f;
}

// Callers compare the result with 1, so any other value turns interstitials off.
int ShowInterstitital() {
    MyRemoteSettings* settings = MyRemoteSettings::Instance();
    return settings ? settings->ShowInterstitital() : 1;
}

AdvertisementManager* Adverts() {
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (!ads) engine::LogWarning("GameController: there is no advertisement manager; no advert is shown");
    return ads;
}

AudioManager* Sounds() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) engine::LogWarning("GameController: there is no audio manager; the sound is not played");
    return audio;
}

void PlayUI(UIAudioSource sound) {
    if (AudioManager* audio = Sounds()) audio->PlayUISource(sound);
}

}  // namespace

void GameController::Describe(engine::FieldTable<GameController>& t) {
    t.Field("_mainCamera", &GameController::_mainCamera)
        .Field("_UI", &GameController::_UI)
        .Field("_player", &GameController::_player)
        .Field("_bulletPool", &GameController::_bulletPool)
        .Field("_swipeLineRenderer", &GameController::_swipeLineRenderer)
        .Field("_alwaysLineRenderer", &GameController::_alwaysLineRenderer)
        .Field("_swipeLine", &GameController::_swipeLine)
        .Field("_skyboxes", &GameController::_skyboxes)
        .Field("_nightSettingBackground", &GameController::_nightSettingBackground)
        .Field("_roomsManager", &GameController::_roomsManager)
        .Field("_levelList", &GameController::_levelList)
        .Field("_needToRepeatLevel", &GameController::_needToRepeatLevel)
        .Field("_senseiBoss", &GameController::_senseiBoss)
        .Field("_angryNinja", &GameController::_angryNinja)
        .Field("_winterBoss", &GameController::_winterBoss);
    t.Action("StartLevel", &GameController::StartLevel)
        .Action("RunStart", &GameController::RunStart)
        .Action("ResetLevel", &GameController::ResetLevel)
        .Action("NextLevel", &GameController::NextLevel)
        .Action("EndGame", &GameController::EndGame)
        .Action("ChangeSetting", &GameController::ChangeSetting)
        .Action("X2Coins", &GameController::X2Coins)
        .Action("SkipLevel", &GameController::SkipLevel);
}

int GameController::Money() const {
    return AppCore::Wallet(Store()).Balance();
}

GameController* GameController::Instance() {
    return gGameController.Get();
}

void GameController::Awake() {
    gGameController = this;
}

void GameController::Start() {
    engine::Object* player = PlayerObject();
    _playerController = player ? player->GetComponent<PlayerController>() : nullptr;
    if (!_playerController) engine::LogError("GameController: the player has no PlayerController");
    _advertisementManager = Adverts();
    if (_advertisementManager) {
        _advertisementManager->OnRewardedAdClosed.Subscribe(this, &GameController::OnRewardAdsEventCompleted);
    }
    // Runs after the player controller is fetched, because building the level resets the player
    // through it.
    StartLevel();
    // The first interstitial needs no waiting: the flag starts true, and the interval begins to
    // count only when AskForInterstitial clears it.
    timeForInterstitital = InterstitialIntervalTime();
    _canStartInterstitial = true;
}

void GameController::OnDestroy() {
    if (_advertisementManager) {
        _advertisementManager->OnRewardedAdClosed.Unsubscribe(this,
                                                              &GameController::OnRewardAdsEventCompleted);
    }
}

void GameController::Update() {
    // Unscaled time, so that slow motion neither delays the next interstitial nor shortens the
    // measured run.
    const float realSeconds = world().time().UnscaledDeltaTime();
    // With an interval of 60, the flag returns once 60 real seconds have been counted after the
    // last request.
    if (!_canStartInterstitial && timeForInterstitital > 0) {
        timeForInterstitital -= realSeconds;
        if (timeForInterstitital <= 0) _canStartInterstitial = true;
    }
    if (_isRunTimeStrat) _runTimeStart += realSeconds;
}

// Listeners are called before the Enter method, so they see the new state while the level, the
// panels and the player are still as the old state left them. Other has no entry step; it marks a
// skipped level that waits for its finish.
void GameController::SetGameState(Game::GameState state) {
    _gameState = state;
    OnGameStateChanged.Raise(state);
    switch (state) {
        case Game::GameState::Gameplay:
            EnterGameplay();
            break;
        case Game::GameState::Play:
            EnterPlay();
            break;
        case Game::GameState::Complete:
            EnterComplete();
            break;
        case Game::GameState::WaitingInput:
            EnterWaitingInput();
            break;
        case Game::GameState::Other:
            break;
    }
}

// --- level build ----------------------------------------------------------------------------

void GameController::StartLevel() {
    SetGameState(Game::GameState::Gameplay);
    PlayUI(UIAudioSource::Next);
    _isBossLevel = AppCore::TheCampaign().IsBossLevel(_levelIndex);
    if (AudioManager* audio = Sounds())
        audio->SetGameMusic(_isBossLevel ? ::GameMusic::Boss : ::GameMusic::Level);
}

void GameController::EnterGameplay() {
    if (_currentLevel) {
        // Deactivated first so its triggers leave the physics world now: the player is about to
        // stand on the old finish, which must not end the new run before the frame is over.
        _currentLevel->SetActive(false);
        world().Destroy(*_currentLevel);
    }
    _currentLevel.Reset();
    _runTimeStart = 0;
    _enemyCountOnLevel = 0;
    _newLevel = true;

    _levelIndex = ReadOrCreate(kLevelIndexKey, 0);
    AppCore::Wallet(Store()).Open();
    if (UIManager* ui = Ui()) ui->SetMoney(Money());

    InstantiateLevel();

    if (_playerController) {
        _playerController->SetIsRightDirection(true);
        _playerController->ResetPlayer();
    }
    ApplySetting();
    if (UIManager* ui = Ui()) ui->SetLevel(_levelIndex, levelSetting);
    if (engine::Object* player = PlayerObject()) player->SetActive(true);

    ReadCheckPoint();
    engine::LogInfo("_checkPointPos {}", VectorText(_checkPointPos));

    PlacePlayer(_checkPointPos);
    ShowWaitingPanels();
    if (UIManager* ui = Ui()) ui->LevelText(_levelIndex + 1);

    OnGameRestart.Raise();
    OnGameStart.Raise();

    // The win of the last level is kept in the store, so the end-of-game panel is not lost with
    // an app closed on that win panel.
    if (Store().GetInt(kCampaignWonKey, 0) == 1) _isEndGame = true;
    if (_isEndGame) {
        _startGame = false;
        if (UIManager* ui = Ui()) ui->EndGamePanel(true);
    } else {
        _startGame = true;
    }
}

void GameController::InstantiateLevel() {
    const int count = static_cast<int>(_levelList.size());
    const int forced = ForcedDuelLevel();
    int index = 0;
    if (forced >= 0) {
        _levelIndex = forced;
        index = forced;
    } else if (count > 0) {
        index = static_cast<int>(std::fmod(static_cast<double>(_levelIndex), static_cast<double>(count)));
        // A negative stored index (a damaged store) still picks a template instead of failing.
        if (index < 0) index += count;
    }
    const engine::Object* level = index < count ? _levelList[index].Get() : nullptr;
    if (!level) {
        engine::LogError("GameController: there is no level template {} (the list holds {})", index, count);
        return;
    }
    _builtShift = glm::vec3(0);
    if (forced >= 0) {
        const glm::vec3 at = ArenaPosition(index);
        _builtShift = at - level->transform().Position();
        _currentLevel = engine::Instantiate(*level, at, glm::quat(1, 0, 0, 0));
    } else {
        _currentLevel = engine::Instantiate(*level);
    }
}

int GameController::ForcedDuelLevel() const {
    const char* boss = nullptr;
    if (_senseiBoss && !_angryNinja) {
        boss = "Sensei";
    } else if (!_senseiBoss && _angryNinja && !_winterBoss) {
        boss = "AngryNinja";
    } else if (!_senseiBoss && !_angryNinja && _winterBoss) {
        boss = "WinterBoss";
    }
    if (!boss) return -1;
    const AppCore::Campaign& campaign = AppCore::TheCampaign();
    const int setting = campaign.SettingWithBoss(boss);
    if (setting < 0) {
        engine::LogError(
            "GameController: no setting of the campaign has the boss {}; the level is built as stored", boss);
        return -1;
    }
    return campaign.Setting(setting).lastLevel;
}

glm::vec3 GameController::ArenaPosition(int levelIndex) const {
    // The duel's template begins where the level before it finishes; moved by the way from
    // there to the player's checkpoint, it lies under the player wherever the store puts them.
    const glm::vec3 shift = CheckPointFor(levelIndex) - LevelStart(levelIndex);
    return _levelList[levelIndex]->transform().Position() + glm::vec3(shift.x, shift.y, 0.0f);
}

void GameController::ApplySetting() {
    const AppCore::Campaign& campaign = AppCore::TheCampaign();
    const int number = campaign.SettingNumberOf(_levelIndex);
    const AppCore::CampaignSetting& setting = campaign.Setting(number);
    levelSetting = static_cast<LevelSetting>(number);
    const bool night = setting.nightBackdrop;
    const auto sky = static_cast<size_t>(setting.sky);
    if (sky < _skyboxes.size()) {
        if (engine::RenderRegistry* render = engine::RenderRegistry::Find(world())) {
            render->Settings().SetSky(_skyboxes[sky]);
        }
    } else {
        engine::LogWarning("GameController: _skyboxes has no sky {}", sky);
    }
    if (_nightSettingBackground) _nightSettingBackground->SetActive(night);
}

void GameController::ReadCheckPoint() {
    // Where the level as built begins: a forced duel is built moved under the player.
    const glm::vec3 start = LevelStart(_levelIndex) + _builtShift;
    glm::vec3 at = CheckPointFor(_levelIndex);
    if (!AppCore::TheCampaign().IsFirstOfSetting(_levelIndex) && !OnLevelPath(at, start)) {
        // A point off the level (a hand edit, another level's point) would leave the player
        // where she can neither die nor finish.
        engine::LogError(
            "GameController: the stored checkpoint ({:.2f}, {:.2f}) is not on level {}; it starts "
            "from its beginning {}",
            at.x, at.y, _levelIndex + 1, VectorText(start));
        at = start;
    }
    _posPlayerX = at.x;
    _posPlayerY = at.y;
    // Both coordinates are written: a missing one takes the level's start, and the first level
    // of a setting resets both.
    Store().SetFloat(kPosPlayerXKey, _posPlayerX);
    Store().SetFloat(kPosPlayerYKey, _posPlayerY);
    _checkPointPos = {_posPlayerX, _posPlayerY, 0.0f};
    Store().Save();
}

bool GameController::OnLevelPath(const glm::vec3& point, const glm::vec3& start) const {
    const auto near = [&point](const glm::vec3& p) {
        return glm::distance(glm::vec2(point), glm::vec2(p)) <= kCheckpointReach;
    };
    if (near(start)) return true;
    // A repeated level is rebuilt where the player finished it.
    if (const engine::Object* finish = Finish(); finish && near(finish->transform().Position())) return true;
    if (!_currentLevel) return false;
    for (const ::CheckPoint* checkPoint : _currentLevel->GetComponentsInChildren<::CheckPoint>(true)) {
        if (near(checkPoint->RestartPoint())) return true;
    }
    return false;
}

glm::vec3 GameController::CheckPointFor(int levelIndex) const {
    // The first level of a setting starts at the beginning of its ground.
    if (AppCore::TheCampaign().IsFirstOfSetting(levelIndex)) return {kStartX, kStartY, 0.0f};
    // Both coordinates or neither: a lone one (a damaged store repaired at start-up removes both)
    // would put the player beside the level.
    if (!Store().HasKey(kPosPlayerXKey) || !Store().HasKey(kPosPlayerYKey)) return LevelStart(levelIndex);
    return {Store().GetFloat(kPosPlayerXKey, kStartX), Store().GetFloat(kPosPlayerYKey, kStartY), 0.0f};
}

glm::vec3 GameController::LevelStart(int levelIndex) const {
    // The levels of a setting follow each other along one ground: each starts where the player
    // finished the one before. An index that wraps around the list has no level before it, nor
    // has a level whose template repeats the one before (a list of one template played over).
    if (!AppCore::TheCampaign().IsFirstOfSetting(levelIndex) && levelIndex > 0 &&
        levelIndex < static_cast<int>(_levelList.size())) {
        const engine::Object* before = _levelList[levelIndex - 1].Get();
        if (before && before != _levelList[levelIndex].Get()) {
            if (const engine::Object* finish = FindTagged(*before, "Finish"))
                return finish->transform().Position();
        }
    }
    return {kStartX, kStartY, 0.0f};
}

void GameController::ShowWaitingPanels() {
    UIManager* ui = Ui();
    if (!ui) return;
    ui->AppearTap(true);
    ui->LosePanel(false);
    ui->WinPanel(false);
    ui->BossPanel(false);
}

void GameController::PlacePlayer(const glm::vec3& position) {
    if (engine::Object* player = PlayerObject()) player->transform().SetPosition(position);
}

// --- the run --------------------------------------------------------------------------------

void GameController::RunStart() {
    // Each wait for input allows one start: the flag is set when the level is ready and cleared
    // below, so a second tap does nothing.
    if (!_startGame) return;
    SetGameState(Game::GameState::Play);
    _startGame = false;
    // The time is zeroed only in EnterGameplay, so the seconds reported with a result add up the
    // attempts at this level so far, without the waits between them.
    _isRunTimeStrat = true;
    PlayUI(UIAudioSource::TapToStart);
}

void GameController::EnterPlay() {
    // Measured on the first run of a build and then kept, so progress always counts from where
    // that run began, wherever a restart puts the player.
    if (_newLevel) {
        const engine::Object* player = PlayerObject();
        _startPointX = player ? player->transform().Position().x : 0.0f;
        if (const engine::Object* finish = Finish()) {
            _finishPointX = finish->transform().Position().x;
        } else {
            engine::LogError("GameController: the level has no object tagged \"Finish\"");
            // Equal ends make the span 0, which EnterComplete reports as no progress instead of
            // dividing by it.
            _finishPointX = _startPointX;
        }
        SendProgressionEvent(engine::sdk::Progression::Start, _levelIndex);
        if (MyMetricsManager* metrics = MyMetricsManager::Instance()) {
            metrics->SendLevelStartedEvent(_levelIndex + 1);
        } else {
            engine::LogWarning("GameController: there is no metrics manager; level_start not sent");
        }
        _newLevel = false;
    }
    // Takes back the kinematic state in which EnterComplete leaves the player, so that physics
    // moves the body again.
    SetPlayerKinematic(false);
    TriggerPlayerAnimation("Run");
    if (UIManager* ui = Ui()) ui->AppearTap(false);

    if (_isBossLevel) {
        SetCanSwipe(false);
        if (UIManager* ui = Ui()) {
            ui->SetBoss(levelSetting);
            ui->BossPanel(true);
        }
        _reward = kRewardPerBoss;
    } else {
        SetCanSwipe(true);
        _reward = kRewardPerEnemy;
    }
}

// Ends a run that is in Play, or in Other, the state SkipCurrentLevel leaves behind when it puts
// the player at the finish. Bullets go back to the pool before the state changes, so none is still
// in flight when the result is settled.
void GameController::GameOver(bool isWin) {
    // A run ends once: a second report (a shuriken landing after the finish, the finish
    // trigger touched again) would otherwise pay the reward and advance the level twice.
    if (_gameState != Game::GameState::Play && _gameState != Game::GameState::Other) {
        engine::LogWarning("GameController: GameOver ignored, the run is not being played");
        return;
    }
    // Set before the state changes, because EnterComplete picks its branch by it.
    _isWin = isWin;
    if (_bulletPool) {
        _bulletPool->ReturnAll();
    } else {
        engine::LogWarning("GameController: _bulletPool is not set");
    }
    SetGameState(Game::GameState::Complete);
}

void GameController::EnterComplete() {
    _isRunTimeStrat = false;
    SetCanSwipe(false);
    engine::Prefs& prefs = Store();
    if (_isWin) {
        // The checkpoint, the reward and the next level reach the disk together.
        engine::PrefsTransaction win(prefs);
        engine::LogInfo("Win");
        if (UIManager* ui = Ui()) ui->HideX2Button(true);
        SetPlayerKinematic(true);
        TriggerPlayerAnimation("Idle");

        if (engine::Object* player = PlayerObject()) {
            const glm::vec3 p = player->transform().Position();
            _checkPointPos = p;
            _posPlayerX = p.x;
            _posPlayerY = p.y;
            prefs.SetFloat(kPosPlayerXKey, p.x);
            prefs.SetFloat(kPosPlayerYKey, p.y);
        }
        if (UIManager* ui = Ui()) ui->BossPanel(false);

        const int earned = _reward * _enemyCountOnLevel;
        const int balance = AppCore::Wallet(prefs).Earn(earned);
        SendLevelFinished(true, 100);
        SendProgressionEvent(engine::sdk::Progression::Complete, _levelIndex, earned);

        if (UIManager* ui = Ui()) {
            ui->SetReward(_reward, _enemyCountOnLevel, levelSetting, _isBossLevel);
            ui->SetMoney(balance);
        }
        if (UIManager* ui = Ui()) ui->WinPanel(true);

        if (!_needToRepeatLevel) _levelIndex += 1;
        if (_levelIndex >= static_cast<int>(_levelList.size())) {
            _levelIndex = 0;
            _isEndGame = true;
            prefs.SetInt(kCampaignWonKey, 1);
        }
        if (prefs.HasKey(kLevelIndexKey)) prefs.SetInt(kLevelIndexKey, _levelIndex);
        return;
    }

    SendProgressionEvent(engine::sdk::Progression::Fail, _levelIndex);
    const engine::Object* player = PlayerObject();
    const float x = player ? player->transform().Position().x : _startPointX;
    const float span = _finishPointX - _startPointX;
    // A level whose finish is where the run started has no way to cover: report no progress.
    const int progress = span != 0 ? static_cast<int>((x - _startPointX) / span * 100.0f) : 0;
    SendLevelFinished(false, progress);
    if (UIManager* ui = Ui()) ui->LosePanel(true);
    SetGameTimescale(1);
    SetPlayerKinematic(true);
}

void GameController::SendLevelFinished(bool isWin, int progress) {
    MyMetricsManager* metrics = MyMetricsManager::Instance();
    if (!metrics) {
        engine::LogWarning("GameController: there is no metrics manager; level_finish not sent");
        return;
    }
    const engine::Prefs& prefs = Store();
    // Levels are reported counting from 1 and the run time in whole seconds. The texts given here
    // are sent when the store holds no choice for that item.
    metrics->SendLevelFinishedEvent(_levelIndex + 1, isWin ? LevelResult::WIN : LevelResult::LOSE,
                                    static_cast<int>(_runTimeStart), prefs.GetString("skin_name", "default"),
                                    prefs.GetString("sword_name", "katana"),
                                    prefs.GetString("tail_color", "blue"), progress);
}

// --- restart, next level, settings -----------------------------------------------------------

void GameController::EnterWaitingInput() {
    TriggerPlayerAnimation("Idle");
    engine::LogInfo("WaitingInput");
    if (_playerController) _playerController->ResetPlayer();
    PlacePlayer(_checkPointPos);
    ShowWaitingPanels();
    _startGame = true;
    if (engine::Object* player = PlayerObject()) player->SetActive(true);
    SetGameTimescale(1);
    // The level is not rebuilt; listeners such as enemies are put back in response to this event.
    // The enemy count is kept on purpose: an enemy counts itself once per build, so zeroing it
    // would lose the reward for those reached in earlier attempts.
    OnGameRestart.Raise();
}

void GameController::AskForInterstitial(CustomAdPlacement placement) {
    if (AdvertisementManager* ads = Adverts()) ads->ShowInterstitialAd(placement);
    // The wait starts over even when there was no advert manager to ask, so requests stay a full
    // interval apart.
    timeForInterstitital = InterstitialIntervalTime();
    _canStartInterstitial = false;
}

void GameController::ResetLevel() {
    // Interstitials after a death need the interval to be over and the remote setting to be 1, and
    // the first level is spared.
    if (_canStartInterstitial && ShowInterstitital() == 1 && _levelIndex != 0) {
        AskForInterstitial(CustomAdPlacement::DEATH);
    }
    SetGameState(Game::GameState::WaitingInput);
    PlayUI(UIAudioSource::Restart);
}

void GameController::NextLevel() {
    // The index has already moved on: 1 means the first level was just won, which is followed
    // by no interstitial.
    // Nor does one cover the end-of-game panel that the next build shows.
    if (_canStartInterstitial && ShowInterstitital() == 1 && !_byCompletedVideo && _levelIndex != 1 &&
        !_isEndGame) {
        AskForInterstitial(CustomAdPlacement::FINISH_CURRENT_LEVEL);
    }
    _byCompletedVideo = false;
    StartLevel();
}

void GameController::EndGame() {
    if (UIManager* ui = Ui()) ui->EndGamePanel(false);
    _isEndGame = false;
    engine::Prefs& prefs = Store();
    prefs.SetInt(kCampaignWonKey, 0);
    prefs.Save();
    _startGame = true;
}

void GameController::ChangeSetting(int numberOfSetting) {
    // A number that names no setting jumps to the first one.
    Store().SetInt(kLevelIndexKey, AppCore::TheCampaign().Setting(numberOfSetting).firstLevel);
    StartLevel();
}

// --- rewarded adverts -------------------------------------------------------------------------

void GameController::X2Coins() {
    // This only requests the advert. The coins are paid in PayDoubleCoins, once the advert manager
    // reports a successful close for this reward type; SkipLevel works the same way.
    if (AdvertisementManager* ads = Adverts()) {
        ads->ShowRewardedAd(RewardedAdType::X2_COINS, CustomAdPlacement::GET_X2_COINS);
    }
}

void GameController::SkipLevel() {
    if (AdvertisementManager* ads = Adverts()) {
        ads->ShowRewardedAd(RewardedAdType::SKIP_CURRENT_PLAYING_LEVEL, CustomAdPlacement::SKIP_LEVEL);
    }
}

void GameController::OnRewardAdsEventCompleted(bool success, RewardedAdType rewardedType) {
    if (!success) return;
    // Whatever the advert pays for (an item, coins, a skipped level) reaches the disk as one save.
    engine::PrefsTransaction reward(Store());
    switch (rewardedType) {
        case RewardedAdType::BUY_SKIN:
            if (UIManager* ui = Ui()) ui->RewardedSkin();
            return;
        case RewardedAdType::BUY_SWORD:
            if (UIManager* ui = Ui()) ui->RewardSword();
            return;
        case RewardedAdType::BUY_COLOR:
            if (UIManager* ui = Ui()) ui->RewardTrail();
            return;
        case RewardedAdType::SKIP_CURRENT_PLAYING_LEVEL:
            SkipCurrentLevel();
            return;
        case RewardedAdType::X2_COINS:
            PayDoubleCoins();
            return;
        case RewardedAdType::BUY_ROOM_ITEM:
            if (Game::RoomsManager* rooms = _roomsManager.Get()) {
                rooms->BuyCurrentItem();
            } else {
                engine::LogWarning("GameController: _roomsManager is not set; the room item is not given");
            }
            return;
        case RewardedAdType::NONE:
        case RewardedAdType::SKIP_LEVEL:
            break;
    }
    // A watched advert whose purpose nobody grants: the player got nothing for it.
    engine::LogWarning("GameController: a rewarded advert for {} was watched, but nothing grants it",
                       ToString(rewardedType));
}

void GameController::SkipCurrentLevel() {
    _byCompletedVideo = true;
    if (_playerController) _playerController->ResetPlayer();
    const engine::Object* finish = Finish();
    if (!finish) {
        engine::LogError("GameController: the level has no object tagged \"Finish\" to skip to");
    } else {
        // A finish at (100, 5, 0) puts the player at (101, 3.5, 0).
        PlacePlayer(finish->transform().Position() + kSkipOffset);
    }
    const engine::Object* player = PlayerObject();
    // Read back from the player rather than worked out from the finish. When there is no finish,
    // the place where the player stands after the reset is what gets stored.
    const glm::vec3 p = player ? player->transform().Position() : _checkPointPos;
    _posPlayerX = p.x;
    _posPlayerY = p.y;
    _checkPointPos = {p.x, p.y, 0.0f};
    Store().SetFloat(kPosPlayerXKey, p.x);
    Store().SetFloat(kPosPlayerYKey, p.y);
    if (UIManager* ui = Ui()) ui->LosePanel(false);
    // The player now stands in the finish trigger, which ends the run as a win.
    SetGameState(Game::GameState::Other);
}

void GameController::PayDoubleCoins() {
    // Saved at once: the reward was paid for with an advert and must survive the app closing
    // on the win panel.
    AppCore::Wallet(Store()).Earn(std::int64_t{_reward} * _enemyCountOnLevel);
    if (UIManager* ui = Ui()) {
        ui->SetReward(2 * _reward, _enemyCountOnLevel, levelSetting, _isBossLevel);
        ui->SetMoney(Money());
        ui->HideX2Button(false);
    }
}

// --- player and drawing ---------------------------------------------------------------------

const engine::Object* GameController::Finish() const {
    // The current level's own marker first: a level replaced in this frame is still there
    // until the frame ends.
    if (const engine::Object* level = _currentLevel.Get()) {
        if (const engine::Object* finish = FindTagged(*level, "Finish")) return finish;
    }
    // Reached when no level is built or it has no marker of its own; a finish placed elsewhere in
    // the scene then serves.
    return world().FindWithTag("Finish");
}

// May return null, so callers test the result. The warning is repeated at each failed lookup.
UIManager* GameController::Ui() const {
    UIManager* ui = _UI.Get();
    if (!ui) engine::LogWarning("GameController: _UI is not set");
    return ui;
}

engine::Object* GameController::PlayerObject() const {
    engine::Object* player = _player.Get();
    if (!player) engine::LogWarning("GameController: _player is not set");
    return player;
}

void GameController::SetCanSwipe(bool canSwipe) {
    if (_swipeLine) {
        _swipeLine->SetCanSwipe(canSwipe);
    } else {
        engine::LogWarning("GameController: _swipeLine is not set");
    }
}

void GameController::SetPlayerKinematic(bool kinematic) {
    if (_playerController) _playerController->SetIsKinematic(kinematic);
}

// Does nothing without a controller or an animator; a missing controller was already logged in
// Start.
void GameController::TriggerPlayerAnimation(std::string_view trigger) {
    engine::Animator* animator = _playerController ? _playerController->PlayerAnimator() : nullptr;
    if (animator) animator->SetTrigger(trigger);
}

}  // namespace Game

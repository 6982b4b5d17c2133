#include "bosses/fighring_trigger_winter_boss.h"

#include <algorithm>

#include "bosses/winter_boss.h"
#include "core/input_controller.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/transform_tweens.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_time.h"
#include "gameplay/player_controller.h"

namespace Game {

namespace {

constexpr float kWinterAttackDelay = 1.3f;
constexpr float kWinterWindowDelay = 0.4f;
constexpr float kWinterWindowTimeScale = 0.4f;
constexpr int kWinterStages = 4;
constexpr int kWinterStrikeStage = 3;
constexpr int kWinterMiddleStage = 2;

void BossTrigger(WinterBoss* boss, const char* name) {
    if (engine::Animator* animator = boss ? boss->WinterBossAnimator() : nullptr) animator->SetTrigger(name);
}

}  // namespace

struct FighringTriggerWinterBoss::Shared : engine::Module {
    int battleStage = 0;
    bool canJump = true;
    bool cameraIsRight = true;
    bool needToChangeDir = false;
};

FighringTriggerWinterBoss::Shared& FighringTriggerWinterBoss::Duel(engine::World& world) {
    return world.GetOrAddModule<Shared>();
}

int FighringTriggerWinterBoss::BattleStage(engine::World& world) {
    return Duel(world).battleStage;
}

bool FighringTriggerWinterBoss::CanJump(engine::World& world) {
    return Duel(world).canJump;
}

void FighringTriggerWinterBoss::SetCanJump(engine::World& world, bool can) {
    Duel(world).canJump = can;
}

bool FighringTriggerWinterBoss::CameraIsRight(engine::World& world) {
    return Duel(world).cameraIsRight;
}

void FighringTriggerWinterBoss::Describe(engine::FieldTable<FighringTriggerWinterBoss>& t) {
    t.Field("_winterBoss", &FighringTriggerWinterBoss::_winterBoss)
        .Field("_nextPointsForMainCharacter", &FighringTriggerWinterBoss::_nextPointsForMainCharacter)
        .Field("_middlePoses", &FighringTriggerWinterBoss::_middlePoses)
        .Field("_arrows", &FighringTriggerWinterBoss::_arrows)
        .Field("_directions", &FighringTriggerWinterBoss::_directions)
        .Field("_isRightPoint", &FighringTriggerWinterBoss::_isRightPoint)
        .Field("_isLeftPoint", &FighringTriggerWinterBoss::_isLeftPoint)
        .Field("_redArrowSprite", &FighringTriggerWinterBoss::_redArrowSprite)
        .Field("_greenArrowSprite", &FighringTriggerWinterBoss::_greenArrowSprite);
}

void FighringTriggerWinterBoss::Start() {
    HideArrows();
    _swipe.Bind("FighringTriggerWinterBoss on \"" + ObjectName() + "\"");
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Subscribe(this, &FighringTriggerWinterBoss::OnGameRestartedHandler);
    if (_winterBoss) {
        ChangeBossBar(static_cast<float>(_winterBoss->WinterBossHealth()));
    } else {
        engine::LogError("FighringTriggerWinterBoss on \"{}\": _winterBoss is not set", ObjectName());
    }
    if (_nextPointsForMainCharacter.empty() || _arrows.size() != _nextPointsForMainCharacter.size() ||
        _directions.size() != _nextPointsForMainCharacter.size() || _middlePoses.size() != 2) {
        engine::LogError(
            "FighringTriggerWinterBoss on \"{}\": needs as many arrows and directions as way points, "
            "and 2 middle points",
            ObjectName());
    }
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Subscribe(this, &FighringTriggerWinterBoss::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Subscribe(this, &FighringTriggerWinterBoss::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Subscribe(this, &FighringTriggerWinterBoss::OnMouseReleasedHander);
    }
}

void FighringTriggerWinterBoss::OnDestroy() {
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Unsubscribe(this, &FighringTriggerWinterBoss::OnGameRestartedHandler);
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Unsubscribe(this, &FighringTriggerWinterBoss::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Unsubscribe(this, &FighringTriggerWinterBoss::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Unsubscribe(this, &FighringTriggerWinterBoss::OnMouseReleasedHander);
    }
}

void FighringTriggerWinterBoss::HideArrows() {
    for (const auto& arrow : _arrows) SetArrow(arrow, false, _redArrowSprite);
}

bool FighringTriggerWinterBoss::IsMiddle(const engine::Ref<engine::Object>& point) const {
    return std::any_of(_middlePoses.begin(), _middlePoses.end(),
                       [&](const engine::Ref<engine::Object>& m) { return m && m.Get() == point.Get(); });
}

void FighringTriggerWinterBoss::OnTriggerEnter(engine::Collider& other) {
    WinterBoss* boss = _winterBoss.Get();
    if (!other.object().CompareTag("Player") || !boss || boss->WinterBossHealth() < 1) return;
    _swipe.ResetLine();
    _playerController = other.object().GetComponentInParent<PlayerController>();
    PlayerController* player = _playerController.Get();
    PlayerTrails(player, false);
    _playerRb = other.object().GetComponentInParent<engine::Rigidbody>();
    if (player) {
        player->SetIsKinematic(true);
        player->SetIsGrounded(false);
    }
    PlayerResetTrigger(player, "Salto");
    PlayerTrigger(player, "Idle");

    if (Duel().battleStage == kWinterStrikeStage) {
        PlayerTrails(player, true);
        PlayerTrigger(player, "Idle");
        boss->SetWinterBossHealth(boss->WinterBossHealth() - 1);
        PlayerInteger(player, "Attack_type", kDuelAttackType);
        PlayerTrigger(player, "Attack");
        ChangeBossBar(static_cast<float>(boss->WinterBossHealth()) / boss->MaxHealth());
        if (boss->WinterBossHealth() >= 1) {
            StartRoutine(HitBoss());
        } else {
            BossFell(world(), "WinterBoss");
            StartRoutine(KillingBoss());
        }
    }

    std::vector<int> qualifying;
    const int count =
        static_cast<int>(std::min({_nextPointsForMainCharacter.size(), _directions.size(), _arrows.size()}));
    for (int r = 0; r < count; ++r) {
        const bool middle = IsMiddle(_nextPointsForMainCharacter[r]);
        if (Duel().battleStage == kWinterStrikeStage ||
            (Duel().battleStage == kWinterMiddleStage ? middle : !middle))
            qualifying.push_back(r);
    }
    if (Duel().battleStage == kWinterStrikeStage) Duel().needToChangeDir = false;
    _random = PickChoice(qualifying, count, "FighringTriggerWinterBoss on \"" + ObjectName() + "\"");
    _currentDir = _random < count ? _directions[_random] : Direction::Other;
    _tempArrow = _random < count ? _arrows[_random] : engine::Ref<engine::Object>();
    if (Duel().needToChangeDir) TurnPlayer(player);
    ShiftCameraAtSide(_isLeftPoint, _isRightPoint, Duel().cameraIsRight);
    StartRoutine(Fight());
}

engine::Routine FighringTriggerWinterBoss::Fight() {
    if (_winterBoss) _winterBoss->DirCheck();
    co_await engine::WaitSeconds{kWinterAttackDelay};
    WinterBoss* boss = _winterBoss.Get();
    if (!boss || boss->WinterBossHealth() <= 0) co_return;
    if (Duel().battleStage == kWinterStrikeStage) {
        boss->SetCanHit(true);
        BossTrigger(boss, "Idle");
        boss->StartRoutine(boss->HitPlayer());
    } else {
        boss->ThrowShuriken();
    }
    co_await engine::WaitSeconds{kWinterWindowDelay};
    _winterBossSlowMotion = true;
    SetGameTimescale(kWinterWindowTimeScale);
    if (_tempArrow) _tempArrow->SetActive(true);
    OpenExchange(world(), "WinterBoss", _currentDir);
}

void FighringTriggerWinterBoss::Salto() {
    if (!Duel().canJump) return;
    PlayerController* player = _playerController.Get();
    PlayerTrails(player, true);
    PlayerTrigger(player, "Salto");
    if (player && _random < static_cast<int>(_nextPointsForMainCharacter.size()) &&
        _nextPointsForMainCharacter[_random]) {
        _salto = engine::TweenMove(world().tweens(), player->transform(),
                                   _nextPointsForMainCharacter[_random]->transform().Position(),
                                   kDuelSaltoSeconds);
    }
    Duel().battleStage = (Duel().battleStage + 1) % kWinterStages;
}

engine::Routine FighringTriggerWinterBoss::HitBoss() {
    WinterBoss* boss = _winterBoss.Get();
    co_await engine::WaitSeconds{0.6f};
    BossTrigger(boss, "GetHit");
    PlayPlayerSound(MainCharacterAudioSource::SingleAttack);
    co_await engine::WaitSeconds{0.25f};
    if (boss) {
        PlayBossSound(BossAudioSource::Damage, boss->AudioSource());
        boss->Blood();
    }
    co_await engine::WaitSeconds{0.25f};
    BossTrigger(boss, "Idle");
    PlayerController* player = _playerController.Get();
    TurnPlayer(player);
    PlayerTrigger(player, "Idle");
}

engine::Routine FighringTriggerWinterBoss::KillingBoss() {
    WinterBoss* boss = _winterBoss.Get();
    co_await engine::WaitSeconds{0.35f};
    PlayPlayerSound(MainCharacterAudioSource::SingleAttack);
    if (engine::Animator* animator = boss ? boss->WinterBossAnimator() : nullptr) {
        animator->SetTrigger("Death");
        animator->ResetTrigger("Idle");
    }
    if (boss) boss->Blood();
    co_await engine::WaitSeconds{0.15f};
    if (boss) PlayBossSound(BossAudioSource::Death, boss->AudioSource());
    co_await engine::WaitSeconds{2.0f};
    PlayerController* player = _playerController.Get();
    RunOnAfterBossFell(player);
    if (!Duel().cameraIsRight) ShiftCamera(5);
}

void FighringTriggerWinterBoss::OnMouseTouchedHander(AppCore::MouseData) {
    if (_winterBossSlowMotion) _swipe.Touched();
}

void FighringTriggerWinterBoss::OnMouseHoldHander(AppCore::MouseData) {
    if (_winterBossSlowMotion) _swipe.Held();
}

void FighringTriggerWinterBoss::OnMouseReleasedHander(AppCore::MouseData) {
    if (_winterBossSlowMotion) {
        const auto [first, last] = _swipe.Ends();
        _lineDir = ClassifySwipe(first, last, true);
        if (_lineDir == Direction::Up || _lineDir == Direction::Down) {
            Duel().needToChangeDir = false;
        } else if (_lineDir != Direction::Other) {
            Duel().needToChangeDir = true;
        }
        WinterBoss* boss = _winterBoss.Get();
        AnswerExchange(world(), _lineDir, boss ? boss->WinterBossHealth() : 0);
        if (_lineDir == _currentDir) {
            Salto();
            if (boss) boss->SetCanHit(false);
            if (_tempArrow)
                _hideArrow = ShowRightAnswer(*this, _tempArrow, _greenArrowSprite, _redArrowSprite);
        } else if (boss) {
            boss->SetCanHit(true);
        }
        _winterBossSlowMotion = false;
        SetGameTimescale(1);
        _swipe.Close();
    }
    _swipe.Released();
}

void FighringTriggerWinterBoss::OnGameRestartedHandler() {
    StopAllRoutines();
    _salto.Kill();
    _hideArrow.Kill();
    ForgetExchange(world());
    _winterBossSlowMotion = false;
    _swipe.Close();
    Duel().canJump = true;
    ResetBossBar();
    Duel().cameraIsRight = true;
    HideArrows();
    Duel().needToChangeDir = false;
    Duel().battleStage = 0;
}

}  // namespace Game

#include "bosses/fighting_trigger_angry_ninja.h"

#include "bosses/angry_ninja.h"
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

constexpr float kNinjaAttackDelay = 1.3f;
constexpr float kNinjaWindowDelay = 0.4f;
constexpr float kNinjaWindowTimeScale = 0.4f;
constexpr int kNinjaStages = 3;
constexpr int kNinjaStrikeStage = 2;

void NinjaTrigger(AngryNinja* ninja, const char* name) {
    if (engine::Animator* animator = ninja ? ninja->AngryNinjaAnimator() : nullptr)
        animator->SetTrigger(name);
}

}  // namespace

struct FightingTriggerAngryNinja::Shared : engine::Module {
    int battleStage = 0;
    bool needToChangeDir = false;
    bool isUpOrDown = true;
    bool canJump = true;
    bool cameraIsRight = true;
    engine::Ref<engine::Object> currentAngryNinjaPos;
};

FightingTriggerAngryNinja::Shared& FightingTriggerAngryNinja::Duel(engine::World& world) {
    return world.GetOrAddModule<Shared>();
}

int FightingTriggerAngryNinja::BattleStage(engine::World& world) {
    return Duel(world).battleStage;
}

bool FightingTriggerAngryNinja::CanJump(engine::World& world) {
    return Duel(world).canJump;
}

void FightingTriggerAngryNinja::SetCanJump(engine::World& world, bool can) {
    Duel(world).canJump = can;
}

bool FightingTriggerAngryNinja::CameraIsRight(engine::World& world) {
    return Duel(world).cameraIsRight;
}

const engine::Ref<engine::Object>& FightingTriggerAngryNinja::CurrentAngryNinjaPos(engine::World& world) {
    return Duel(world).currentAngryNinjaPos;
}

void FightingTriggerAngryNinja::Describe(engine::FieldTable<FightingTriggerAngryNinja>& t) {
    t.Field("_angryNinja", &FightingTriggerAngryNinja::_angryNinja)
        .Field("_isRightPoint", &FightingTriggerAngryNinja::_isRightPoint)
        .Field("_isLeftPoint", &FightingTriggerAngryNinja::_isLeftPoint)
        .Field("_nextWayPoint", &FightingTriggerAngryNinja::_nextWayPoint)
        .Field("_nextPointsForAngryNinja", &FightingTriggerAngryNinja::_nextPointsForAngryNinja)
        .Field("_directions", &FightingTriggerAngryNinja::_directions)
        .Field("_arrows", &FightingTriggerAngryNinja::_arrows)
        .Field("_triggerPosForAngryNinja", &FightingTriggerAngryNinja::_triggerPosForAngryNinja)
        .Field("_redArrowSprite", &FightingTriggerAngryNinja::_redArrowSprite)
        .Field("_greenArrowSprite", &FightingTriggerAngryNinja::_greenArrowSprite);
}

void FightingTriggerAngryNinja::Start() {
    HideArrows();
    _swipe.Bind("FightingTriggerAngryNinja on \"" + ObjectName() + "\"");
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Subscribe(this, &FightingTriggerAngryNinja::OnGameRestartedHandler);
    if (_angryNinja) {
        // The ninja's start point, read from its set-up: the ninja may start after this trigger.
        Duel().currentAngryNinjaPos = _angryNinja->_currentPosStart;
        ChangeBossBar(static_cast<float>(_angryNinja->AngryNinjaHealth()));
    } else {
        engine::LogError("FightingTriggerAngryNinja on \"{}\": _angryNinja is not set", ObjectName());
    }
    if (_nextWayPoint.size() != 3 || _nextPointsForAngryNinja.size() != 3 || _arrows.size() != 3 ||
        _directions.size() != 3) {
        engine::LogError(
            "FightingTriggerAngryNinja on \"{}\": needs 3 way points, ninja points, arrows and directions",
            ObjectName());
    }
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Subscribe(this, &FightingTriggerAngryNinja::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Subscribe(this, &FightingTriggerAngryNinja::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Subscribe(this, &FightingTriggerAngryNinja::OnMouseReleasedHander);
    }
}

void FightingTriggerAngryNinja::OnDestroy() {
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Unsubscribe(this, &FightingTriggerAngryNinja::OnGameRestartedHandler);
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Unsubscribe(this, &FightingTriggerAngryNinja::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Unsubscribe(this, &FightingTriggerAngryNinja::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Unsubscribe(this, &FightingTriggerAngryNinja::OnMouseReleasedHander);
    }
}

void FightingTriggerAngryNinja::HideArrows() {
    for (const auto& arrow : _arrows) SetArrow(arrow, false, _redArrowSprite);
}

void FightingTriggerAngryNinja::OnTriggerEnter(engine::Collider& other) {
    AngryNinja* ninja = _angryNinja.Get();
    if (!other.object().CompareTag("Player") || !ninja || ninja->AngryNinjaHealth() < 1) return;
    _swipe.ResetLine();
    _playerController = other.object().GetComponentInParent<PlayerController>();
    PlayerController* player = _playerController.Get();
    PlayerTrails(player, false);
    _playerRb = other.object().GetComponentInParent<engine::Rigidbody>();
    if (player) {
        player->SetIsKinematic(true);
        player->SetIsGrounded(false);
    }
    ninja->SetCanHit(false);

    if (Duel().battleStage == kNinjaStrikeStage) {
        if (Duel().isUpOrDown) {
            TurnPlayer(player);
            Duel().isUpOrDown = false;
        }
        PlayerTrigger(player, "Idle");
        Duel().isUpOrDown = false;
        NinjaTrigger(ninja, "Idle");
        ninja->SetAngryNinjaHealth(ninja->AngryNinjaHealth() - 1);
        PlayerInteger(player, "Attack_type", kDuelAttackType);
        PlayerTrigger(player, "Attack");
        PlayerTrails(player, true);
        ChangeBossBar(static_cast<float>(ninja->AngryNinjaHealth()) / ninja->MaxHealth());
        if (ninja->AngryNinjaHealth() >= 1) {
            StartRoutine(HitBoss());
        } else {
            BossFell(world(), "AngryNinja");
            StartRoutine(KillingBoss());
        }
    } else {
        PlayerTrigger(player, "Idle");
    }
    if (Duel().needToChangeDir) TurnPlayer(player);

    std::vector<int> qualifying;
    const int count = static_cast<int>(std::min(
        {_nextWayPoint.size(), _nextPointsForAngryNinja.size(), _directions.size(), _arrows.size()}));
    for (int r = 0; r < count; ++r) {
        const bool current = _nextPointsForAngryNinja[r].Get() == Duel().currentAngryNinjaPos.Get();
        if (Duel().battleStage == 0 ? !current : Duel().battleStage == 1 ? current : true)
            qualifying.push_back(r);
    }
    _random = PickChoice(qualifying, count, "FightingTriggerAngryNinja on \"" + ObjectName() + "\"");
    _currentDir = _random < count ? _directions[_random] : Direction::Other;
    _tempArrow = _random < count ? _arrows[_random] : engine::Ref<engine::Object>();
    ShiftCameraAtSide(_isLeftPoint, _isRightPoint, Duel().cameraIsRight);
    StartRoutine(Fight());
}

engine::Routine FightingTriggerAngryNinja::Fight() {
    co_await engine::WaitSeconds{kNinjaAttackDelay};
    AngryNinja* ninja = _angryNinja.Get();
    if (!ninja || ninja->AngryNinjaHealth() <= 0) co_return;
    if (Duel().battleStage == kNinjaStrikeStage) {
        ninja->SetCanHit(true);
        NinjaTrigger(ninja, "Idle");
        ninja->SetPlayerDir(_currentDir);
        ninja->StartRoutine(ninja->HitPlayer());
    } else {
        ninja->ThrowSai(Duel().battleStage);
    }
    co_await engine::WaitSeconds{kNinjaWindowDelay};
    _angryNinjaBossSlowMotion = true;
    SetGameTimescale(kNinjaWindowTimeScale);
    if (_tempArrow) _tempArrow->SetActive(true);
    OpenExchange(world(), "AngryNinja", _currentDir);
}

void FightingTriggerAngryNinja::Salto() {
    if (!Duel().canJump) return;
    PlayerController* player = _playerController.Get();
    PlayerTrails(player, true);
    PlayerTrigger(player, "Salto");
    if (player && _random < static_cast<int>(_nextWayPoint.size()) && _nextWayPoint[_random]) {
        _salto = engine::TweenMove(world().tweens(), player->transform(),
                                   _nextWayPoint[_random]->transform().Position(), kDuelSaltoSeconds);
    }
    Duel().currentAngryNinjaPos = _triggerPosForAngryNinja;
    if (Duel().battleStage == 0 && _angryNinja)
        _angryNinja->StartRoutine(_angryNinja->Jump(_triggerPosForAngryNinja, 0, _currentDir));
    Duel().battleStage = (Duel().battleStage + 1) % kNinjaStages;
}

engine::Routine FightingTriggerAngryNinja::HitBoss() {
    AngryNinja* ninja = _angryNinja.Get();
    co_await engine::WaitSeconds{0.6f};
    NinjaTrigger(ninja, "Hited");
    if (engine::Animator* animator = ninja ? ninja->AngryNinjaAnimator() : nullptr)
        animator->SetInteger("Hited_Type", 0);
    PlayPlayerSound(MainCharacterAudioSource::SingleAttack);
    co_await engine::WaitSeconds{0.25f};
    if (ninja) {
        PlayBossSound(BossAudioSource::Damage, ninja->AudioSource());
        ninja->Blood();
    }
    co_await engine::WaitSeconds{0.25f};
    if (engine::Animator* animator = ninja ? ninja->AngryNinjaAnimator() : nullptr)
        animator->SetBool("IsRight", true);
    NinjaTrigger(ninja, "Idle");
    PlayerController* player = _playerController.Get();
    TurnPlayer(player);
    PlayerTrigger(player, "Idle");
}

engine::Routine FightingTriggerAngryNinja::KillingBoss() {
    AngryNinja* ninja = _angryNinja.Get();
    co_await engine::WaitSeconds{0.35f};
    PlayPlayerSound(MainCharacterAudioSource::SingleAttack);
    if (engine::Animator* animator = ninja ? ninja->AngryNinjaAnimator() : nullptr) {
        animator->ResetTrigger("Idle");
        animator->SetTrigger("Death");
    }
    if (ninja) ninja->Blood();
    co_await engine::WaitSeconds{0.15f};
    if (ninja) PlayBossSound(BossAudioSource::Death, ninja->AudioSource());
    co_await engine::WaitSeconds{2.0f};
    PlayerController* player = _playerController.Get();
    RunOnAfterBossFell(player);
    if (!Duel().cameraIsRight) ShiftCamera(5);
}

// --- the swipe --------------------------------------------------------------------------------

void FightingTriggerAngryNinja::OnMouseTouchedHander(AppCore::MouseData) {
    if (_angryNinjaBossSlowMotion) _swipe.Touched();
}

void FightingTriggerAngryNinja::OnMouseHoldHander(AppCore::MouseData) {
    if (_angryNinjaBossSlowMotion) _swipe.Held();
}

void FightingTriggerAngryNinja::OnMouseReleasedHander(AppCore::MouseData) {
    if (_angryNinjaBossSlowMotion) {
        const auto [first, last] = _swipe.Ends();
        _lineDir = ClassifySwipe(first, last, true);
        switch (_lineDir) {
            case Direction::LeftDownDir:
            case Direction::LeftUpDir:
            case Direction::RightDownDir:
            case Direction::RightUpDir:
                Duel().needToChangeDir = true;
                Duel().isUpOrDown = true;
                break;
            case Direction::Left:
            case Direction::Right:
                Duel().needToChangeDir = true;
                break;
            case Direction::Up:
            case Direction::Down:
                Duel().needToChangeDir = false;
                Duel().isUpOrDown = true;
                break;
            case Direction::Other:
                break;
        }
        AngryNinja* ninja = _angryNinja.Get();
        AnswerExchange(world(), _lineDir, ninja ? ninja->AngryNinjaHealth() : 0);
        if (_lineDir == _currentDir) {
            Salto();
            if (ninja) ninja->SetCanHit(false);
            if (_tempArrow)
                _hideArrow = ShowRightAnswer(*this, _tempArrow, _greenArrowSprite, _redArrowSprite);
        } else if (ninja) {
            ninja->SetCanHit(true);
        }
        _angryNinjaBossSlowMotion = false;
        SetGameTimescale(1);
        _swipe.Close();
    }
    _swipe.Released();
}

void FightingTriggerAngryNinja::OnGameRestartedHandler() {
    StopAllRoutines();
    _salto.Kill();
    _hideArrow.Kill();
    ForgetExchange(world());
    _angryNinjaBossSlowMotion = false;
    _swipe.Close();
    Duel().canJump = true;
    ResetBossBar();
    Duel().cameraIsRight = true;
    HideArrows();
    Duel().needToChangeDir = false;
    Duel().isUpOrDown = true;
    if (_angryNinja) Duel().currentAngryNinjaPos = _angryNinja->_currentPosStart;
    Duel().battleStage = 0;
}

}  // namespace Game

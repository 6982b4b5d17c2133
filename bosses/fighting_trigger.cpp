#include "bosses/fighting_trigger.h"

#include "bosses/sensei.h"
#include "core/input_controller.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/transform_tweens.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_time.h"
#include "gameplay/player_controller.h"
#include "util/random.h"

namespace Game {

namespace {

constexpr float kSenseiAttackDelay = 1.5f;
constexpr float kSenseiWindowTimeScale = 0.3f;
constexpr float kSaltoDelay = 1.0f;
constexpr float kRunOnDelay = 2.0f;
constexpr float kCameraShift = 5.0f;

}  // namespace

struct FightingTrigger::Shared : engine::Module {
    bool cameraIsRight = true;
    bool startFight = false;
};

FightingTrigger::Shared& FightingTrigger::Duel(engine::World& world) {
    return world.GetOrAddModule<Shared>();
}

bool FightingTrigger::CameraIsRight(engine::World& world) {
    return Duel(world).cameraIsRight;
}

bool FightingTrigger::StartFight(engine::World& world) {
    return Duel(world).startFight;
}

void FightingTrigger::Describe(engine::FieldTable<FightingTrigger>& t) {
    t.Field("_sensei", &FightingTrigger::_sensei)
        .Field("_nextWayPoint", &FightingTrigger::_nextWayPoint)
        .Field("_wayPointsForSensei", &FightingTrigger::_wayPointsForSensei)
        .Field("_arrows", &FightingTrigger::_arrows)
        .Field("_directions", &FightingTrigger::_directions)
        .Field("_isRightPoint", &FightingTrigger::_isRightPoint)
        .Field("_isLeftPoint", &FightingTrigger::_isLeftPoint)
        .Field("_isTopPoint", &FightingTrigger::_isTopPoint)
        .Field("_leftDownPoint", &FightingTrigger::_leftDownPoint)
        .Field("_redArrowSprite", &FightingTrigger::_redArrowSprite)
        .Field("_greenArrowSprite", &FightingTrigger::_greenArrowSprite);
}

void FightingTrigger::Start() {
    HideArrows();
    _swipe.Bind("FightingTrigger on \"" + ObjectName() + "\"");
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Subscribe(this, &FightingTrigger::OnGameRestartedHandler);
    if (_sensei) {
        // A whole health of at least 1: the bar takes it as full.
        ChangeBossBar(static_cast<float>(_sensei->SenseiHealth()));
    } else {
        engine::LogError("FightingTrigger on \"{}\": _sensei is not set", ObjectName());
    }
    if (_nextWayPoint.size() != 2 || _arrows.size() != 2 || _directions.size() != 2 ||
        _wayPointsForSensei.empty() || _wayPointsForSensei.size() > 2) {
        engine::LogError(
            "FightingTrigger on \"{}\": needs 2 way points, arrows and directions and 1 or 2 "
            "Sensei points",
            ObjectName());
    }
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Subscribe(this, &FightingTrigger::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Subscribe(this, &FightingTrigger::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Subscribe(this, &FightingTrigger::OnMouseReleasedHander);
    } else {
        engine::LogError("FightingTrigger on \"{}\": there is no input controller", ObjectName());
    }
}

void FightingTrigger::OnDestroy() {
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Unsubscribe(this, &FightingTrigger::OnGameRestartedHandler);
    if (_sensei) _sensei->Dodge.Unsubscribe(this, &FightingTrigger::PlayerDodge);
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Unsubscribe(this, &FightingTrigger::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Unsubscribe(this, &FightingTrigger::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Unsubscribe(this, &FightingTrigger::OnMouseReleasedHander);
    }
}

void FightingTrigger::HideArrows() {
    for (const auto& arrow : _arrows) SetArrow(arrow, false, _redArrowSprite);
}

// --- the exchange -----------------------------------------------------------------------------

void FightingTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Player") || !_sensei || _sensei->SenseiHealth() < 1) return;
    _swipe.ResetLine();
    _sensei->Dodge.Subscribe(this, &FightingTrigger::PlayerDodge);
    _playerController = other.object().GetComponentInParent<PlayerController>();
    _playerRb = other.object().GetComponentInParent<engine::Rigidbody>();
    PlayerController* player = _playerController.Get();
    if (player) {
        player->SetIsKinematic(true);
        player->SetIsGrounded(false);
    }
    PlayerTrails(player, false);
    if (Duel().startFight) TurnPlayer(player);
    Duel().startFight = true;

    const int choices = static_cast<int>(std::min(_directions.size(), _arrows.size()));
    _random = choices > 0 ? Extensions::DefaultRandom().Index(choices) : 0;
    _currentDir = choices > 0 ? _directions[_random] : Direction::Other;
    _tempArrow = choices > 0 ? _arrows[_random] : engine::Ref<engine::Object>();

    PlayerResetTrigger(player, "Attack");
    PlayerInteger(player, "Attack_type", kDuelAttackType);
    PlayerTrigger(player, "Idle");
    ShiftCameraAtContact();
    StartRoutine(Fight());
}

void FightingTrigger::ShiftCameraAtContact() {
    if (_isLeftPoint && !Duel().cameraIsRight) {
        ShiftCamera(kCameraShift);
        Duel().cameraIsRight = true;
    } else if (_isRightPoint && Duel().cameraIsRight) {
        ShiftCamera(-kCameraShift);
        Duel().cameraIsRight = false;
    } else if (_isTopPoint && Duel().cameraIsRight && _sensei && _leftDownPoint &&
               SamePoint(_sensei->CurrentPoint(), _leftDownPoint->transform().Position())) {
        ShiftCamera(-kCameraShift);
        Duel().cameraIsRight = false;
    }
}

engine::Routine FightingTrigger::Fight() {
    co_await engine::WaitSeconds{kSenseiAttackDelay};
    if (!_sensei) co_return;
    bool attacks = true;
    glm::vec3 target(0);
    const glm::vec3 player = _playerController ? _playerController->transform().Position() : glm::vec3(0);
    if (_wayPointsForSensei.size() < 2) {
        attacks = !_wayPointsForSensei.empty() && _wayPointsForSensei[0];
        if (attacks) target = _wayPointsForSensei[0]->transform().Position();
    } else {
        const std::optional<glm::vec3> a = PointOf(_wayPointsForSensei[0]);
        const std::optional<glm::vec3> b = PointOf(_wayPointsForSensei[1]);
        if (a && SamePoint(player, *a) && b) {
            target = *b;
        } else if (b && SamePoint(player, *b) && a) {
            target = *a;
        } else {
            engine::LogInfo("wrong");
            attacks = false;
        }
    }
    if (attacks) _sensei->Fight(target);
    _senseiBossSlowMotion = true;
    SetGameTimescale(kSenseiWindowTimeScale);
    if (_tempArrow) _tempArrow->SetActive(true);
    OpenExchange(world(), "Sensei", _currentDir);
}

void FightingTrigger::PlayerDodge() {
    PlayerController* player = _playerController.Get();
    PlayerTrails(player, true);
    _sensei->SetSenseiHealth(_sensei->SenseiHealth() - 1);
    ChangeBossBar(static_cast<float>(_sensei->SenseiHealth()) / _sensei->MaxHealth());
    if (_tempArrow) SetArrow(_tempArrow, false, _redArrowSprite);
    PlayerInteger(player, "Attack_type", kDuelAttackType);
    PlayerTrigger(player, "Attack");
    const bool beaten = _sensei->SenseiHealth() <= 0;
    if (beaten) BossFell(world(), "Sensei");
    _pending = world()
                   .tweens()
                   .DelayedCall(beaten ? kRunOnDelay : kSaltoDelay,
                                [this, beaten] { beaten ? KillingSensei() : Salto(); })
                   .SetLifeWatch(Watch());
    _sensei->Dodge.Unsubscribe(this, &FightingTrigger::PlayerDodge);
}

void FightingTrigger::Salto() {
    PlayerController* player = _playerController.Get();
    if (_needToChangeDirAfterFight) TurnPlayer(player);
    PlayerTrigger(player, "Salto");
    if (player && _random < static_cast<int>(_nextWayPoint.size()) && _nextWayPoint[_random]) {
        _salto = engine::TweenMove(world().tweens(), player->transform(),
                                   _nextWayPoint[_random]->transform().Position(), kDuelSaltoSeconds);
    } else {
        engine::LogError("FightingTrigger on \"{}\": way point {} is not set", ObjectName(), _random);
    }
    PlayerTrails(player, true);
}

void FightingTrigger::KillingSensei() {
    PlayerController* player = _playerController.Get();
    PlayerResetTrigger(player, "Attack");
    RunOnAfterBossFell(player);
    if (!Duel().cameraIsRight) ShiftCamera(kCameraShift);
}

// --- the swipe --------------------------------------------------------------------------------

void FightingTrigger::OnMouseTouchedHander(AppCore::MouseData) {
    if (_senseiBossSlowMotion) _swipe.Touched();
}

void FightingTrigger::OnMouseHoldHander(AppCore::MouseData) {
    if (_senseiBossSlowMotion) _swipe.Held();
}

void FightingTrigger::OnMouseReleasedHander(AppCore::MouseData) {
    if (_senseiBossSlowMotion) {
        const auto [first, last] = _swipe.Ends();
        _lineDir = ClassifySwipe(first, last, false);
        const bool right = _lineDir == _currentDir;
        if (right && _sensei) {
            _sensei->SetCanHit(false);
            if (_tempArrow) SetArrow(_tempArrow, true, _greenArrowSprite);
        }
        const bool facesRight = _playerController && _playerController->IsRightDirection();
        switch (_lineDir) {
            case Direction::LeftDownDir:
                _needToChangeDirAfterFight = facesRight;
                break;
            case Direction::RightDownDir:
                _needToChangeDirAfterFight = !facesRight;
                break;
            case Direction::Other:
                break;
            default:
                _needToChangeDirAfterFight = false;
                break;
        }
        AnswerExchange(world(), _lineDir, _sensei ? _sensei->SenseiHealth() : 0);
        _senseiBossSlowMotion = false;
        SetGameTimescale(1);
        _swipe.Close();
    }
    _swipe.Released();
}

void FightingTrigger::OnGameRestartedHandler() {
    // The exchange under way ends with the restart: its routine, the delayed somersault or run
    // and a somersault in flight would otherwise act on the new attempt.
    StopAllRoutines();
    _pending.Kill();
    _salto.Kill();
    ForgetExchange(world());
    _senseiBossSlowMotion = false;
    _swipe.Close();
    if (_sensei) _sensei->Dodge.Unsubscribe(this, &FightingTrigger::PlayerDodge);
    ResetBossBar();
    Duel().startFight = false;
    Duel().cameraIsRight = true;
    HideArrows();
}

}  // namespace Game

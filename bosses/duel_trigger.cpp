/*
 * Runs one exchange of a boss duel from the player's contact to the swipe that answers it. Contact
 * prepares the player, lands a strike where the stage has one, draws a choice and starts a routine
 * that makes the boss attack and then opens the swipe window. The first release in that window is
 * compared with the drawn direction and sets whether the boss can hit; outside a dash, a right
 * answer also starts the somersault, which advances the stage. Triggers of the same duel share one
 * state per boss name and world, so a stage advanced here is what the next contact reads.
 */
#include "bosses/duel_trigger.h"

#include <algorithm>
#include <map>

#include "bosses/duel_boss.h"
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

namespace Game {

namespace {

// The player's strike and the boss's reactions, in scaled seconds.
constexpr float kHitReactionDelay = 0.6f;
constexpr float kHitReactionStep = 0.25f;
constexpr float kFallDelay = 0.35f;
constexpr float kFallSoundDelay = 0.15f;
constexpr float kRunOnAfterFall = 2.0f;

// Lives in the world, keyed by the boss name of the rules: triggers whose rules name the same boss
// meet in one entry, and another world has its own.
struct DuelStates : engine::Module {
    std::map<std::string, DuelState, std::less<>> byBoss;
};

}  // namespace

// The first request for a boss creates its default state. Entries of a std::map do not move when
// others are added, so the reference stays valid.
DuelState& DuelStateOf(engine::World& world, const std::string& boss) {
    return world.GetOrAddModule<DuelStates>().byBoss[boss];
}

void DuelTrigger::Describe(engine::FieldTable<DuelTrigger>& t) {
    t.Field("_arrows", &DuelTrigger::_arrows)
        .Field("_directions", &DuelTrigger::_directions)
        .Field("_isRightPoint", &DuelTrigger::_isRightPoint)
        .Field("_isLeftPoint", &DuelTrigger::_isLeftPoint)
        .Field("_redArrowSprite", &DuelTrigger::_redArrowSprite)
        .Field("_greenArrowSprite", &DuelTrigger::_greenArrowSprite);
}

DuelState& DuelTrigger::Duel() {
    return DuelStateOf(world(), Rules().boss);
}

// The table must hold at least one stage, since its size is the divisor. The returned reference
// points into the table, not into the duel's state, so it still names the same stage after
// battleStage advances.
const DuelStage& DuelTrigger::Stage() {
    const std::vector<DuelStage>& stages = Rules().stages;
    return stages[static_cast<size_t>(Duel().battleStage) % stages.size()];
}

std::string DuelTrigger::Owner() const {
    return Rules().trigger + " on \"" + ObjectName() + "\"";
}

// A missing boss goes to the front of the list, ahead of the problems of the duel's own fields.
std::vector<std::string> DuelTrigger::SetUpProblems() const {
    std::vector<std::string> problems = FieldProblems();
    if (!Boss()) problems.insert(problems.begin(), Rules().bossField + " is not set");
    return problems;
}

void DuelTrigger::HideArrows() {
    for (const auto& arrow : _arrows) SetArrow(arrow, false, _redArrowSprite);
}

void DuelTrigger::Start() {
    HideArrows();
    _swipe.Bind(Owner());
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Subscribe(this, &DuelTrigger::OnGameRestartedHandler);
    if (DuelBoss* boss = Boss()) {
        // Written to the shared state, so with several triggers in one duel the last to start sets
        // the point.
        Duel().currentBossPoint = StartBossPoint();
        // A whole health of at least 1: the bar takes it as full.
        ChangeBossBar(static_cast<float>(boss->Health()));
    }
    // Problems are only logged; the trigger still subscribes below and goes on with what it has.
    for (const std::string& problem : SetUpProblems()) engine::LogError("{}: {}", Owner(), problem);
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Subscribe(this, &DuelTrigger::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Subscribe(this, &DuelTrigger::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Subscribe(this, &DuelTrigger::OnMouseReleasedHander);
    } else {
        engine::LogError("{}: there is no input controller", Owner());
    }
}

// Mirrors the subscriptions of Start. The controllers are looked up again and checked, because
// either may already be gone at this point.
void DuelTrigger::OnDestroy() {
    if (GameController* game = GameController::Instance())
        game->OnGameRestart.Unsubscribe(this, &DuelTrigger::OnGameRestartedHandler);
    Destroyed();
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Unsubscribe(this, &DuelTrigger::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Unsubscribe(this, &DuelTrigger::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Unsubscribe(this, &DuelTrigger::OnMouseReleasedHander);
    }
}

// --- the exchange -----------------------------------------------------------------------------

void DuelTrigger::OnTriggerEnter(engine::Collider& other) {
    DuelBoss* boss = Boss();
    // A boss without health starts no new exchange. StrikeBoss relies on this check and uses the
    // boss without testing it again.
    if (!other.object().CompareTag("Player") || !boss || boss->Health() < 1) return;
    _swipe.ResetLine();
    _playerController = other.object().GetComponentInParent<PlayerController>();
    _playerRb = other.object().GetComponentInParent<engine::Rigidbody>();
    PlayerController* player = _playerController.Get();
    PlayerTrails(player, false);
    if (player) {
        player->SetIsKinematic(true);
        player->SetIsGrounded(false);
    }
    const DuelStage& stage = Stage();
    Contact(stage);
    PlayerTrigger(player, "Idle");
    // The strike comes before the draw and the attack routine, so both already see the lowered
    // health. It also turns the sword trails, switched off above, on again.
    if (stage.attack == BossAttack::Strike) StrikeBoss();
    switch (stage.turn) {
        case ContactTurn::AfterTheFirst:
            // While startFight is unset the contact only sets it. The flag is shared, so this
            // concerns the first contact of the duel, not of each trigger.
            if (Duel().startFight) TurnPlayer(player);
            Duel().startFight = true;
            break;
        case ContactTurn::AfterSideSwipe:
            // The flag was left by the last swipe that Classified could read, possibly at another
            // trigger of the same duel.
            if (Duel().needToChangeDir) TurnPlayer(player);
            break;
        case ContactTurn::Never:
            Duel().needToChangeDir = false;
            break;
    }
    DrawChoice(stage);
    ShiftCameraAtContact();
    // Started even after a killing strike; Fight then ends at its health check, before the attack
    // and the window.
    StartRoutine(Fight());
}

void DuelTrigger::StrikeBoss() {
    DuelBoss* boss = Boss();
    PlayerController* player = _playerController.Get();
    PlayerTrails(player, true);
    boss->SetHealth(boss->Health() - 1);
    PlayerInteger(player, "Attack_type", kDuelAttackType);
    PlayerTrigger(player, "Attack");
    // The cast keeps the fraction: 2 of 3 hit points give about 0.67, where integer division would
    // give 0.
    ChangeBossBar(static_cast<float>(boss->Health()) / boss->MaxHealth());
    if (boss->Health() >= 1) {
        StartRoutine(HitBoss());
    } else {
        BossFell(world(), Rules().boss);
        StartRoutine(KillingBoss());
    }
}

void DuelTrigger::DrawChoice(const DuelStage& stage) {
    const std::vector<engine::Ref<engine::Object>>& destinations = Destinations();
    // The shortest list sets the range, so an index drawn below count is valid in all three even
    // when their lengths differ.
    const size_t count = std::min({destinations.size(), _directions.size(), _arrows.size()});
    std::vector<int> qualifying;
    for (size_t r = 0; r < count; ++r) {
        // The comparison keeps choices beside the boss when the stage asks for them, and the
        // others when it does not. If BesideBoss gives false, true, false for three choices, the
        // first case keeps index 1 and the second keeps 0 and 2.
        if (stage.asked == AskedChoice::Any ||
            BesideBoss(r, Duel().currentBossPoint.Get()) == (stage.asked == AskedChoice::BesideBoss))
            qualifying.push_back(static_cast<int>(r));
    }
    _random = PickChoice(qualifying, static_cast<int>(count), Owner());
    // With an empty list no index passes, so the exchange asks for Other and has no arrow instead
    // of reading past the end.
    const bool chosen = static_cast<size_t>(_random) < count;
    _currentDir = chosen ? _directions[_random] : Direction::Other;
    _tempArrow = chosen ? _arrows[_random] : engine::Ref<engine::Object>();
}

void DuelTrigger::ShiftCameraAtContact() {
    ShiftCameraAtSide(_isLeftPoint, _isRightPoint, Duel().cameraIsRight);
}

engine::Routine DuelTrigger::Fight() {
    const DuelRules& rules = Rules();
    if (DuelBoss* boss = Boss()) boss->FaceThePlayer();
    co_await engine::WaitSeconds{rules.attackDelay};
    // Fetched again after the wait, as the boss may have gone or lost its last hit point
    // meanwhile.
    DuelBoss* boss = Boss();
    if (!boss || boss->Health() <= 0) co_return;
    Attack(Stage());
    if (rules.windowDelay > 0) co_await engine::WaitSeconds{rules.windowDelay};
    // From here the touch and hold handlers feed the line, and the next release decides the
    // exchange.
    _bossSlowMotion = true;
    SetGameTimescale(rules.windowTimeScale);
    if (_tempArrow) _tempArrow->SetActive(true);
    OpenExchange(world(), rules.boss, _currentDir);
}

void DuelTrigger::Attack(const DuelStage& stage) {
    DuelBoss* boss = Boss();
    switch (stage.attack) {
        case BossAttack::Throw:
            boss->Throw(Duel().battleStage);
            break;
        case BossAttack::Strike:
            boss->SetCanHit(true);
            boss->Trigger("Idle");
            boss->CloseAttack(_currentDir);
            break;
        // A duel with dash stages has to override Attack; this default only logs the error and
        // starts no attack.
        case BossAttack::Dash:
            engine::LogError("{}: the duel names a dash this trigger cannot aim", Owner());
            break;
    }
}

void DuelTrigger::Salto() {
    if (!Duel().canJump) return;
    PlayerController* player = _playerController.Get();
    BeforeSalto();
    PlayerTrails(player, true);
    PlayerTrigger(player, "Salto");
    const std::vector<engine::Ref<engine::Object>>& destinations = Destinations();
    if (player && static_cast<size_t>(_random) < destinations.size() && destinations[_random]) {
        // The destination's position is read once, here; the tween does not follow the point if it
        // moves later.
        _salto = engine::TweenMove(world().tweens(), player->transform(),
                                   destinations[_random]->transform().Position(), kDuelSaltoSeconds);
    } else {
        engine::LogError("{}: there is no player or no destination {} to somersault to", Owner(), _random);
    }
    // The order matters: the new boss point is stored first because MoveOn receives it, and the
    // stage advances last so that bossMovesOn and MoveOn still refer to the stage just played.
    // With 4 stages, stage 3 is followed by (3 + 1) % 4 = 0.
    Duel().currentBossPoint = BossPointAfterSalto();
    if (Stage().bossMovesOn) {
        if (DuelBoss* boss = Boss()) boss->MoveOn(Duel().currentBossPoint, Duel().battleStage, _currentDir);
    }
    Duel().battleStage = (Duel().battleStage + 1) % static_cast<int>(Rules().stages.size());
}

// Runs alongside Fight, which starts at the same contact. The reaction and the strike sound come
// at 0.6 s, damage sound and blood at 0.85 s, and the player's turn at 1.1 s.
engine::Routine DuelTrigger::HitBoss() {
    DuelBoss* boss = Boss();
    co_await engine::WaitSeconds{kHitReactionDelay};
    if (boss) boss->StartHitReaction();
    PlayPlayerSound(MainCharacterAudioSource::SingleAttack);
    co_await engine::WaitSeconds{kHitReactionStep};
    if (boss) {
        PlayBossSound(BossAudioSource::Damage, boss->AudioSource());
        boss->ShowBlood(true);
    }
    co_await engine::WaitSeconds{kHitReactionStep};
    if (boss) boss->EndHitReaction();
    PlayerController* player = _playerController.Get();
    TurnPlayer(player);
    PlayerTrigger(player, "Idle");
}

// The run to the finish comes at 0.35 + 0.15 + 2.0 = 2.5 scaled seconds. The slow motion of
// BossFell covers 1.2 × 0.3 = 0.36 of them, so the death animation at 0.35 s still begins inside
// it unless something else changes the time scale.
engine::Routine DuelTrigger::KillingBoss() {
    DuelBoss* boss = Boss();
    co_await engine::WaitSeconds{kFallDelay};
    PlayPlayerSound(MainCharacterAudioSource::SingleAttack);
    if (boss) {
        boss->ResetTrigger("Idle");
        boss->Trigger("Death");
        boss->ShowBlood(true);
    }
    co_await engine::WaitSeconds{kFallSoundDelay};
    if (boss) PlayBossSound(BossAudioSource::Death, boss->AudioSource());
    co_await engine::WaitSeconds{kRunOnAfterFall};
    RunOnAfterBossFell(_playerController.Get());
    if (!Duel().cameraIsRight) ShiftCamera(5);
}

// --- the swipe --------------------------------------------------------------------------------

void DuelTrigger::Classified(Direction lineDir) {
    // Other leaves the flag as the previous swipe set it. Wrong answers count too, since this runs
    // before the comparison with the asked direction.
    if (lineDir == Direction::Up || lineDir == Direction::Down) {
        Duel().needToChangeDir = false;
    } else if (lineDir != Direction::Other) {
        Duel().needToChangeDir = true;
    }
}

void DuelTrigger::OnMouseTouchedHander(AppCore::MouseData) {
    if (_bossSlowMotion) _swipe.Touched();
}

void DuelTrigger::OnMouseHoldHander(AppCore::MouseData) {
    if (_bossSlowMotion) _swipe.Held();
}

void DuelTrigger::OnMouseReleasedHander(AppCore::MouseData) {
    if (_bossSlowMotion) {
        // Read before Close, which moves point 0 to the origin and would spoil the swipe.
        const auto [first, last] = _swipe.Ends();
        _lineDir = ClassifySwipe(first, last, Rules().verticalSwipes);
        Classified(_lineDir);
        DuelBoss* boss = Boss();
        // Taken before Salto, which advances the stage; asking Stage() afterwards would describe
        // the next exchange.
        const bool dash = Stage().attack == BossAttack::Dash;
        AnswerExchange(world(), _lineDir, boss ? boss->Health() : 0);
        if (_lineDir == _currentDir) {
            // A dashing boss moves the player on when it arrives; the others at once.
            if (!dash) Salto();
            if (boss) boss->SetCanHit(false);
            if (_tempArrow && dash) SetArrow(_tempArrow, true, _greenArrowSprite);
            if (_tempArrow && !dash)
                _hideArrow = ShowRightAnswer(*this, _tempArrow, _greenArrowSprite, _redArrowSprite);
        } else if (boss && !dash) {
            // A wrong swipe in a dash stage changes nothing on the boss here.
            boss->SetCanHit(true);
        }
        _bossSlowMotion = false;
        SetGameTimescale(1);
        _swipe.Close();
    }
    _swipe.Released();
}

void DuelTrigger::OnGameRestartedHandler() {
    // The exchange under way ends with the restart: its routines and a somersault in flight
    // would otherwise act on the new attempt.
    StopAllRoutines();
    _salto.Kill();
    // Killed before HideArrows below, so an old delayed hide cannot take down an arrow shown in
    // the new attempt.
    _hideArrow.Kill();
    ForgetExchange(world());
    _bossSlowMotion = false;
    _swipe.Close();
    ResetBossBar();
    // Replaces the shared entry, so stage and flags start over for the whole duel; the boss point
    // is lost with it and must be set again right after.
    Duel() = DuelState{};
    Duel().currentBossPoint = StartBossPoint();
    HideArrows();
    Restarted();
}

}  // namespace Game

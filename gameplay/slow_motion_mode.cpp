/*
 * Runs one slow-motion encounter, from the player entering a trigger box to the dash that follows.
 * Entry sets _slowMotionModeOn, which gates the pointer handlers; these grow a line and hand its
 * new segments to SelectAlong, which passes crossed enemies to SelectEnemy. When no standing enemy
 * is left unselected, StartAttack waits, restores time and gives the player the collected way
 * points. The restart handler re-arms the box and resets the group. The line renderer belongs to
 * the game controller and is shared between zones, so the pointer handlers check their own zone's
 * flag before drawing.
 */
#include "gameplay/slow_motion_mode.h"

#include "core/input_controller.h"
#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/physics.h"
#include "engine/sdk/sdk_module.h"
#include "engine/tween/tween.h"
#include "gameplay/enemy.h"
#include "gameplay/first_hints.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_time.h"
#include "gameplay/hostage.h"
#include "gameplay/player_controller.h"
#include "gameplay/pointers_controller.h"
#include "gameplay/selection_mark.h"
#include "gameplay/stroke_selection.h"
#include "gameplay/swipe_line.h"
#include "gameplay/tutorial.h"

namespace Game {

namespace {

// Real seconds from entering the zone to the enemies' throw.
constexpr float kThrowDelay = 0.5f;
// Real seconds from the complete selection to the dash.
constexpr float kLaunchDelay = 0.3f;

}  // namespace

void SlowMotionMode::Describe(engine::FieldTable<SlowMotionMode>& t) {
    t.Field("_slowMoTimeScale", &SlowMotionMode::_slowMoTimeScale)
        .Field("_needToJumpFromTop", &SlowMotionMode::_needToJumpFromTop)
        .Field("_whichEnemyNeedToJump", &SlowMotionMode::_whichEnemyNeedToJump)
        .Field("_pathPoints", &SlowMotionMode::_pathPoints)
        .Field("_pathPointsIfHostage", &SlowMotionMode::_pathPointsIfHostage)
        .Field("_enemiesList", &SlowMotionMode::_enemiesList)
        .Field("_hostage", &SlowMotionMode::_hostage);
}

template <typename Fn>
void SlowMotionMode::ForEachEnemy(Fn fn) {
    for (const auto& enemy : _enemiesList) {
        if (enemy) fn(*enemy);
    }
}

// Walks a list gathered before the first call, so an enemy that fn deactivates along the way does
// not disturb the loop.
template <typename Fn>
void SlowMotionMode::ForEachStandingEnemy(Fn fn) {
    for (Enemy* enemy : StandingEnemies()) fn(*enemy);
}

std::vector<Enemy*> SlowMotionMode::StandingEnemies() const {
    std::vector<Enemy*> standing;
    for (const auto& enemy : _enemiesList) {
        if (enemy && enemy->object().ActiveInHierarchy()) standing.push_back(enemy.Get());
    }
    return standing;
}

int SlowMotionMode::StandingEnemyCount() const {
    return static_cast<int>(StandingEnemies().size());
}

// Knocked-out enemies do not hold the group back. With nobody standing the answer is true, because
// none_of is true for an empty list.
bool SlowMotionMode::EveryStandingEnemySelected() const {
    const std::vector<Enemy*> standing = StandingEnemies();
    return std::none_of(standing.begin(), standing.end(), [](const Enemy* e) { return !e->IsSelected(); });
}

void SlowMotionMode::Awake() {
    _boxCollider = object().GetComponent<engine::BoxCollider>();
    if (!_boxCollider)
        engine::LogError("SlowMotionMode on \"{}\": the zone has no box collider", ObjectName());
}

// An absent controller, renderer or input is logged and the rest of the set-up still runs, so the
// later methods test these references before using them.
void SlowMotionMode::Start() {
    GameController* game = GameController::Instance();
    _swipeLineRenderer = game ? game->SwipeLineRenderer() : nullptr;
    if (_swipeLineRenderer) {
        ClearStroke(*_swipeLineRenderer, indexLineRenderer);
    } else {
        engine::LogError(
            "SlowMotionMode on \"{}\": the game controller has no SwipeLineRenderer; nothing "
            "can be selected",
            ObjectName());
    }
    _wayPoint.clear();
    if (game) {
        game->OnGameRestart.Subscribe(this, &SlowMotionMode::OnGameRestartedHandler);
        game->OnGameStateChanged.Subscribe(this, &SlowMotionMode::OnGameStateChangedHandler);
    }
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Subscribe(this, &SlowMotionMode::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Subscribe(this, &SlowMotionMode::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Subscribe(this, &SlowMotionMode::OnMouseReleasedHander);
    } else {
        engine::LogError("SlowMotionMode on \"{}\": there is no input controller; nothing can be selected",
                         ObjectName());
    }
    _tutor = object().GetComponent<Tutorial>();
    // SelectionMark::Of adds a mark where there is none, so this also gives the enemies and the
    // hostage theirs before the player arrives.
    ShowMarks(false);
    // An unset entry is reported here and then passed over by ForEachEnemy and StandingEnemies, so
    // the rest of the group still works.
    for (size_t i = 0; i < _enemiesList.size(); ++i) {
        if (!_enemiesList[i])
            engine::LogError("SlowMotionMode on \"{}\": enemy {} is not set", ObjectName(), i);
    }
}

void SlowMotionMode::OnDestroy() {
    if (GameController* game = GameController::Instance()) {
        game->OnGameRestart.Unsubscribe(this, &SlowMotionMode::OnGameRestartedHandler);
        game->OnGameStateChanged.Unsubscribe(this, &SlowMotionMode::OnGameStateChangedHandler);
    }
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent().Unsubscribe(this, &SlowMotionMode::OnMouseTouchedHander);
        input->OnMouseHoldEvent().Unsubscribe(this, &SlowMotionMode::OnMouseHoldHander);
        input->OnMouseReleasedEvent().Unsubscribe(this, &SlowMotionMode::OnMouseReleasedHander);
    }
}

void SlowMotionMode::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    // A group whose every enemy a crate knocked out has nobody left to cut: no slow motion.
    if (!_enemiesList.empty() && StandingEnemyCount() == 0) return;
    SetSlowMotion(true);
    ShowMarks(true);
    if (_hostage) ShowFirstHint(FirstHint::Hostage);
    ForEachStandingEnemy([](Enemy& enemy) { enemy.ActiveShuriken(true); });
    // This flag also opens selection: OnMouseHoldHander selects nothing unless CanBeKilled is set.
    if (GameController* game = GameController::Instance()) game->SetCanBeKilled(true);
    _playerController = other.object().GetComponentInParent<PlayerController>();
    if (_tutor) return;
    ForEachStandingEnemy([](Enemy& enemy) { enemy.EnemyTracking(); });
    // The delay uses the real clock because game time is slowed: at a scale of 0.1, half a second
    // of game time would last 5 real seconds. The callback holds a bare this, hence the life watch
    // on the call.
    world()
        .tweens()
        .DelayedCall(
            kThrowDelay, [this] { ThrowIfStillSlow(); }, engine::TweenClock::Real)
        .SetLifeWatch(Watch());
}

void SlowMotionMode::ShowMarks(bool waitingForLine) {
    using State = SelectionMark::State;
    // Goes over knocked-out enemies too, so that hiding the marks also resets those on inactive
    // bodies.
    ForEachEnemy([&](Enemy& enemy) {
        const State state = !waitingForLine      ? State::Hidden
                            : enemy.IsSelected() ? State::Selected
                                                 : State::Target;
        SelectionMark::Of(enemy.object()).Show(state);
    });
    if (_hostage) {
        const bool warn = waitingForLine && _hostage->IsSelected();
        SelectionMark::Of(_hostage->object()).Show(warn ? State::Warning : State::Hidden);
    }
}

void SlowMotionMode::ThrowIfStillSlow() {
    // Slow motion may have ended during the delay. A group completed 0.1 s after entry leaves it
    // at 0.4 s, so no throw comes at 0.5 s; one completed at 0.3 s is still slow then, and the
    // throw goes ahead.
    if (!_slowMotionModeOn) return;
    EnemyAttacking();
    ForEachEnemy([](Enemy& enemy) { enemy.ActiveShuriken(false); });
}

void SlowMotionMode::SetSlowMotion(bool slow) {
    // The restart handler passes false whether or not the zone was slow. Returning here keeps an
    // idle tutorial zone from setting the time scale.
    if (slow == _slowMotionModeOn) return;
    _slowMotionModeOn = slow;
    if (slow) {
        SetGameTimescale(_slowMoTimeScale);
    } else if (_tutor) {
        SetGameTimescale(1);
    }
}

void SlowMotionMode::EnemyAttacking() {
    ForEachStandingEnemy([](Enemy& enemy) { enemy.OpenFire(); });
    // With no last point, the next hold event re-places the line's current point at the pointer
    // instead of asking ExtendStroke for a new one.
    _lastWorldPoint.reset();
}

void SlowMotionMode::PlaceAtPointer() {
    glm::vec3 point;
    // A miss leaves the point at the origin, as the projection reports it.
    SwipeLine::GetWorldPos(PointerPosition(), point);
    PlaceStrokePoint(*_swipeLineRenderer, indexLineRenderer, point);
    // This becomes the start of the next segment that OnMouseHoldHander tests; a touch alone has
    // no segment and selects nothing.
    _lastWorldPoint = point;
}

void SlowMotionMode::OnMouseTouchedHander(AppCore::MouseData) {
    if (!_slowMotionModeOn || !_swipeLineRenderer) return;
    PlaceAtPointer();
}

void SlowMotionMode::OnMouseHoldHander(AppCore::MouseData data) {
    if (!_slowMotionModeOn || !_swipeLineRenderer) return;
    const GameController* game = GameController::Instance();
    const bool selecting = _canSwipe && game && game->CanBeKilled();
    if (!_lastWorldPoint) {
        // The stroke goes on from here: its last point moves to the finger, so the line now
        // runs from the point before it, and what that part crosses is selected too.
        const std::optional<glm::vec3> before =
            indexLineRenderer > 0 ? std::optional(_swipeLineRenderer->Position(indexLineRenderer - 1))
                                  : std::nullopt;
        // The earlier point had to be read first. With indexLineRenderer at 2, point 1 is the
        // segment's start and the pointer gives its end; at 0 there is no earlier point, so
        // nothing is tested.
        PlaceAtPointer();
        if (before && selecting) SelectAlong(*before, *_lastWorldPoint);
        return;
    }
    if (!selecting) return;
    glm::vec3 point;
    if (!SwipeLine::GetWorldPos(data.Position(), point)) return;
    // When ExtendStroke declines the point, _lastWorldPoint stays where it was. The next accepted
    // segment then starts from the last accepted point, leaving no gap in what is tested.
    if (!ExtendStroke(*_swipeLineRenderer, indexLineRenderer, point)) return;
    const glm::vec3 from = *_lastWorldPoint;
    _lastWorldPoint = point;
    SelectAlong(from, point);
}

void SlowMotionMode::SelectAlong(const glm::vec3& from, const glm::vec3& to) {
    auto* physics = world().GetModule<engine::Physics>();
    if (!physics) {
        engine::LogError("SlowMotionMode on \"{}\": there is no physics to cast the line with", ObjectName());
        return;
    }
    for (const CrossedBody& c : CrossedBodies(*physics, _enemiesList, _hostage.Get(), from, to)) {
        // Crossing the hostage does not count towards completing the group, since
        // EveryStandingEnemySelected looks at enemies alone. StartAttack reads her selection later
        // to choose the path.
        if (c.hostage) {
            c.hostage->HostageSelected();
            SelectionMark::Of(c.hostage->object()).Show(SelectionMark::State::Warning);
        }
        if (c.enemy) SelectEnemy(*c.enemy);
    }
}

void SlowMotionMode::OnMouseReleasedHander(AppCore::MouseData) {
    _lastWorldPoint.reset();
    // Every zone hears the release; the line is the slow one's (no other zone draws), so its
    // copy is kept where the dash and the restart will find it.
    if (!_swipeLineRenderer || !_slowMotionModeOn) return;
    // Read before FinishStroke is handed the renderer, so it describes the stroke as drawn. A
    // single point is not a line and sets off no pulses.
    const bool drewLine = _swipeLineRenderer->Enabled() && _swipeLineRenderer->PositionCount() > 1;
    FinishStroke(*_swipeLineRenderer, indexLineRenderer, _tempLine);
    // A line that left enemies out: their halos swell once, to show what is still to cross.
    if (!drewLine) return;
    ForEachStandingEnemy([](Enemy& enemy) {
        if (!enemy.IsSelected()) SelectionMark::Of(enemy.object()).Pulse();
    });
}

void SlowMotionMode::SelectEnemy(Enemy& enemy) {
    // Must come before the completion check below, which reads IsSelected on the standing enemies,
    // this one included.
    enemy.EnemySelected();
    SelectionMark::Of(enemy.object()).Show(SelectionMark::State::Selected);
    ++_enemiescounter;
    engine::sdk::PlayHaptic(engine::World::Current(), engine::sdk::HapticImpact::Light);
    // The counter plays no part in this decision: in a group of three with one knocked out, the
    // second selection launches the dash.
    if (EveryStandingEnemySelected() && _slowMotionModeOn) {
        // With CanBeKilled cleared, later hold events select nothing during the launch delay, so
        // they cannot start a second attack.
        if (GameController* game = GameController::Instance()) game->SetCanBeKilled(false);
        StartRoutine(StartAttack());
    }
}

engine::Routine SlowMotionMode::StartAttack() {
    if (GameController* game = GameController::Instance()) game->SetCanBeKilled(false);
    // Slow motion stays on through this wait, which is why it counts real seconds: at a scale of
    // 0.1, 0.3 s of game time would last 3 s.
    co_await engine::WaitRealSeconds{kLaunchDelay};
    if (_tutor) _tutor->_stopTutorial = true;
    _enemiescounter = 0;
    SetSlowMotion(false);
    // SetSlowMotion(false) restores the time scale in tutorial groups alone, so the other groups
    // depend on this call.
    SetGameTimescale(1);
    if (_swipeLineRenderer) _swipeLineRenderer->SetEnabled(false);
    // The dash runs through the group's zone; with the box off it cannot trigger the slow motion
    // again. The restart handler turns the box back on.
    if (_boxCollider) _boxCollider->SetEnabled(false);
    // She is freed whether or not the line crossed her; her selection decides just the path and
    // the particle stop.
    if (_hostage) _hostage->Free();
    const bool hostageSelected = _hostage && _hostage->IsSelected();
    CollectWayPoints(hostageSelected ? _pathPointsIfHostage : _pathPoints);
    if (hostageSelected) _hostage->StopSelectionParticle();
    ForEachEnemy([](Enemy& enemy) { enemy.StopSelectionParticle(); });
    ShowMarks(false);
    if (_hostage) EndFirstHint(FirstHint::Hostage);
    // The line has done its work: it fades as the dash begins.
    FadeKeptLines(_tempLine);
    if (_playerController) {
        _playerController->PathAttack(_wayPoint, StandingEnemyCount(), _needToJumpFromTop,
                                      _whichEnemyNeedToJump);
    } else {
        engine::LogError("SlowMotionMode on \"{}\": no player entered the zone; there is no dash",
                         ObjectName());
    }
    // Cutting the line to one point drops the old stroke, so enabling the shared renderer again
    // does not bring it back.
    if (_swipeLineRenderer) {
        _swipeLineRenderer->SetEnabled(false);
        _swipeLineRenderer->SetPositionCount(1);
    }
}

// Writes the player into element 0 of the zone's own list, replacing whatever the last launch left
// there. Points are appended to _wayPoint, which Start and the restart handler empty. A path of
// placeholder, A, unset, B yields three points: player, A, B.
void SlowMotionMode::CollectWayPoints(std::vector<engine::Ref<engine::Object>>& path) {
    engine::Object* player = _playerController ? &_playerController->object() : nullptr;
    if (path.empty()) {
        // Without even the placeholder the dash starts and ends where the player stands.
        engine::LogError("SlowMotionMode on \"{}\": the dash path is empty", ObjectName());
        path.emplace_back(player);
    } else {
        path[0] = player;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i]) {
            _wayPoint.push_back(path[i]->transform().Position());
        } else {
            engine::LogError("SlowMotionMode on \"{}\": path point {} is not set; the dash skips it",
                             ObjectName(), i);
        }
    }
}

void SlowMotionMode::OnGameStateChangedHandler(GameState state) {
    // Once the run has ended (a death in the zone), nothing waits for the line any more: the
    // marks go, a stroke still being drawn is dropped and the kept lines fade.
    if (state != GameState::Complete) return;
    ShowMarks(false);
    if (_hostage) EndFirstHint(FirstHint::Hostage);
    _lastWorldPoint.reset();
    // Other zones hear this event as well; the flag check leaves the shared line to the zone that
    // was slow.
    if (_swipeLineRenderer && _slowMotionModeOn) ClearStroke(*_swipeLineRenderer, indexLineRenderer);
    FadeKeptLines(_tempLine);
}

void SlowMotionMode::OnGameRestartedHandler() {
    _wayPoint.clear();
    _canSwipe = true;
    if (_boxCollider) _boxCollider->SetEnabled(true);
    _enemiescounter = 0;
    indexLineRenderer = 0;
    // Outside a tutorial this clears just the flag and leaves the time scale alone.
    SetSlowMotion(false);
    ForEachEnemy([](Enemy& enemy) { enemy.ResetEnemy(); });
    if (_hostage) {
        _hostage->ResetHostage();
        EndFirstHint(FirstHint::Hostage);
    }
    ShowMarks(false);
    DestroyKeptLines(_tempLine);
    // A line still being drawn goes too: a restart leaves no mark of the attempt before.
    _lastWorldPoint.reset();
    // No slow-motion check here, unlike the state handler: SetSlowMotion(false) above has already
    // cleared the flag, so such a check would skip the clearing.
    if (_swipeLineRenderer) ClearStroke(*_swipeLineRenderer, indexLineRenderer);
}

}  // namespace Game

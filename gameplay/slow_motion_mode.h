#pragma once
// SlowMotionMode: the slow-motion zone before a group of enemies, and the chain attack drawn in
// it.
//
// The zone is a trigger box on the ignore-ray-cast layer. When the player runs in, time slows to
// _slowMoTimeScale, the enemies take out their shurikens, aim, and throw 0.5 s of real time
// later. Meanwhile the player draws a line (on the game controller's SwipeLineRenderer): every
// enemy of the group (and its hostage) that a new segment of it crosses is selected, unless solid
// scenery lies between the segment's start and the body. Once the
// whole group is selected the bullets vanish (CanBeKilled cleared) and, 0.3 s of real time
// later, time runs normally again and the player dashes along the zone's path through the group
// (the hostage path when the hostage was crossed). A zone with a Tutorial on the same object is a
// tutorial group: it neither aims nor throws, and leaving its slow motion restores normal time.
// While the group waits for the line, each body's SelectionMark shows whether it is selected (a
// crossed hostage her own warning); a released line that left enemies out makes their marks
// swell once. A group with a hostage shows the first-time hint "don't cut the hostage" while it
// waits (first_hints.h). Released lines are kept until the restart and fade out once their use
// is over: when the dash begins, or when the run ends.
//
// States: armed (start, restart) -> slow (player entered) -> launching (group complete) -> spent
// (box disabled until the next restart).

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "core/mouse_data.h"
#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/renderers.h"
#include "engine/routine/routine.h"
#include "gameplay/swipe_stroke.h"

namespace Game {

enum class GameState : int;
class Enemy;
class Hostage;
class PlayerController;
class Tutorial;

class SlowMotionMode : public engine::Component {
public:
    /// Set-up fields: _slowMoTimeScale, _needToJumpFromTop, _whichEnemyNeedToJump, _pathPoints,
    /// _pathPointsIfHostage, _enemiesList, _hostage.
    static void Describe(engine::FieldTable<SlowMotionMode>& t);

    /// Takes the box collider of its own object (an error is logged when there is none).
    void Awake() override;
    /// Takes the game controller's SwipeLineRenderer (one hidden point), subscribes to
    /// OnGameRestart and to the input controller's three events, and finds a Tutorial on its
    /// own object.
    void Start() override;
    /// Unsubscribes what Start subscribed.
    void OnDestroy() override;
    /// The player ran in: slow motion on, shurikens shown, CanBeKilled set; outside a tutorial
    /// the enemies aim and throw 0.5 s of real time later if the zone is still slow then.
    void OnTriggerEnter(engine::Collider& other) override;

    /// Switches the zone's slow motion; only a change does anything. On: the time scale becomes
    /// _slowMoTimeScale. Off: in a tutorial group the time scale goes back to 1 (elsewhere the
    /// dash or the end of the run restores it).
    void SetSlowMotion(bool slow);
    /// Selects one enemy; once every enemy still standing is selected (while slow), clears
    /// CanBeKilled and launches the dash (StartAttack).
    void SelectEnemy(Enemy& enemy);
    /// Waits 0.3 s of real time, restores normal time, spends the zone, frees the hostage and
    /// sends the player along the path (the hostage path when the hostage was selected).
    engine::Routine StartAttack();
    /// Every enemy of the group throws one shuriken; a stroke in progress goes on from the
    /// finger's next position.
    void EnemyAttacking();

    bool SlowMotionModeOn() const { return _slowMotionModeOn; }
    /// Enemies selected in this attempt.
    int EnemiesCounter() const { return _enemiescounter; }
    /// Enemies of the group still standing, in the group's order: those a crate knocked out
    /// (their objects inactive) are left out of the aim, the throw, the selection and the dash.
    std::vector<Enemy*> StandingEnemies() const;
    int StandingEnemyCount() const;
    /// The dash path of the last launch (world positions, the player's position first).
    const std::vector<glm::vec3>& WayPoint() const { return _wayPoint; }
    /// Copies of the lines released since the last restart.
    const KeptLines& TempLines() const { return _tempLine; }

    /// Engine time scale while the zone is slow.
    float _slowMoTimeScale = 0.1f;
    /// Whether, and before which cut (counted from 0), the dash uses the jump attack from above.
    bool _needToJumpFromTop = false;
    int _whichEnemyNeedToJump = 0;
    /// Marker objects of the dash path; element 0 is a placeholder that becomes the player when
    /// the dash starts.
    std::vector<engine::Ref<engine::Object>> _pathPoints;
    /// The dash path taken when the hostage was selected; element 0 likewise.
    std::vector<engine::Ref<engine::Object>> _pathPointsIfHostage;
    /// The group.
    std::vector<engine::Ref<Enemy>> _enemiesList;
    /// The group's hostage, if it has one.
    engine::Ref<Hostage> _hostage;

private:
    void OnMouseTouchedHander(AppCore::MouseData data);
    void OnMouseHoldHander(AppCore::MouseData data);
    void OnMouseReleasedHander(AppCore::MouseData data);
    void OnGameRestartedHandler();
    void OnGameStateChangedHandler(GameState state);
    // Starts the stroke, or lets it go on, at the pointer's position now.
    void PlaceAtPointer();
    // Selects the group's enemies and hostage that the segment from `from` to `to` (world
    // units) crosses before any scenery, nearest first (stroke_selection.h).
    void SelectAlong(const glm::vec3& from, const glm::vec3& to);
    // Shows each body's selection mark: while the group waits for the line (true), enemies as
    // selected or not yet and a crossed hostage as a warning; otherwise none.
    void ShowMarks(bool waitingForLine);
    // The enemies' throw, 0.5 s of real time after the player entered.
    void ThrowIfStillSlow();
    // The points of the path the dash takes, the player's position first.
    void CollectWayPoints(std::vector<engine::Ref<engine::Object>>& path);
    template <typename Fn>
    void ForEachEnemy(Fn fn);
    template <typename Fn>
    void ForEachStandingEnemy(Fn fn);
    bool EveryStandingEnemySelected() const;

    engine::Ref<engine::BoxCollider> _boxCollider;
    engine::Ref<engine::LineRenderer> _swipeLineRenderer;
    int indexLineRenderer = 0;
    engine::Ref<Tutorial> _tutor;
    bool _slowMotionModeOn = false;
    int _enemiescounter = 0;
    bool _canSwipe = true;
    std::optional<glm::vec3> _lastWorldPoint;
    KeptLines _tempLine;
    std::vector<glm::vec3> _wayPoint;
    engine::Ref<PlayerController> _playerController;
};

}  // namespace Game

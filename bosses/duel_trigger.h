#pragma once
// DuelTrigger: the duel mechanism under the three duel triggers. One trigger is one point of a
// duel where the player stands for an exchange; the exchange follows the duel's table of stages
// (duel_rules.h) and reaches the boss through DuelBoss.
//
// Contact (the player enters, the boss still has health): the player is taken out of physics
// with its sword trails off; the duel's own contact steps run (DuelTrigger::Contact); in a Strike
// stage the player strikes the boss (one hit point, the bar, then the boss's hit reaction or its
// fall and, 2.5 s later, the run to the finish); the player turns as the stage says; a choice
// is drawn among those the stage may ask for (the arrow shown, the direction asked, the
// destination); the camera shifts 5 units left while the player stands at the duel's right side
// and back at its left side; then Fight runs: attackDelay of scaled time later the boss attacks,
// windowDelay later the swipe window opens at windowTimeScale with the arrow shown.
//
// The first release in the window decides (the swipe read as in duel_support.h, classified with
// or without the vertical rules). A right answer leaves the boss harmless; in a Dash stage the
// arrow stays green and the boss's arrival moves the player on, in the others the player
// somersaults at once (Salto) and the arrow turns back red 1 s of real time later. A wrong one
// leaves the attack deadly. The stage advances with each somersault.
//
// Set-up shared by every duel (each list indexed by the choice): _arrows and _directions, as
// long as the trigger's destinations; _isRightPoint, _isLeftPoint; the two arrow sprites.

#include <string>
#include <vector>

#include "bosses/direction.h"
#include "bosses/duel_rules.h"
#include "bosses/duel_support.h"
#include "core/mouse_data.h"
#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Game {

class DuelBoss;
class PlayerController;

class DuelTrigger : public engine::Component {
public:
    static void Describe(engine::FieldTable<DuelTrigger>& t);

    /// The swipe window of this trigger is open.
    bool WindowOpen() const { return _bossSlowMotion; }
    /// The direction this exchange asks for, and the last swipe's.
    Direction CurrentDir() const { return _currentDir; }
    Direction LineDir() const { return _lineDir; }

    /// Hides the arrows (red), binds the duel line, subscribes to the restart and the pointer,
    /// and fills the boss bar.
    void Start() override;
    void OnDestroy() override;
    /// The player entered: a new exchange (see above).
    void OnTriggerEnter(engine::Collider& other) override;

    /// The exchange after the contact: the boss's attack, then the window.
    engine::Routine Fight();
    /// The strike left the boss alive: its hit reaction, then the player turns.
    engine::Routine HitBoss();
    /// The strike took the last hit point: its death, and 2.5 s later the run to the finish.
    engine::Routine KillingBoss();
    /// The somersault to the chosen destination, 1.1 s of scaled time (nothing once the player
    /// was killed); the stage advances.
    void Salto();

    /// The duel's table, and where each choice sends the player.
    const DuelRules& Rules() const { return _rules; }
    const std::vector<engine::Ref<engine::Object>>& Destinations() const { return _destinations; }
    /// Whether the choice `choice` puts the player beside the boss (AskedChoice), the boss
    /// standing at `bossPoint` (the duel's current boss point).
    virtual bool BesideBoss(size_t, const engine::Object*) const { return false; }
    /// The duel's current boss point when it starts, and once the player somersaulted from
    /// this trigger (the point a boss moving on goes to). None by default.
    virtual engine::Object* StartBossPoint() const { return nullptr; }
    virtual engine::Object* BossPointAfterSalto() const { return nullptr; }
    /// The level's points the boss stands on during this trigger's exchanges, for a boss that
    /// moves between fixed points of the level (the Sensei); null for one that moves by its own
    /// table of points.
    virtual const std::vector<engine::Ref<engine::Object>>* BossWayPoints() const { return nullptr; }

    /// What the level's set-up of this trigger gets wrong, a line each (empty when it is sound):
    /// its boss not set, and the counts of its own fields. The duel logs them when it starts,
    /// and the level check reports them.
    std::vector<std::string> SetUpProblems() const;

    std::vector<engine::Ref<engine::Object>> _arrows;
    std::vector<Direction> _directions;
    bool _isRightPoint = false;
    bool _isLeftPoint = false;
    std::string _redArrowSprite = kRedArrowSprite;
    std::string _greenArrowSprite = kGreenArrowSprite;

protected:
    /// A trigger of the duel `rules` whose choices send the player to `destinations` (its own
    /// set-up field).
    DuelTrigger(const DuelRules& rules, const std::vector<engine::Ref<engine::Object>>& destinations)
        : _rules(rules), _destinations(destinations) {}

    /// The duel's boss.
    virtual DuelBoss* Boss() const = 0;
    /// What the set-up of this duel's own fields gets wrong (see SetUpProblems).
    virtual std::vector<std::string> FieldProblems() const = 0;

    /// The duel's own steps: at a contact (before the strike and the draw), the camera shift at
    /// a contact, the boss's attack of a stage, the swipe's class, before a somersault, a
    /// restart and the end.
    virtual void Contact(const DuelStage&) {}
    virtual void ShiftCameraAtContact();
    virtual void Attack(const DuelStage& stage);
    virtual void Classified(Direction lineDir);
    virtual void BeforeSalto() {}
    virtual void Restarted() {}
    virtual void Destroyed() {}

    /// The shared state of this trigger's duel.
    DuelState& Duel();
    const DuelStage& Stage();
    /// "FightingTrigger on \"name\"", for the log.
    std::string Owner() const;
    void HideArrows();

    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::Rigidbody> _playerRb;
    engine::Ref<engine::Object> _tempArrow;
    Direction _currentDir = Direction::Other;
    Direction _lineDir = Direction::Other;
    int _random = 0;

private:
    void OnMouseTouchedHander(AppCore::MouseData data);
    void OnMouseHoldHander(AppCore::MouseData data);
    void OnMouseReleasedHander(AppCore::MouseData data);
    void OnGameRestartedHandler();
    void StrikeBoss();
    void DrawChoice(const DuelStage& stage);

    const DuelRules& _rules;
    const std::vector<engine::Ref<engine::Object>>& _destinations;
    bool _bossSlowMotion = false;
    DuelSwipe _swipe;
    /// The somersault's tween and the delayed hide of a right answer's arrow: a restart ends them.
    engine::Tween _salto;
    engine::Tween _hideArrow;
};

}  // namespace Game

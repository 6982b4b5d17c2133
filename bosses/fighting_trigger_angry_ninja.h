#pragma once
// FightingTriggerAngryNinja: one point of the angry-ninja duel where the player stands for an
// exchange.
//
// A battle stage shared by every trigger runs 0, 1, 2, 0, ... over the exchanges. In stages 0
// and 1 the ninja throws a sai 1.3 s of scaled time after the contact; in stage 2 the player
// strikes the ninja as it lands (one hit point) and the ninja answers with a close strike. The
// swipe window opens 1.7 s after the contact at time scale 0.4; a right swipe sends the player
// to the next trigger at once and leaves the attack harmless (in stage 0 the ninja jumps on to
// `_triggerPosForAngryNinja` 0.4 s later), a wrong one leaves it deadly. Swipes are read with
// all nine rules.
//
// The destination of an exchange is drawn among the entries of `_nextWayPoint` that suit the
// stage, judged by the ninja point that belongs to each (`_nextPointsForAngryNinja`) and the
// shared current ninja point: in stage 0 those whose point is not the current one, in stage 1
// those whose point is, in stage 2 any. `_nextWayPoint`, `_nextPointsForAngryNinja`, `_arrows`
// and `_directions` have 3 entries each.

#include <string>
#include <vector>

#include "bosses/direction.h"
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
class World;
}  // namespace engine

namespace Game {

class AngryNinja;
class PlayerController;

class FightingTriggerAngryNinja : public engine::Component {
public:
    static void Describe(engine::FieldTable<FightingTriggerAngryNinja>& t);

    // What the triggers share belongs to the duel of one world (see Shared below).

    /// The shared battle stage (0, 1, 2).
    static int BattleStage(engine::World& world);
    /// Whether the player may still somersault (false once it was killed).
    static bool CanJump(engine::World& world);
    static void SetCanJump(engine::World& world, bool can);
    static bool CameraIsRight(engine::World& world);
    /// The ninja point the duel takes as current.
    static const engine::Ref<engine::Object>& CurrentAngryNinjaPos(engine::World& world);

    bool WindowOpen() const { return _angryNinjaBossSlowMotion; }
    Direction CurrentDir() const { return _currentDir; }

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// The exchange after the contact: the throw or the close strike, then the window.
    engine::Routine Fight();
    /// The strike left the ninja alive: its hit reaction.
    engine::Routine HitBoss();
    /// The strike took the last hit point: its death, and 2.5 s later the run to the finish.
    engine::Routine KillingBoss();
    /// The somersault to the chosen destination (nothing once the player was killed).
    void Salto();

    engine::Ref<AngryNinja> _angryNinja;
    bool _isRightPoint = false;
    bool _isLeftPoint = false;
    std::vector<engine::Ref<engine::Object>> _nextWayPoint;
    std::vector<engine::Ref<engine::Object>> _nextPointsForAngryNinja;
    std::vector<Direction> _directions;
    std::vector<engine::Ref<engine::Object>> _arrows;
    engine::Ref<engine::Object> _triggerPosForAngryNinja;
    std::string _redArrowSprite = kRedArrowSprite;
    std::string _greenArrowSprite = kGreenArrowSprite;

private:
    void OnMouseTouchedHander(AppCore::MouseData data);
    void OnMouseHoldHander(AppCore::MouseData data);
    void OnMouseReleasedHander(AppCore::MouseData data);
    void OnGameRestartedHandler();
    void HideArrows();

    /// The state every trigger of the duel shares: one record per world, made on first use,
    /// set back by a restart and gone with the world.
    struct Shared;
    static Shared& Duel(engine::World& world);
    Shared& Duel() { return Duel(world()); }

    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::Rigidbody> _playerRb;
    bool _angryNinjaBossSlowMotion = false;
    int _random = 0;
    engine::Ref<engine::Object> _tempArrow;
    Direction _currentDir = Direction::Other;
    Direction _lineDir = Direction::Other;
    DuelSwipe _swipe;
    engine::Tween _salto;
    engine::Tween _hideArrow;
};

}  // namespace Game

#pragma once
// FightingTrigger: one point of the Sensei duel where the player stands for an exchange.
//
// When the player enters the trigger (and the Sensei still has health), the player is taken out
// of physics, an exchange is drawn at random (0 or 1: the arrow shown, the direction asked, the
// point the player somersaults to), and 1.5 s of scaled time later the Sensei attacks toward the
// player and the swipe window opens at time scale 0.3 with the arrow shown. The first release
// in the window decides: the right direction leaves the Sensei harmless (the arrow turns green),
// a wrong one or none lets it kill the player when it arrives. When a harmless Sensei arrives
// the trigger takes its hit point, and 1 s later the player somersaults to the next trigger (on
// the last hit point, 2 s later the player runs on to the finish).
//
// The swipe is read as in duel_support.h and classified without the vertical rules. Contact
// also shifts the camera 5 units left while the player stands at the duel's right side, and
// back at its left side, so that both fighters stay in view.
//
// Set-up (every list indexed by the exchange's choice): _sensei; _nextWayPoint (2), each lying
// exactly on a Sensei point of the trigger it lands in; _wayPointsForSensei (1 for a trigger
// reached by running, else 2: the Sensei attacks toward the one the player does not stand on);
// _arrows (2) and _directions (2); _isRightPoint, _isLeftPoint, _isTopPoint, _leftDownPoint;
// the two arrow sprites.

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

class PlayerController;
class Sensei;

class FightingTrigger : public engine::Component {
public:
    static void Describe(engine::FieldTable<FightingTrigger>& t);

    /// Whether the camera is in its normal place (not shifted); shared by every trigger of the
    /// duel in `world`.
    static bool CameraIsRight(engine::World& world);
    /// Whether a trigger was entered since the last restart; shared by every trigger.
    static bool StartFight(engine::World& world);
    /// The swipe window of this trigger is open.
    bool WindowOpen() const { return _senseiBossSlowMotion; }
    /// The direction this exchange asks for, and the last swipe's.
    Direction CurrentDir() const { return _currentDir; }
    Direction LineDir() const { return _lineDir; }

    /// Hides the arrows (red), binds the duel line, subscribes to the restart and the pointer,
    /// and fills the boss bar.
    void Start() override;
    void OnDestroy() override;
    /// The player entered: a new exchange (see above).
    void OnTriggerEnter(engine::Collider& other) override;

    /// The exchange: 1.5 s of scaled time, the Sensei's attack toward its target ("wrong" is
    /// logged and it stays when the player stands at neither of two points), the window opens.
    engine::Routine Fight();
    /// The Sensei arrived harmless: its hit point, the bar, the player's blow, then the
    /// somersault (1 s) or, on the last hit point, the run to the finish (2 s).
    void PlayerDodge();
    /// The somersault to `_nextWayPoint`[choice], 1.1 s of scaled time.
    void Salto();
    /// The Sensei is beaten: the player runs on to the finish and the kill is counted.
    void KillingSensei();

    engine::Ref<Sensei> _sensei;
    std::vector<engine::Ref<engine::Object>> _nextWayPoint;
    std::vector<engine::Ref<engine::Object>> _wayPointsForSensei;
    std::vector<engine::Ref<engine::Object>> _arrows;
    std::vector<Direction> _directions;
    bool _isRightPoint = false;
    bool _isLeftPoint = false;
    bool _isTopPoint = false;
    engine::Ref<engine::Object> _leftDownPoint;
    std::string _redArrowSprite = kRedArrowSprite;
    std::string _greenArrowSprite = kGreenArrowSprite;

private:
    void OnMouseTouchedHander(AppCore::MouseData data);
    void OnMouseHoldHander(AppCore::MouseData data);
    void OnMouseReleasedHander(AppCore::MouseData data);
    void OnGameRestartedHandler();
    void ShiftCameraAtContact();
    void HideArrows();

    /// The state every trigger of the duel shares: one record per world, made on first use,
    /// set back by a restart and gone with the world.
    struct Shared;
    static Shared& Duel(engine::World& world);
    Shared& Duel() { return Duel(world()); }

    bool _needToChangeDirAfterFight = false;
    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::Rigidbody> _playerRb;
    bool _senseiBossSlowMotion = false;
    Direction _currentDir = Direction::Other;
    Direction _lineDir = Direction::Other;
    engine::Ref<engine::Object> _tempArrow;
    DuelSwipe _swipe;
    int _random = 0;
    /// The delayed somersault or run, and the somersault's tween: a restart ends them.
    engine::Tween _pending;
    engine::Tween _salto;
};

}  // namespace Game

#pragma once
// FighringTriggerWinterBoss: one point of the winter-boss duel where the player stands for an
// exchange.
//
// A battle stage shared by every trigger runs 0, 1, 2, 3, 0, ... In stages 0 to 2 the boss
// throws a shuriken 1.3 s of scaled time after the contact; in stage 3 the player strikes it as
// it lands (one hit point) and the boss answers with its sword. The window opens 1.7 s after the
// contact at time scale 0.4; a right swipe somersaults the player on and leaves the attack
// harmless, a wrong one leaves it deadly. Swipes are read with all nine rules.
//
// The destination is drawn among the entries of `_nextPointsForMainCharacter` that suit the
// stage: in stages 0 and 1 those that are neither of the two `_middlePoses` (the points beside
// the boss), in stage 2 those that are one of them, in stage 3 any. `_arrows` and `_directions`
// are as long as `_nextPointsForMainCharacter`.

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
class WinterBoss;

class FighringTriggerWinterBoss : public engine::Component {
public:
    static void Describe(engine::FieldTable<FighringTriggerWinterBoss>& t);

    // What the triggers share belongs to the duel of one world (see Shared below).

    /// The shared battle stage (0 to 3).
    static int BattleStage(engine::World& world);
    /// Whether the player may still somersault (false once it was killed).
    static bool CanJump(engine::World& world);
    static void SetCanJump(engine::World& world, bool can);
    static bool CameraIsRight(engine::World& world);

    bool WindowOpen() const { return _winterBossSlowMotion; }
    Direction CurrentDir() const { return _currentDir; }

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Routine Fight();
    engine::Routine HitBoss();
    engine::Routine KillingBoss();
    void Salto();

    engine::Ref<WinterBoss> _winterBoss;
    std::vector<engine::Ref<engine::Object>> _nextPointsForMainCharacter;
    std::vector<engine::Ref<engine::Object>> _middlePoses;
    std::vector<engine::Ref<engine::Object>> _arrows;
    std::vector<Direction> _directions;
    bool _isRightPoint = false;
    bool _isLeftPoint = false;
    std::string _redArrowSprite = kRedArrowSprite;
    std::string _greenArrowSprite = kGreenArrowSprite;

private:
    void OnMouseTouchedHander(AppCore::MouseData data);
    void OnMouseHoldHander(AppCore::MouseData data);
    void OnMouseReleasedHander(AppCore::MouseData data);
    void OnGameRestartedHandler();
    void HideArrows();
    bool IsMiddle(const engine::Ref<engine::Object>& point) const;

    /// The state every trigger of the duel shares: one record per world, made on first use,
    /// set back by a restart and gone with the world.
    struct Shared;
    static Shared& Duel(engine::World& world);
    Shared& Duel() { return Duel(world()); }

    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::Object> _tempArrow;
    DuelSwipe _swipe;
    engine::Ref<engine::Rigidbody> _playerRb;
    Direction _currentDir = Direction::Other;
    Direction _lineDir = Direction::Other;
    bool _winterBossSlowMotion = false;
    int _random = 0;
    engine::Tween _salto;
    engine::Tween _hideArrow;
};

}  // namespace Game

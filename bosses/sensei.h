#pragma once
// Sensei: the boss of the day levels' duel (level index 9).
//
// It stands at P0 of `_senseiPositions` and, at each exchange, attacks toward the point the
// duel trigger names: a run between P0 and P1, or a somersault to (or from) P2 and P3, always a
// 1 s tween of scaled time. While `_canHit` is set when it arrives, it kills the player (the
// attack and the player's fall, timed in real seconds, and 2.5 s later the run is lost);
// otherwise it is hit: the hit reaction ("GettingHit", or "Dying" on the last hit point), the
// blood, and the Dodge event, on which the trigger takes the hit point and sends the player on.
//
// Animator parameters: triggers "Idle", "Run", "Salto", "Attack", "GettingHit", "Dying"; bool
// "NeedIdle" (true while it waits at its start).
//
// The model turns by the facing rule (BossFacing): the wanted facing flips when it runs back
// between P0 and P1 and when it lands on (or comes back from) the somersault points.

#include <vector>

#include <glm/glm.hpp>

#include "bosses/duel_boss.h"
#include "engine/assets/fields.h"
#include "engine/event/event.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace engine {
class Animator;
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace Game {

class Sensei : public DuelBoss {
public:
    Sensei();

    /// Set-up fields: _senseiAnimator, _senseiHealth, _senseiPositions, _senseiModel, _blood,
    /// _audioSource.
    static void Describe(engine::FieldTable<Sensei>& t);

    /// The boss's properties under their own names: its health (hit points) as the duel reads it.
    int SenseiHealth() const { return Health(); }
    void SetSenseiHealth(int health) { SetHealth(health); }

    glm::vec3 CurrentPoint() const { return _currentPoint; }
    void SetCurrentPoint(const glm::vec3& point) { _currentPoint = point; }

    /// Raised when the Sensei reaches its point harmless (`_canHit` false).
    engine::Event<> Dodge;

    /// Starts an attack move toward `_wayPoint` (world units): "Run" between P0 and P1 (the
    /// facing flips from the second move on), "Salto" otherwise; 1 s of scaled time, linear;
    /// `_canHit` is set.
    void Fight(const glm::vec3& _wayPoint);
    /// End of the move: the facing rules, then the kill (time scale 1) or the hit and Dodge.
    void PointReached();
    /// The Sensei's kill, in real seconds: "Attack" and its sound; 0.5 s later the player falls
    /// ("DeathFromSensei", the death-from-boss sound); 2 s later "Idle", the camera back in
    /// place and the run lost.
    engine::Routine KillingPlayer();
    /// The hit reaction, read from the health before the hit: "GettingHit" (or "Dying" on the
    /// last hit point) and a sword sound; 0.5 s of scaled time later the blood and the damage
    /// (or death) sound.
    engine::Routine Blood();

    std::vector<std::string> SetUpProblems() const override;

    void Start() override;
    void OnDestroy() override;

    engine::Ref<engine::Animator> _senseiAnimator;
    int _senseiHealth = 3;
    /// P0 and P1 (the run), P2 and P3 (the somersault points); at least four.
    std::vector<engine::Ref<engine::Object>> _senseiPositions;
    engine::Ref<engine::Object> _senseiModel;
    engine::Ref<engine::Object> _blood;
    engine::Ref<engine::AudioSource> _audioSource;

private:
    void OnGameRestartedHandler();
    /// Position of P`index`, or the origin with an error.
    glm::vec3 Position(size_t index) const;
    bool IsPoint(const glm::vec3& point, size_t index) const;

    glm::vec3 _modelPos{0};
    glm::vec3 _senseiPosition{0};
    glm::vec3 _currentPoint{0};
    glm::vec3 _pastPoint{0};
    engine::Ref<engine::Rigidbody> _rb;
    bool _startFight = false;
    engine::Tween _move;
};

}  // namespace Game

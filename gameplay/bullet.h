#pragma once
// Bullet: a thrown shuriken, handed out by the game controller's bullet pool.
//
// Once set up it flies from its start position to its target over `_timeToGetToTarget`
// seconds of scaled time, always towards the target's current position (it follows the running
// player), while its visual spins. On arrival it kills the player, but only while the game
// controller's CanBeKilled is set; the killing bullet clears the flag, so the others vanish.
// When the flag is cleared during the flight the bullet vanishes on its next frame. Either way
// it then goes back to its pool.

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class Transform;
}

namespace Game {

class Enemy;

class Bullet : public engine::Component {
public:
    static void Describe(engine::FieldTable<Bullet>& t);

    /// Starts a flight from `startPos` (world units) at `target`, from the beginning.
    void Setup(const glm::vec3& startPos, engine::Transform& target);
    /// Remembers the Enemy on `enemy` as the thrower (its penetration sound plays on a kill).
    void ShurikenOwnerAudioSource(engine::Object& enemy);

    /// Flight progress from 0 (thrown) to 1 (arrived).
    float CurrentT() const { return _currentT; }
    /// True once the flight has ended (arrived or vanished) until the next Setup.
    bool Stopped() const { return _stop; }

    /// Plays the throw sound (once per pooled object, when it first starts).
    void Start() override;
    /// Spins, flies and finishes (see above).
    void Update() override;

    // --- set-up fields ----------------------------------------------------------------------

    /// Flight time, seconds of scaled time.
    float _timeToGetToTarget = 1;
    /// The spinning visual.
    engine::Ref<engine::Object> _shuriken;
    /// Spin of the visual about its up axis, degrees per frame.
    float _rotateSpeed = 1;

private:
    void Kill();
    void Finish();

    engine::Ref<Enemy> _enemyOwner;
    float _currentT = 0;
    engine::Ref<engine::Object> _target;
    glm::vec3 _startPos{0};
    // A bullet taken out of a template (not yet set up) stays put.
    bool _stop = true;
};

}  // namespace Game

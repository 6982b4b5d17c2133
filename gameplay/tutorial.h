#pragma once
// Tutorial: the lesson of the first slow-motion groups. It sits on the same trigger box as the
// group's SlowMotionMode. When the player runs in, time stops, a hint appears ("draw a line" for
// one enemy, "connect enemies with a line" for two or three) with arrows and a finger that
// sweeps over the enemies while their highlights flash in turn; the sweep repeats until the
// group's dash starts (_stopTutorial), then everything is hidden at the end of the sweep in
// progress. The finger, the highlights and all waits run in real time, so they go on while time
// stands still. Both components answer the player's entry, each with its own time scale (0.1 for
// the group, 0 here); the later one on the object wins, so the TutorialZone template puts the
// SlowMotionMode first and time stops.
//
// The finger goes from its start position to _pointsForFinger[0] (x only) in one movement of
// _duration seconds; with three enemies it then goes on to _pointsForFinger[1] (x and y) in a
// second one, both with linear ease. The highlights flash 0.3 s into a sweep for one enemy;
// 0.2 and 0.5 s for two; 0.2, 0.5 and 1.2 s for three.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "engine/routine/routine.h"

namespace Game {

class Enemy;
class UIManager;

class Tutorial : public engine::Component {
public:
    /// Set-up fields: _finger, _enemyParticles, _enemies, _arrows, _duration, _pointsForFinger.
    static void Describe(engine::FieldTable<Tutorial>& t);

    /// Subscribes to OnGameRestart, remembers the finger's start position, takes the game
    /// controller's interface and hides the finger, the text, the highlights and the arrows.
    void Start() override;
    /// Unsubscribes from OnGameRestart.
    void OnDestroy() override;
    /// The player ran in: the hint text, the finger and the arrows appear, time stops and the
    /// first sweep begins.
    void OnTriggerEnter(engine::Collider& other) override;
    /// Moves the highlights on by real time, whatever the time scale (the effects themselves
    /// advance by scaled time).
    void LateUpdate() override;

    /// One sweep of the finger; it starts the next one when it ends. Once _stopTutorial is set it
    /// hides the finger, the text, the arrows and the highlights instead and stops repeating.
    void TutorialSceneStart();
    /// Flashes the highlights of one sweep (after stopping those of enemies not yet selected).
    engine::Routine Particle();

    /// Where the finger starts each sweep (world units), captured when the component starts.
    const glm::vec3& FingerPos() const { return _fingerPos; }

    /// The finger pointer; hidden outside the tutorial.
    engine::Ref<engine::Object> _finger;
    /// One highlight per tutorial enemy (one to three), in the order of _enemies.
    std::vector<engine::Ref<engine::ParticleEffect>> _enemyParticles;
    std::vector<engine::Ref<Enemy>> _enemies;
    /// Arrow hints, shown while the tutorial runs.
    std::vector<engine::Ref<engine::Object>> _arrows;
    /// Seconds of real time per finger movement.
    float _duration = 1;
    /// Where the finger moves: element 0, and for three enemies also element 1.
    std::vector<engine::Ref<engine::Object>> _pointsForFinger;
    /// Set by the group's SlowMotionMode when its dash starts; cleared at every restart.
    bool _stopTutorial = false;

    /// The game controller's interface, taken when the component starts.
    engine::Ref<UIManager> UI;

private:
    void OnGameRestartedHandler();
    // Hides the finger, the text, the arrows and the highlights.
    void HideAll();
    void SetText(bool active, const std::string& text);
    void ShowArrows(bool show);
    void StopHighlights();
    void PlayHighlight(size_t index);

    glm::vec3 _fingerPos{0};
};

}  // namespace Game

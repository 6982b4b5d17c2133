#pragma once
// SelectionMark: shows on a body of an enemy group whether the player's line has selected it
// yet, so a stroke that missed one is plain to see while time is slow.
//
// It draws a flat halo behind its object (a child "SelectionHalo" with a circle sprite, made
// when the mark is added), facing the camera whatever way the body turns:
//   Hidden   - outside the group's slow motion;
//   Target   - the group is waiting for the line and this body is not selected yet (a faint red
//              halo);
//   Selected - an enemy the line has selected (a bright gold halo);
//   Warning  - a hostage the line has crossed: the dash will go through her. Its look is her
//              own, unlike any enemy's: a larger violet halo that throbs without pause.
// Pulse makes a Target halo swell and brighten once (kPulseSeconds of real time), for an enemy
// a released line left out. The halo's animations run in real time, so they play while time
// is slow or stopped. The slow-motion zone sets the states; the mark keeps no game state.

#include <optional>

#include <glm/glm.hpp>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/renderers.h"

namespace Game {

class SelectionMark : public engine::Component {
public:
    enum class State { Hidden, Target, Selected, Warning };

    /// Real seconds of one pulse of a Target halo.
    static constexpr float kPulseSeconds = 0.6f;

    /// The mark of `body`, added (with its halo) on first use.
    static SelectionMark& Of(engine::Object& body);

    /// Makes the halo child.
    void Awake() override;
    /// Keeps a shown halo upright and facing the camera, and plays its pulse or throb.
    void LateUpdate() override;

    /// Shows the state's halo; a pulse under way ends.
    void Show(State state);
    State Shown() const { return state_; }
    /// One swell of a Target halo (nothing in any other state).
    void Pulse();
    /// Whether a pulse is playing.
    bool Pulsing() const { return pulseStart_.has_value(); }
    /// The halo's sprite (disabled while Hidden).
    const engine::SpriteRenderer* Halo() const { return halo_.Get(); }

private:
    State state_ = State::Hidden;
    engine::Ref<engine::SpriteRenderer> halo_;
    std::optional<double> pulseStart_;
};

}  // namespace Game

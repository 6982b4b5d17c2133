#pragma once
// TrailShowcase: while the store shows its COLORS page, the demonstration character swings
// every few seconds by itself, so the trail colour it previews is seen without a tap. It sits
// on the store's stage, which is active only while the store is open; a swing comes only when
// the character stands idle (a tapped card's swing plays out first), and the first comes soon
// after the page has slid in.

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace Game {

class TrailShowcase : public engine::Component {
public:
    static void Describe(engine::FieldTable<TrailShowcase>& t);

    void OnEnable() override;
    void Update() override;

    /// The demonstration character's animator.
    engine::Ref<engine::Animator> _animator;
    /// Seconds of idle standing on the COLORS page between two swings.
    float _interval = 1.2f;
    /// Seconds from the page's arrival (the slide's end) to the first swing.
    float _firstDelay = 0.2f;

private:
    float _idleSeconds = 0;
};

}  // namespace Game

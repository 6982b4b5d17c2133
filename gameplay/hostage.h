#pragma once
// Hostage: a tied-up figure some enemy groups guard.
//
// The slow-motion zone selects it when the player's line crosses it (the dash then takes the
// group's second path, which runs through the hostage), frees it when the dash starts and
// resets it at every restart; a player who reaches it cuts it down (Death), which loses the
// level. The emoji sign above it shows its mood: `_enmojis` holds the tied (calm), freed and
// dead looks, in that order, each drawn on the sign as the named image in the material's tint.
//
// Animator triggers: "Hostage" (tied), "Free", "Death". The object carries a trigger collider
// tagged "Hostage" that the player runs into.

#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/renderers.h"

namespace engine {
class Animator;
class ParticleEffect;
}  // namespace engine

namespace Game {

class Hostage : public engine::Component {
public:
    static void Describe(engine::FieldTable<Hostage>& t);

    /// Crossed by the player's line in the current attempt.
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool selected) { _isSelected = selected; }

    /// Marks the hostage selected and plays the selection effect.
    void HostageSelected();
    /// Stops the selection effect and clears its particles.
    void StopSelectionParticle();
    /// Unties it: trigger "Free" (after resetting "Hostage"), freed emoji, ropes gone.
    void Free();
    /// Cut down by the player: trigger "Death", dead emoji, the hostage death sound.
    void Death();
    /// Tied again for a restart: unselected, trigger "Hostage" (after resetting "Death"), calm
    /// emoji, ropes back on, no selection effect.
    void ResetHostage();

    /// Picks the look (one of `_hostagecolors`, at random) and shows the calm emoji.
    void Start() override;

    // --- set-up fields ----------------------------------------------------------------------

    engine::Ref<engine::Animator> _hostageAnimator;
    /// Plays while the hostage is selected.
    engine::Ref<engine::ParticleEffect> _effectOfSelection;
    /// Looks to choose from; the chosen one becomes the body's first material.
    std::vector<engine::Material> _hostagecolors;
    engine::Ref<engine::SkinnedMeshRenderer> _skinnedMeshRenderer;
    /// The emoji sign.
    engine::Ref<engine::SpriteRenderer> _emoji;
    /// Emoji looks: 0 tied (calm), 1 freed, 2 dead.
    std::vector<engine::Material> _enmojis;
    /// The ropes she is tied with; hidden while she is free.
    std::vector<engine::Ref<engine::Object>> _ropes;

private:
    void ShowEmoji(size_t index);
    void ShowRopes(bool tied);

    bool _isSelected = false;
};

}  // namespace Game

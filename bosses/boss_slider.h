#pragma once
// Boss_Slider: the boss health bar of the interface during the boss duels: the boss's name, its
// portrait and a fill bar for its remaining health. It keeps no game state; the interface
// manager names the boss when a boss run starts and passes on the health fractions the duels
// report.
//
// When the boss falls the bar fades out (FadeOut) rather than staying on screen empty; it is
// whole again when it is next shown (OnEnable) or reset (ResetSlider).

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/elements.h"

class Boss_Slider : public engine::Component {
public:
    static void Describe(engine::FieldTable<Boss_Slider>& t);

    /// `bossName` shows `name`.
    void SetBossName(const std::string& name);
    /// `bossIcon` shows the sprite `icon`.
    void SetBossIcon(const std::string& icon);
    /// Fills the bar at once. A fill tween still running goes on.
    void ResetSlider();
    /// Tweens the fill to `value`, clamped to 0..1, over 1 s of scaled time (default ease).
    void ChangeHPBarr(float value);
    /// Fades every image and text of the bar out over `seconds` of real time, starting after
    /// `delay` real seconds.
    void FadeOut(float delay, float seconds);
    /// How much of the bar's own alpha shows: 1, falling to 0 while it fades out.
    float Visibility() const { return _visibility; }

    /// The bar shows whole: a fade under way stops and every part gets its own alpha back.
    void OnEnable() override;

    /// The fillable image whose fill amount (0..1) is the health shown.
    engine::Ref<engine::UIImage> bossSlider;
    engine::Ref<engine::UIText> bossName;
    engine::Ref<engine::UIImage> bossIcon;

private:
    using Part = std::variant<engine::Ref<engine::UIImage>, engine::Ref<engine::UIText>>;
    void Restore();
    void SetVisibility(float visibility);

    /// The fill tween started last.
    engine::Tween _sliderTween;
    /// The fade-out under way, the bar's parts with their own alphas, and the share shown.
    engine::Tween _fade;
    std::vector<std::pair<Part, float>> _parts;
    float _visibility = 1;
};

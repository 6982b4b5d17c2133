#pragma once
// Boss_Slider: the boss health bar of the interface during the boss duels: the boss's name, its
// portrait and a fill bar for its remaining health. It keeps no game state; the interface
// manager names the boss when a boss run starts and passes on the health fractions the duels
// report.

#include <string>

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

    /// The fillable image whose fill amount (0..1) is the health shown.
    engine::Ref<engine::UIImage> bossSlider;
    engine::Ref<engine::UIText> bossName;
    engine::Ref<engine::UIImage> bossIcon;

private:
    /// The fill tween started last.
    engine::Tween _sliderTween;
};

/*
 * Passes a boss's name, portrait and health to the interface elements set in the scene; a call
 * whose element is unset logs an error and changes nothing.
 */
#include "bosses/boss_slider.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/ui/ui_tweens.h"

void Boss_Slider::Describe(engine::FieldTable<Boss_Slider>& t) {
    t.Field("bossSlider", &Boss_Slider::bossSlider)
        .Field("bossName", &Boss_Slider::bossName)
        .Field("bossIcon", &Boss_Slider::bossIcon);
}

void Boss_Slider::SetBossName(const std::string& name) {
    if (!bossName) {
        engine::LogError("Boss_Slider '{}': bossName is not set", ObjectName());
        return;
    }
    bossName->SetText(name);
}

void Boss_Slider::SetBossIcon(const std::string& icon) {
    if (!bossIcon) {
        engine::LogError("Boss_Slider '{}': bossIcon is not set", ObjectName());
        return;
    }
    bossIcon->SetSprite(icon);
}

// Writes the fill directly rather than through _sliderTween, so the bar is full without a
// transition.
void Boss_Slider::ResetSlider() {
    if (!bossSlider) {
        engine::LogError("Boss_Slider '{}': bossSlider is not set", ObjectName());
        return;
    }
    bossSlider->SetFillAmount(1);
}

void Boss_Slider::ChangeHPBarr(float value) {
    if (!bossSlider) {
        engine::LogError("Boss_Slider '{}': bossSlider is not set", ObjectName());
        return;
    }
    // The value is a fraction of full health: 2 of 3 points is about 0.67, while a raw 3 would be
    // clamped to a full bar.
    _sliderTween = engine::TweenFill(world().tweens(), *bossSlider, std::clamp(value, 0.0f, 1.0f), 1.0f);
}

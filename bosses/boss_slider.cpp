/*
 * Drives the boss health bar: name, portrait, fill amount and the fade after a boss falls. The
 * fill and the fade are independent tweens, one moving the fill amount and the other the alphas.
 * The first FadeOut records each part's own alpha, and from then on SetVisibility scales those
 * records, which lets Restore bring the bar back exactly.
 */
#include "bosses/boss_slider.h"

#include <algorithm>
#include <memory>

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

void Boss_Slider::ResetSlider() {
    // Comes before the check so that a faded bar turns visible again even when no fill image is
    // set.
    Restore();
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
    _sliderTween = engine::TweenFill(world().tweens(), *bossSlider, std::clamp(value, 0.0f, 1.0f), 1.0f);
}

void Boss_Slider::OnEnable() {
    Restore();
}

void Boss_Slider::FadeOut(float delay, float seconds) {
    // Alphas are recorded once only: a second fade started halfway would otherwise take the dimmed
    // values for the parts' own.
    if (_parts.empty()) {
        for (engine::UIImage* image : object().GetComponentsInChildren<engine::UIImage>(true))
            _parts.emplace_back(engine::Ref<engine::UIImage>(image), image->Alpha());
        for (engine::UIText* text : object().GetComponentsInChildren<engine::UIText>(true))
            _parts.emplace_back(engine::Ref<engine::UIText>(text), text->Alpha());
    }
    _fade.Kill();
    // The tween starts from the share shown now, so a fade restarted at 0.4 goes on from 0.4
    // instead of jumping back to 1.
    auto shown = std::make_shared<float>(_visibility);
    _fade = world()
                .tweens()
                .To([shown] { return *shown; },
                    [this, shown](float visibility) {
                        *shown = visibility;
                        SetVisibility(visibility);
                    },
                    0.0f, seconds)
                .SetDelay(delay)
                .SetEase(engine::Ease::Linear)
                .SetClock(engine::TweenClock::Real)
                .SetLifeWatch(Watch());
}

void Boss_Slider::Restore() {
    _fade.Kill();
    SetVisibility(1);
}

void Boss_Slider::SetVisibility(float visibility) {
    _visibility = visibility;
    // Scales the recorded alpha, not the current one, so steps do not compound: 0.8 at visibility
    // 0.5 gives 0.4. Before the first FadeOut the list is empty and only _visibility changes.
    for (auto& [part, alpha] : _parts) {
        // A copy for the lambda: clang 14 (the web build's) cannot capture a structured binding.
        const float shown = alpha * visibility;
        std::visit(
            [shown](auto& element) {
                if (element) element->SetAlpha(shown);
            },
            part);
    }
}

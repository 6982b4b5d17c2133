#pragma once
// Tweens of interface element colours, alpha and fill.
//
// Each tween's target key is the element (KillTarget(&image) stops them) and it watches the
// element's life, so it dies quietly with it. Durations are seconds on the tween's clock:
// scaled time by default; menus shown while the game is paused want
// .SetClock(TweenClock::Real).

#include <glm/glm.hpp>

#include "engine/tween/tween.h"
#include "engine/ui/elements.h"

namespace engine {

/// Moves the image's colour (RGBA) to `color`.
inline Tween TweenColor(TweenEngine& tweens, UIImage& image, const glm::vec4& color, float duration) {
    return tweens.ToProperty(image, &UIImage::Color, &UIImage::SetColor, color, duration);
}

/// Moves the image's alpha to `alpha`, leaving its RGB free.
inline Tween TweenFade(TweenEngine& tweens, UIImage& image, float alpha, float duration) {
    return tweens.ToProperty(image, &UIImage::Alpha, &UIImage::SetAlpha, alpha, duration);
}

/// Moves the image's fill amount to `amount` (0..1).
inline Tween TweenFill(TweenEngine& tweens, UIImage& image, float amount, float duration) {
    return tweens.ToProperty(image, &UIImage::FillAmount, &UIImage::SetFillAmount, amount, duration);
}

/// Moves the text's colour (RGBA) to `color`.
inline Tween TweenColor(TweenEngine& tweens, UIText& text, const glm::vec4& color, float duration) {
    return tweens.ToProperty(text, &UIText::Color, &UIText::SetColor, color, duration);
}

/// Moves the text's alpha to `alpha`, leaving its RGB free.
inline Tween TweenFade(TweenEngine& tweens, UIText& text, float alpha, float duration) {
    return tweens.ToProperty(text, &UIText::Alpha, &UIText::SetAlpha, alpha, duration);
}

}  // namespace engine

#pragma once
// Easing curves: map linear progress through a tween (0 at the start, 1 at the end) to eased
// progress. Every curve maps 0 to exactly 0 and 1 to exactly 1; the Back and Elastic curves
// overshoot in between (values below 0 or above 1), the others stay inside [0, 1].

#include <functional>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// A caller-supplied curve: linear progress in [0, 1] to eased progress. It should map 0 to 0
/// and 1 to 1, or the tween will not start or end on its start and end values.
using EaseCurve = std::function<float(float)>;

/// Eased progress of `ease` at linear progress `t`; `t` is clamped to [0, 1].
float ApplyEase(Ease ease, float t);

}  // namespace engine

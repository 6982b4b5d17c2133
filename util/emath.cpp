/*
 * Clamps, wraps and formats numbers with pure functions that share no state. The duration text is
 * built from the seconds upwards, with each group padded by the plain number formatter.
 */
#include "util/emath.h"

#include <cmath>

#include <fmt/format.h>

namespace Game::Extensions::EMath {

float GetTimeBySpeed(const glm::vec3& start, const glm::vec3& end, float speed) {
    return glm::distance(start, end) / speed;
}

float Normalize(float value, float min, float max) {
    const float atLeastMin = value > min ? value : min;
    return atLeastMin < max ? atLeastMin : max;
}

int Normalize(int value, int min, int max) {
    const int atLeastMin = value > min ? value : min;
    return atLeastMin < max ? atLeastMin : max;
}

float CutInt(float val) {
    return val - std::trunc(val);
}

float Cycled(float value, float min, float max) {
    // An empty range would divide by zero below.
    if (max == min) return min;
    float t = (value - min) / (max - min);
    // Dropping whole turns leaves a fraction between −1 and 1, and a negative one is lifted by a
    // turn. For (−10, 0, 360), about −0.028 becomes 0.972, giving 350; a value equal to max wraps
    // to min.
    t -= std::trunc(t);
    if (t < 0) t += 1;
    return (max - min) * t + min;
}

std::string FormatNumber(int value, int minDigitsCount, std::string_view valueSpaceHolder) {
    const std::string digits = fmt::format("{}", value);
    std::string text;
    for (int i = static_cast<int>(digits.size()); i < minDigitsCount; ++i) text += valueSpaceHolder;
    return text + digits;
}

std::string GetLengthAsString(int value, std::string_view seperator, std::string_view valueSpaceHolder,
                              bool cutLessDigits, int minDividingLevel) {
    const int digits = cutLessDigits ? 1 : 2;
    std::string text = FormatNumber(value % 60, digits, valueSpaceHolder);
    if (value < 60 && minDividingLevel <= 0) return text;
    for (int level = 1;; ++level) {
        text = FormatNumber(value / 60 % 60, digits, valueSpaceHolder) + std::string(seperator) + text;
        // Below 3600 the group just added was the last that can be nonzero. 3725 adds "02",
        // continues as 62, adds "01" and stops at "01:02:05".
        if (value < 3600 && level >= minDividingLevel) return text;
        value /= 60;
    }
}

}  // namespace Game::Extensions::EMath

#include "bosses/direction.h"

#include <cmath>

namespace Game {

namespace {

/// A leg longer than this (strictly) makes a diagonal; one this long or shorter keeps a
/// straight swipe straight.
constexpr float kLegThreshold = 2.0f;
/// The vertical rules take swipes whose horizontal leg is shorter than this.
constexpr float kVerticalDrift = 3.5f;

}  // namespace

const char* DirectionName(Direction direction) {
    switch (direction) {
        case Direction::LeftDownDir:
            return "LeftDownDir";
        case Direction::RightDownDir:
            return "RightDownDir";
        case Direction::LeftUpDir:
            return "LeftUpDir";
        case Direction::RightUpDir:
            return "RightUpDir";
        case Direction::Right:
            return "Right";
        case Direction::Left:
            return "Left";
        case Direction::Up:
            return "Up";
        case Direction::Down:
            return "Down";
        case Direction::Other:
            break;
    }
    return "Other";
}

Direction ClassifySwipe(const glm::vec3& first, const glm::vec3& last, bool verticalRules) {
    const float x0 = first.x, y0 = first.y, x1 = last.x, y1 = last.y;
    const float dx = std::abs(x0 - x1);
    const float dy = std::abs(y0 - y1);
    if (dx > kLegThreshold && dy > kLegThreshold) {
        if (x0 > x1 && y0 > y1) return Direction::LeftDownDir;
        if (x0 > x1 && y0 < y1) return Direction::LeftUpDir;
        if (x0 < x1 && y0 > y1) return Direction::RightDownDir;
        if (x0 < x1 && y0 < y1) return Direction::RightUpDir;
    }
    if (x0 >= x1 && dy <= kLegThreshold) return Direction::Left;
    if (x0 <= x1 && dy <= kLegThreshold) return Direction::Right;
    if (verticalRules && dx < kVerticalDrift) {
        if (y0 <= y1) return Direction::Up;
        if (y0 >= y1) return Direction::Down;
    }
    return Direction::Other;
}

}  // namespace Game

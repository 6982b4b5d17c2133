#pragma once
// Direction: the swipe a boss duel asks for, and how a drawn swipe is read as one.
//
// A swipe is measured between its first and its last point on the level plane (world units).
// With dx and dy the horizontal and vertical legs, the first rule that holds names it:
//   1-4  both legs longer than 2 units: the diagonal of their signs (LeftDownDir ...)
//   5    it does not go right and dy <= 2            Left (a tap without movement too)
//   6    it does not go left and dy <= 2             Right
//   7    dx < 3.5 and it does not go down            Up     (only with the vertical rules)
//   8    dx < 3.5 and it does not go up              Down   (only with the vertical rules)
//   9    none of these                               Other
// The Sensei duel reads swipes without the vertical rules, so there a mostly upright stroke is
// Other; the angry-ninja and winter-boss duels use all nine.

#include <glm/glm.hpp>

namespace Game {

/// A diagonal name gives the horizontal part first: LeftUpDir is a stroke to the left and up.
enum class Direction : int {
    LeftDownDir = 0,
    RightDownDir = 1,
    LeftUpDir = 2,
    RightUpDir = 3,
    Right = 4,
    Left = 5,
    Up = 6,
    Down = 7,
    Other = 8,
};

/// The value's own name ("LeftDownDir" ...); "Other" for a value outside the enumeration.
const char* DirectionName(Direction direction);

/// Reads the swipe from `first` to `last` (world units on the level plane; z is ignored) by the
/// rules above; `verticalRules` adds rules 7 and 8.
Direction ClassifySwipe(const glm::vec3& first, const glm::vec3& last, bool verticalRules);

}  // namespace Game

// Reading a swipe as a Direction: the nine rules in order, their thresholds (strict for the
// diagonals, inclusive for the straight swipes) and the two rules only the later duels use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/direction.h"

namespace {

using Game::Direction;

// Each row is classified twice, once for each value of the flag that switches the vertical rules
// on. The two expected results differ only where no earlier rule matches: (0, 4) is Other without
// those rules and Up with them.
struct SwipeCase {
    const char* name;
    glm::vec3 from, to;  ///< world units on the level plane
    Direction sensei;    ///< without the vertical rules
    Direction later;     ///< with them (angry ninja, winter boss)
};

TEST(ClassifySwipe, FollowsTheRulesInOrder) {
    // The limit of 2 is tested from both sides. With (-2, -2.5) the horizontal leg is not above 2,
    // so no diagonal fits, and the vertical leg of 2.5 is too much for Left; only the vertical
    // rules can still claim it. With (-2.5, -2) the vertical leg just fits, giving Left. A tap has
    // no length at all and still counts as Left, not Other.
    const std::vector<SwipeCase> cases = {
        {"2.5 left and 2.5 down",
         {0, 0, 0},
         {-2.5f, -2.5f, 0},
         Direction::LeftDownDir,
         Direction::LeftDownDir},
        {"2.5 left and up", {0, 0, 0}, {-2.5f, 2.5f, 0}, Direction::LeftUpDir, Direction::LeftUpDir},
        {"2.5 right and down", {0, 0, 0}, {2.5f, -2.5f, 0}, Direction::RightDownDir, Direction::RightDownDir},
        {"2.5 right and up", {0, 0, 0}, {2.5f, 2.5f, 0}, Direction::RightUpDir, Direction::RightUpDir},
        {"a horizontal leg of exactly 2 is no diagonal",
         {0, 0, 0},
         {-2, -2.5f, 0},
         Direction::Other,
         Direction::Down},
        {"a vertical leg of exactly 2 keeps a swipe straight",
         {0, 0, 0},
         {-2.5f, -2, 0},
         Direction::Left,
         Direction::Left},
        {"a tap", {1, 1, 0}, {1, 1, 0}, Direction::Left, Direction::Left},
        {"a long swipe left drifting 2 up", {5, 0, 0}, {-20, 2, 0}, Direction::Left, Direction::Left},
        {"a long swipe right drifting 2 down", {-5, 0, 0}, {20, -2, 0}, Direction::Right, Direction::Right},
        {"straight up", {0, 0, 0}, {0, 4, 0}, Direction::Other, Direction::Up},
        {"down with 3 units of drift",
         {0, 0, 0},
         {3, -4, 0},
         Direction::RightDownDir,
         Direction::RightDownDir},
        {"down drifting 2 units sideways", {0, 0, 0}, {1.5f, -6, 0}, Direction::Other, Direction::Down},
        {"up drifting 2 to the left", {0, 0, 0}, {-2, 5, 0}, Direction::Other, Direction::Up},
        {"the depth of the points does not count",
         {0, 0, -3},
         {3, 3, 9},
         Direction::RightUpDir,
         Direction::RightUpDir},
    };
    for (const SwipeCase& c : cases) {
        // Names the row in a failure message; the checks are non-fatal, so one bad row does not
        // hide the others.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Game::ClassifySwipe(c.from, c.to, false), c.sensei);
        EXPECT_EQ(Game::ClassifySwipe(c.from, c.to, true), c.later);
    }
}

TEST(DirectionName, NamesEachValueAsTheTraceWritesIt) {
    EXPECT_STREQ(Game::DirectionName(Direction::LeftDownDir), "LeftDownDir");
    EXPECT_STREQ(Game::DirectionName(Direction::Down), "Down");
    // A number without an enumerator must still give printable text, the same as for Other.
    EXPECT_STREQ(Game::DirectionName(static_cast<Direction>(42)), "Other");
}

}  // namespace

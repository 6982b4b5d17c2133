#pragma once
// The sword-trail colours a character can draw. The value is the card number of the colour in
// the store and the index kept under "TrailIndex"; 0 (blue) is owned from the start.

enum class TraliColor : int {
    Blue = 0,
    Lime = 1,
    Red = 2,
    Yellow = 3,
    Pink = 4,
    Purple = 5,
    Green = 6,
    Black = 7
};

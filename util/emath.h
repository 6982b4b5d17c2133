#pragma once
// EMath: clamping, wrapping, and formatting of numbers and durations.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace Game::Extensions::EMath {

/// Seconds to cover the distance from `start` to `end` (world units) at `speed` (world units
/// per second). A speed of 0 gives infinity.
float GetTimeBySpeed(const glm::vec3& start, const glm::vec3& end, float speed);

/// `value` kept within min and max: the larger of value and min, then the smaller of that and
/// max (so max wins when min > max).
float Normalize(float value, float min, float max);
int Normalize(int value, int min, int max);

/// The fraction of `val` with val's sign: val minus val truncated toward zero (−2.75 gives −0.75).
float CutInt(float val);

/// `value` wrapped into the range from min to max, as angles wrap: (370, 0, 360) gives 10 and
/// (−10, 0, 360) gives 350. An empty range (min = max) gives min.
float Cycled(float value, float min, float max);

/// The decimal text of `value`, preceded by `valueSpaceHolder` repeated as often as the text
/// is shorter than `minDigitsCount` characters: (7, 3, "0") gives "007"; (1234, 2, "0") "1234".
std::string FormatNumber(int value, int minDigitsCount, std::string_view valueSpaceHolder);

/// A count of seconds as base-60 groups, most significant first, joined by `seperator`: with
/// ":" and "0", 125 gives "02:05" and 3725 "01:02:05". Each group has at least two digits
/// (padded with `valueSpaceHolder`), or one with `cutLessDigits` (65 gives "1:5"). Leading
/// zero groups are added until there are at least minDividingLevel + 1 groups (5 with level 1
/// gives "00:05"); groups above hours keep counting in sixties.
std::string GetLengthAsString(int value, std::string_view seperator, std::string_view valueSpaceHolder,
                              bool cutLessDigits, int minDividingLevel);

}  // namespace Game::Extensions::EMath

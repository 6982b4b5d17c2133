#pragma once
// Real numbers to and from text, the same on every platform and under every C locale: the
// decimal point is always '.', never the locale's.
//
//   engine::ParseReal<float>("0.25")   // 0.25f
//   engine::ParseReal<double>("1e400") // nullopt: out of range
//   engine::ShortestText(0.1f)         // "0.1"
//
// Both follow the rules of std::from_chars and std::to_chars in their general form, so text
// written before by either reads and writes the same; unlike them they also exist where the
// standard library has no floating-point conversions.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Reads the whole of `text` as a real number: an optional '-', then digits with an optional
/// point and an optional exponent ("e-5"), or "inf", "infinity" or "nan" (any case). No '+',
/// no spaces, no hexadecimal. Nullopt for any other text, and for a finite number too large
/// for T or so small that it would read as zero.
template <typename T>
std::optional<T> ParseReal(std::string_view text);

extern template std::optional<float> ParseReal<float>(std::string_view);
extern template std::optional<double> ParseReal<double>(std::string_view);

/// The shortest text that reads back as exactly `value`, in plain digits or with an exponent,
/// whichever is shorter (plain on a tie): "0.1", "100", "123456792", "1e+10", "1.5e-07",
/// "inf", "-nan".
std::string ShortestText(float value);

}  // namespace engine

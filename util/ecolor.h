#pragma once
// EColor: colours as hex text. Colours are RGBA glm::vec4 with components from 0 to 1.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace Game::Extensions::EColor {

/// `color` with its alpha replaced by `alpha`.
glm::vec4 GetWithAlpha(const glm::vec4& color, float alpha);

/// Six upper-case hex digits: the red, green and blue bytes (each component clamped to 0..1,
/// times 255, rounded), two digits each; alpha is ignored. Opaque orange gives "FF8000".
std::string ColorToHex(const glm::vec4& color);
/// Same as ColorToHex.
std::string ToHex(const glm::vec4& color);

/// Reads "RRGGBB" or "RRGGBBAA" after removing every "0x" and "#": "#FF000080" is red with
/// alpha 128/255, "0x00FF00" green with alpha 1. Only eight remaining characters give an
/// alpha pair; otherwise alpha is 1 and characters after the sixth are ignored.
/// Throws std::invalid_argument when a pair read is not hex, std::out_of_range when fewer than
/// six characters remain.
glm::vec4 HexToColor(std::string_view hex);
/// Same as HexToColor.
glm::vec4 ToColor(std::string_view hex);

}  // namespace Game::Extensions::EColor

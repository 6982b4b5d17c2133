/*
 * Converts colours to hex text and back over a shared scale of 0 to 255 per byte. Writing clamps
 * and rounds each component; reading strips prefixes from a copy, then takes digit pairs at fixed
 * offsets. The first bad pair throws, so no partial colour comes back.
 */
#include "util/ecolor.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace Game::Extensions::EColor {

namespace {

int ToByte(float component) {
    // Clamping first keeps the byte within two hex digits; 0.5 becomes 127.5, which rounds to 128,
    // written "80".
    const float clamped = component < 0 ? 0 : (component > 1 ? 1 : component);
    return static_cast<int>(std::lround(clamped * 255));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void EraseAll(std::string& text, std::string_view part) {
    // The search resumes at the erase position because the text after the removed part has moved
    // there.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

/// The byte written as two hex digits at `at` in `hex`.
float ReadByte(const std::string& hex, size_t at) {
    // Checking for both characters here keeps the two index reads below in range.
    if (at + 2 > hex.size()) {
        throw std::out_of_range(fmt::format("colour text '{}' is too short for a hex pair at {}", hex, at));
    }
    const int high = HexDigit(hex[at]);
    const int low = HexDigit(hex[at + 1]);
    if (high < 0 || low < 0) {
        throw std::invalid_argument(fmt::format("colour text '{}' has no hex pair at {}", hex, at));
    }
    return static_cast<float>(high * 16 + low) / 255.0f;
}

}  // namespace

glm::vec4 GetWithAlpha(const glm::vec4& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

std::string ColorToHex(const glm::vec4& color) {
    return fmt::format("{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

std::string ToHex(const glm::vec4& color) {
    return ColorToHex(color);
}

glm::vec4 HexToColor(std::string_view hex) {
    std::string digits(hex);
    EraseAll(digits, "0x");
    EraseAll(digits, "#");
    const float r = ReadByte(digits, 0);
    const float g = ReadByte(digits, 2);
    const float b = ReadByte(digits, 4);
    // The length counts after stripping: "#FF000080" has nine characters but leaves eight, so its
    // alpha is read.
    const float a = digits.size() == 8 ? ReadByte(digits, 6) : 1.0f;
    return {r, g, b, a};
}

glm::vec4 ToColor(std::string_view hex) {
    return HexToColor(hex);
}

}  // namespace Game::Extensions::EColor

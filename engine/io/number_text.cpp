#include "engine/io/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

#include <fmt/format.h>

namespace engine {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `text` (after its sign) is digits with an optional point and exponent, and whether
// any of its digits before the exponent is not zero.
bool IsDecimal(std::string_view text, bool& nonZero) {
    size_t i = 0, digits = 0;
    nonZero = false;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) nonZero = nonZero || text[i] != '0';
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) nonZero = nonZero || text[i] != '0';
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == start) return false;
    }
    return i == text.size();
}

}  // namespace

template <typename T>
std::optional<T> ParseReal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view body = negative ? text.substr(1) : text;
    const T sign = negative ? T(-1) : T(1);
    if (EqualsIgnoringCase(body, "inf") || EqualsIgnoringCase(body, "infinity"))
        return sign * std::numeric_limits<T>::infinity();
    if (EqualsIgnoringCase(body, "nan")) return std::copysign(std::numeric_limits<T>::quiet_NaN(), sign);
    bool nonZero = false;
    if (!IsDecimal(body, nonZero)) return std::nullopt;
    // The classic locale reads '.' as the point whatever the program's locale is.
    std::istringstream in{std::string(body)};
    in.imbue(std::locale::classic());
    T value = 0;
    in >> value;
    // Too large, the stream fails; too small, it may read zero.
    if (in.fail() || !std::isfinite(value) || (value == 0 && nonZero)) return std::nullopt;
    return sign * value;
}

template std::optional<float> ParseReal<float>(std::string_view);
template std::optional<double> ParseReal<double>(std::string_view);

std::string ShortestText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back as `value`: each is the nearest such text.
    std::string scientific;
    for (int precision = 0; precision < 9; ++precision) {
        scientific = fmt::format("{:.{}e}", value, precision);
        if (ParseReal<float>(scientific) == value) break;
    }
    // scientific is "-d.ddde-05": its digits and its power of ten.
    const bool negative = scientific.front() == '-';
    const size_t e = scientific.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());

    const std::string sign = negative ? "-" : "";
    const std::string power = fmt::format("e{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    const std::string exponential =
        sign + digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
    std::string plain;
    if (exponent >= count - 1) {
        // A whole number: its exact digits, which are the nearest of that length.
        plain = fmt::format("{:.0f}", value);
    } else if (exponent >= 0) {
        plain = sign + digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        plain = sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return plain.size() <= exponential.size() ? plain : exponential;
}

}  // namespace engine

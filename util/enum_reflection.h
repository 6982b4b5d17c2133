#pragma once
// The named values of a scoped enumeration, found at compile time (behind Extensions::GetEnumSize
// and ParseStringToEnum).
//
// The compiler spells a template argument of enumeration type in __PRETTY_FUNCTION__ as the
// enumerator ("Game::Mode::Fast") when the value has a name, and as a cast ("(Game::Mode)7")
// when it has none. Scanning the values from kEnumScanMin to kEnumScanMax (within the range of
// the underlying type) therefore lists the named ones without any registration. A value that
// has two names is seen once.

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Game::Extensions {

/// The range of values the enumeration helpers look at.
constexpr int kEnumScanMin = -128;
constexpr int kEnumScanMax = 255;

/// Enumerations declared with `enum class`.
template <typename T>
concept ScopedEnum = std::is_enum_v<T> && !std::is_convertible_v<T, std::underlying_type_t<T>>;

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

namespace detail {

template <auto V>
constexpr std::string_view PrettyName() {
    return __PRETTY_FUNCTION__;
}

constexpr bool IsIdentifier(std::string_view text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
    for (char c : text) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!word) return false;
    }
    return true;
}

/// The enumerator's name from PrettyName's text, or "" when the value has none.
constexpr std::string_view EnumeratorName(std::string_view pretty) {
    const size_t bracket = pretty.rfind('[');
    const size_t start = pretty.find("V = ", bracket);
    if (bracket == std::string_view::npos || start == std::string_view::npos) return {};
    std::string_view value = pretty.substr(start + 4);
    value = value.substr(0, value.find_first_of(";]"));
    const size_t colon = value.rfind(':');
    if (colon != std::string_view::npos) value = value.substr(colon + 1);
    return IsIdentifier(value) ? value : std::string_view{};
}

/// EnumeratorName of each value from Min on, one per index.
template <ScopedEnum E, long long Min, size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> ScanNames(std::index_sequence<I...>) {
    using Underlying = std::underlying_type_t<E>;
    return {EnumeratorName(
        PrettyName<static_cast<E>(static_cast<Underlying>(Min + static_cast<long long>(I)))>())...};
}

template <ScopedEnum E>
struct EnumScan {
    using Underlying = std::underlying_type_t<E>;
    static constexpr long long kMin =
        std::max<long long>(kEnumScanMin, std::numeric_limits<Underlying>::min());
    static constexpr long long kMax =
        std::min<long long>(kEnumScanMax, std::numeric_limits<Underlying>::max());
    static constexpr size_t kCount = static_cast<size_t>(kMax - kMin + 1);

    static constexpr auto kNames = ScanNames<E, kMin>(std::make_index_sequence<kCount>{});

    static constexpr size_t kSize = [] {
        size_t named = 0;
        for (std::string_view name : kNames) named += name.empty() ? 0 : 1;
        return named;
    }();

    static constexpr auto kEntries = [] {
        std::array<EnumEntry<E>, kSize> entries{};
        size_t next = 0;
        for (size_t i = 0; i < kCount; ++i) {
            if (kNames[i].empty()) continue;
            entries[next++] = {static_cast<E>(static_cast<Underlying>(kMin + static_cast<long long>(i))),
                               kNames[i]};
        }
        return entries;
    }();
};

}  // namespace detail

/// The named values of E in increasing order of value, with their names.
template <ScopedEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
    return detail::EnumScan<E>::kEntries;
}

}  // namespace Game::Extensions

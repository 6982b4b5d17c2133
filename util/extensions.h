#pragma once
// Extensions: small conversions, flag tests, enumeration sizes and names, and tween and
// animation-clip shortcuts.

#include <concepts>
#include <string_view>
#include <type_traits>

#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "util/enum_reflection.h"

namespace Game::Extensions::Extensions {

/// 1 for true, 0 for false.
constexpr int ToInt(bool val) {
    return val ? 1 : 0;
}
/// True when `val` is not 0.
constexpr bool ToBool(int val) {
    return val != 0;
}

/// True when every bit set in `valToCheck` is set in `val`, compared at the width of the
/// integer type (8, 16, 32 or 64 bits): (6, 2) is true, (6, 3) false.
template <std::integral T>
requires(!std::same_as<T, bool>) constexpr bool HasFlag(T val, std::type_identity_t<T> valToCheck) {
    using Bits = std::make_unsigned_t<T>;
    return (static_cast<Bits>(val) & static_cast<Bits>(valToCheck)) == static_cast<Bits>(valToCheck);
}

/// The number of named values of the enumeration T (values from kEnumScanMin to
/// kEnumScanMax; a value with two names counts once).
template <ScopedEnum T>
constexpr int GetEnumSize() {
    return static_cast<int>(EnumEntries<T>().size());
}

/// The number of named values of `enumValue`'s enumeration.
template <ScopedEnum T>
constexpr int GetEnumSize(T /*enumValue*/) {
    return GetEnumSize<T>();
}

/// The value of T named exactly `value` (case-sensitive, as written in the code: "Winter").
/// Text that names no value is logged as an error and answered with T{} (the value 0).
template <ScopedEnum T>
T ParseStringToEnum(std::string_view value) {
    for (const EnumEntry<T>& entry : EnumEntries<T>()) {
        if (entry.name == value) return entry.value;
    }
    engine::LogError("ParseStringToEnum: '{}' is not the name of a value of the enumeration", value);
    return T{};
}

/// Kills `tween` if it is running (waiting out its delay or playing; a paused or finished
/// tween, or an empty handle, is left alone). With `complete` it first jumps to its end and
/// runs its completion action.
void KillIfPlaying(engine::Tween tween, bool complete = false);

/// The length in seconds of the first clip of the animator's controller named `clipName`; 0
/// when there is none (or no controller).
float GetClipLength(const engine::Animator& animator, std::string_view clipName);

}  // namespace Game::Extensions::Extensions

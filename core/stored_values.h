#pragma once
// The checks every stored value the game reads must pass before the game reads it.
//
// The preference file is checksummed, so a damaged file never loads; but a file written by an
// older build, a tool or a hand edit can carry a value of the wrong type or range ("money" as a
// string, "levelIndex" -5, "posPlayerX" NaN). Such a value would read as the caller's fallback
// and be overwritten by the next save, or leave the player stuck at every start. So right after
// the store is opened, RepairStoredValues walks a table of rules: a bad value is logged as an
// error and replaced by a sound one, and every other value stays as it was.
//
// A key joins the checks by adding a StoredKey to the table of GameStoredKeys().

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/wallet.h"
#include "engine/prefs/prefs.h"

namespace AppCore {

struct StoredKey {
    enum class Kind { Int, Float };
    /// What becomes of a bad value: replaced by a sound one, or removed so that its reader
    /// falls back on what it does for a missing key.
    enum class Repair { Replace, Remove };

    std::string_view key;
    Kind kind = Kind::Int;
    double min = 0;
    double max = 0;
    /// The replacement when the stored value holds no number at all.
    double fallback = 0;
    Repair repair = Repair::Replace;
    /// Keys that are only sound together with this one: removed too when it is repaired.
    std::array<std::string_view, 2> alsoRemoved{};
};

/// The rules for the values the game reads today.
std::span<const StoredKey> GameStoredKeys();

/// Whether `value` passes the rule for `key` in `rules` (type and range); true when no rule
/// names the key. Values from outside that are about to be stored (remote settings) are checked
/// with it, so they meet the same bounds as the stored ones.
bool IsSoundStoredValue(std::string_view key, const engine::PrefValue& value,
                        std::span<const StoredKey> rules = GameStoredKeys());

/// Checks each key of `rules` that is present in `prefs`. For a Replace rule, a number of the
/// wrong type is converted (a float 1200.0 or a string "1200" for an int key, rounded to the
/// nearest whole number), a number out of range is clamped, and anything else (a word, NaN,
/// infinity) becomes the fallback. Each change is logged as an error naming the key and the old
/// and new value. Returns the number of keys repaired; the store is saved when any was.
int RepairStoredValues(engine::Prefs& prefs, std::span<const StoredKey> rules = GameStoredKeys());

}  // namespace AppCore

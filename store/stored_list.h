#pragma once
// Lists of card, clicker and item numbers kept in the preference store as compact JSON text:
// an array of integers without spaces, e.g. [0,3,1].
//
// The lists are written only by the game, but a damaged or hand-edited store can hold anything.
// A value that is not a JSON array of integers in [0, limit) is reported with a warning naming
// the key and the problem, and the caller's fallback list is used instead; the other keys of the
// store are left as they are.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

/// The compact JSON text of `list`: "[0,3,1]", "[]".
std::string StoredListText(const std::vector<int>& list);

/// Parses `text` as a JSON array of integers each in [0, limit). nullopt with `problem` set
/// (e.g. "not a JSON array", "holds 12, outside 0..9") when it is not.
std::optional<std::vector<int>> ParseStoredList(std::string_view text, int limit, std::string& problem);

/// The list stored under `key`, parsed with ParseStoredList; when the value is not a string or
/// does not parse, a warning is logged and `fallback` is returned. Call only when the key exists.
std::vector<int> LoadStoredList(std::string_view key, int limit, const std::vector<int>& fallback);

/// Writes StoredListText(list) under `key` and saves the store.
void SaveStoredList(std::string_view key, const std::vector<int>& list);

}  // namespace Game

#pragma once
// EList and EDictionary: small helpers for lists (std::vector) and dictionaries (any map with
// find and try_emplace, such as std::map and std::unordered_map).
//
// The random helpers draw from a RandomSource (util/random.h); without one they use
// DefaultRandom(). Main thread only.

#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "util/random.h"

namespace Game::Extensions {

namespace EList {

/// A new list with the array's elements in order.
template <typename T>
std::vector<T> ToList(std::span<const T> array) {
    return std::vector<T>(array.begin(), array.end());
}

/// The integers from count − 1 down to 0, in descending order; empty for count ≤ 0.
std::vector<int> ToListOfIndexes(int count);

/// Removes the element at a random index below the list's size and returns it.
/// Throws std::out_of_range("List is empty.") when the list is empty.
template <typename T>
T EraseRandomGot(std::vector<T>& list, RandomSource& random = DefaultRandom()) {
    if (list.empty()) throw std::out_of_range("List is empty.");
    const auto index = list.begin() + random.Index(static_cast<int>(list.size()));
    T element = std::move(*index);
    list.erase(index);
    return element;
}

/// Puts the list's elements in a random order: empties it, then refills it by repeated
/// EraseRandomGot from a copy of the old contents.
template <typename T>
void Shuffle(std::vector<T>& list, RandomSource& random = DefaultRandom()) {
    std::vector<T> pool = std::move(list);
    list.clear();
    list.reserve(pool.size());
    while (!pool.empty()) list.push_back(EraseRandomGot(pool, random));
}

/// The index `deltaIndexes` steps from `indexOrigin`, wrapping around the list in either
/// direction: in a list of 5, origin 0 with delta −1 gives 4, origin 4 with delta 3 gives 2.
/// The result always lies in 0 to size − 1: an origin outside that range is wrapped the same
/// way (origin 7 in a list of 5 counts as 2). An empty list has no index: that is logged as an
/// error and answered with −1.
int CyclicIndexByDelta(int size, int indexOrigin, int deltaIndexes);

/// CyclicIndexByDelta over the list's size.
template <typename T>
int GetCyclicIndexByDelta(const std::vector<T>& list, int indexOrigin, int deltaIndexes) {
    return CyclicIndexByDelta(static_cast<int>(list.size()), indexOrigin, deltaIndexes);
}

/// Removes the last element and returns it; an empty list gives the type's empty value
/// (T{}: 0 for numbers, nullptr for pointers) and stays as it is.
template <typename T>
T GetLastAndRemove(std::vector<T>& list) {
    if (list.empty()) return T{};
    T element = std::move(list.back());
    list.pop_back();
    return element;
}

}  // namespace EList

namespace EDictionary {

/// The value stored under `key`, else `defaultValue`; the dictionary is not changed.
template <typename Map, typename Key>
typename Map::mapped_type GetValueOrDefault(const Map& dict, const Key& key,
                                            const typename Map::mapped_type& defaultValue) {
    const auto found = dict.find(key);
    return found != dict.end() ? found->second : defaultValue;
}

/// The value stored under `key`; when there is none, a value made by the value type's default
/// constructor is added under `key` first. The reference stays valid as long as the map's
/// references do.
template <typename Map, typename Key>
typename Map::mapped_type& GetValueOrCreate(Map& dict, const Key& key) {
    return dict.try_emplace(key).first->second;
}

}  // namespace EDictionary

}  // namespace Game::Extensions

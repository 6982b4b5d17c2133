/*
 * Turns the values of the advert enumerations into readable names. The ToString overloads keep a
 * constant table in the order of the enumerator values and pass it to NameOf, which does the range
 * check and the lookup for them.
 */
#include "services/ad_types.h"

#include <array>
#include <string_view>

namespace Game {

namespace {

// Every enumeration here runs from 0 without gaps, so its names are a table by value.
template <typename E, size_t N>
std::string NameOf(E value, const std::array<std::string_view, N>& names) {
    const int index = static_cast<int>(value);
    // The range test keeps a number cast to the enumeration from reading past the table: with 8
    // names, 7 gives the last name and 8 gives the text "8".
    if (index < 0 || index >= static_cast<int>(N)) return std::to_string(index);
    return std::string(names[static_cast<size_t>(index)]);
}

}  // namespace

std::string ToString(RewardedAdType value) {
    // Position is the value: X2_COINS is 6 and picks the seventh name. A new enumerator needs its
    // name at the same place and a larger count.
    static constexpr std::array<std::string_view, 8> kNames = {
        "NONE",     "SKIP_LEVEL",   "BUY_SKIN", "BUY_SWORD", "BUY_COLOR", "SKIP_CURRENT_PLAYING_LEVEL",
        "X2_COINS", "BUY_ROOM_ITEM"};
    return NameOf(value, kNames);
}

std::string ToString(CustomAdPlacement value) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "NONE",       "GAME_STARTED",   "CROSSLEVEL_AD", "FINISH_CURRENT_LEVEL",
        "SKIP_LEVEL", "GET_STORE_ITEM", "GET_X2_COINS",  "GET_ROOM_ITEM",
        "DEATH"};
    return NameOf(value, kNames);
}

std::string ToString(CustomAdType value) {
    static constexpr std::array<std::string_view, 3> kNames = {"REWARDED", "INTERSTITIAL", "BANNER"};
    return NameOf(value, kNames);
}

std::string ToString(ResultType value) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "SUCCESS", "NOTAVAILABLE", "ERROR", "STARTED", "WATCHED", "CLICKED", "CANCELED"};
    return NameOf(value, kNames);
}

}  // namespace Game

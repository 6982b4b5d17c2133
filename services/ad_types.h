#pragma once
// The advert enumerations shared by the advertisement manager, the metrics and their callers.

#include <string>

namespace Game {

/// What a rewarded advert is for; the subscriber of AdvertisementManager::OnRewardedAdClosed
/// grants the reward.
enum class RewardedAdType : int {
    NONE = 0,
    SKIP_LEVEL = 1,
    BUY_SKIN = 2,
    BUY_SWORD = 3,
    BUY_COLOR = 4,
    SKIP_CURRENT_PLAYING_LEVEL = 5,
    X2_COINS = 6,
    BUY_ROOM_ITEM = 7,
};

/// Where in the game an advert is asked for.
enum class CustomAdPlacement : int {
    NONE = 0,
    GAME_STARTED = 1,
    CROSSLEVEL_AD = 2,
    FINISH_CURRENT_LEVEL = 3,
    SKIP_LEVEL = 4,
    GET_STORE_ITEM = 5,
    GET_X2_COINS = 6,
    GET_ROOM_ITEM = 7,
    DEATH = 8,
};

enum class CustomAdType : int { REWARDED = 0, INTERSTITIAL = 1, BANNER = 2 };

/// One step of an advert as the metrics report it.
enum class ResultType : int {
    SUCCESS = 0,
    NOTAVAILABLE = 1,
    ERROR = 2,
    STARTED = 3,
    WATCHED = 4,
    CLICKED = 5,
    CANCELED = 6,
};

/// The value's own name ("X2_COINS", "NOTAVAILABLE", ...), as the log lines show it. A value
/// outside the enumeration gives its number as text.
std::string ToString(RewardedAdType value);
std::string ToString(CustomAdPlacement value);
std::string ToString(CustomAdType value);
std::string ToString(ResultType value);

}  // namespace Game

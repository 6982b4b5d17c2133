#pragma once
// Level and advert milestones as named events of the mobile-metrics SDK.
//
// Events and their parameters:
//   "video_ads_available", "video_ads_started", "video_ads_watch":
//       "ad_type", "placement", "result" (texts), "connection" (1 when the internet monitor
//       reports a connection, else 0)
//   "level_start":  "level" (1-based number); the SDK's buffer is flushed after it
//   "level_finish": "level", "result" ("win" / "lose"), "time" (whole seconds), "skin_name",
//                   "sword_name", "tail_color", "progress" (percent); flushed after it
//   "skin_unlock":  "skin_name", "unlock_type"

#include <string>

#include "engine/object/component.h"
#include "services/ad_types.h"

namespace Game {

enum class LevelResult : int { WIN = 0, LOSE = 1 };

/// How a skin was unlocked, for "skin_unlock".
enum class SkinUnlockType : int {
    RANDOM_CHOISE_COINS_CURRENCY = 0,
    PLAYER_CHOISE_COINS_CURRENCY = 1,
    RANDOM_CHOISE_REWARDEDAD_CURRENCY = 2,
    PLAYER_CHOISE_REWARDEDAD_CURRENCY = 3,
};

class MyMetricsManager : public engine::Component {
public:
    /// The running metrics manager, or nullptr when there is none.
    static MyMetricsManager* Instance();

    /// Texts of the values in the events; a value outside the enumeration gives "none".
    static std::string GetAdTypeConstant(CustomAdType customAdType);
    static std::string GetAdPlacementConstant(CustomAdPlacement customAdPlacement);
    static std::string GetResultConstant(ResultType resultType);
    static std::string GetSkinUnlockType(SkinUnlockType skinUnlockType);

    /// "video_ads_available": whether an advert could be shown. Also logs
    /// "CustomType: <type> resultType: <result>".
    void SendAdAvailableEvent(CustomAdType customAdType, CustomAdPlacement customAdPlacement,
                              ResultType resultType);
    /// "video_ads_started": an advert was shown.
    void SendVideoAdsStartedEvent(CustomAdType customAdType, CustomAdPlacement customAdPlacement,
                                  ResultType resultType);
    /// "video_ads_watch": an advert ended.
    void SendVideoAdWatchedEvent(CustomAdType customAdType, CustomAdPlacement customAdPlacement,
                                 ResultType resultType);
    /// "level_start" for the 1-based `level`, then flushes the buffered events.
    void SendLevelStartedEvent(int level);
    /// "level_finish" for the 1-based `level`: `timeSpent` in whole seconds, the equipped skin,
    /// sword and trail-colour names, `levelProgress` in percent of the way to the finish.
    /// Then flushes the buffered events.
    void SendLevelFinishedEvent(int level, LevelResult levelResult, int timeSpent,
                                const std::string& skinName, const std::string& swordName,
                                const std::string& tailColor, int levelProgress);
    /// "skin_unlock".
    void SendSkinUnlockedEvent(const std::string& skinName, SkinUnlockType skinUnlockType);

    void Awake() override;

private:
    void SendAdEvent(const std::string& name, CustomAdType customAdType, CustomAdPlacement customAdPlacement,
                     ResultType resultType);
};

}  // namespace Game

/*
 * Translates advert, level and skin milestones into named events with text and number parameters
 * for the metrics SDK. The Get... functions map enumeration values to the texts sent, through
 * constant tables read by TextOf. The three advert events share SendAdEvent, which adds the
 * connection state at the moment of sending, while level and skin events go straight to the SDK.
 * The level events are followed by a flush; the others are left to the SDK's buffer.
 */
#include "services/my_metrics_manager.h"

#include <array>
#include <string_view>

#include "engine/log/log.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"
#include "engine/sdk/sdk_module.h"
#include "services/internet_connetction.h"

namespace Game {

namespace {

engine::Ref<MyMetricsManager> gMyMetricsManager;

template <typename E, size_t N>
std::string TextOf(E value, const std::array<std::string_view, N>& texts) {
    // Unlike ToString in ad_types.cpp, a value out of range gives "none" and not its number, which
    // keeps the parameter to a fixed set of texts. With the nine placements, 8 gives "death" and 9
    // gives "none".
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(N)) return "none";
    return std::string(texts[static_cast<size_t>(index)]);
}

engine::sdk::Metrics& Sdk() {
    return engine::sdk::SdkModule::Get().MobileMetrics();
}

}  // namespace

MyMetricsManager* MyMetricsManager::Instance() {
    return gMyMetricsManager.Get();
}

void MyMetricsManager::Awake() {
    engine::ClaimSingleInstance(gMyMetricsManager, *this, engine::CopyRemoval::Now);
}

std::string MyMetricsManager::GetAdTypeConstant(CustomAdType customAdType) {
    static constexpr std::array<std::string_view, 3> kTexts = {"rewarded", "interstitial", "banner"};
    return TextOf(customAdType, kTexts);
}

std::string MyMetricsManager::GetAdPlacementConstant(CustomAdPlacement customAdPlacement) {
    // Listed in the order of the enumerator values. These texts also go to the ads kit as the
    // placement of full-screen adverts, so changing one here changes it there too. Not all follow
    // the enumerator's name: GET_X2_COINS (6) is "coins".
    static constexpr std::array<std::string_view, 9> kTexts = {
        "none",  "game_started",  "crosslevel_ad", "finish_current_level", "skip_level", "get_store_item",
        "coins", "get_room_item", "death"};
    return TextOf(customAdPlacement, kTexts);
}

std::string MyMetricsManager::GetResultConstant(ResultType resultType) {
    static constexpr std::array<std::string_view, 7> kTexts = {
        "success", "not_available", "error", "started", "watched", "clicked", "canceled"};
    return TextOf(resultType, kTexts);
}

std::string MyMetricsManager::GetSkinUnlockType(SkinUnlockType skinUnlockType) {
    // Coins come first, then adverts, each as random before player:
    // RANDOM_CHOISE_REWARDEDAD_CURRENCY is 2 and gives "random_ads".
    static constexpr std::array<std::string_view, 4> kTexts = {"random_currency", "player_currency",
                                                               "random_ads", "player_ads"};
    return TextOf(skinUnlockType, kTexts);
}

void MyMetricsManager::SendAdEvent(const std::string& name, CustomAdType customAdType,
                                   CustomAdPlacement customAdPlacement, ResultType resultType) {
    const InternetConnetction* monitor = InternetConnetction::Instance();
    // The connection goes out as the number 1 or 0. The && binds tighter than the ?:, so a missing
    // monitor is caught by the null test and gives 0.
    Sdk().Event(name, {{"ad_type", GetAdTypeConstant(customAdType)},
                       {"placement", GetAdPlacementConstant(customAdPlacement)},
                       {"result", GetResultConstant(resultType)},
                       {"connection", monitor && monitor->IsHasConnection() ? 1 : 0}});
}

void MyMetricsManager::SendAdAvailableEvent(CustomAdType customAdType, CustomAdPlacement customAdPlacement,
                                            ResultType resultType) {
    // The log shows the enumerator names and the event the metrics texts: an unavailable banner is
    // logged as BANNER and NOTAVAILABLE but sent as "banner" and "not_available".
    engine::LogInfo("CustomType: {} resultType: {}", ToString(customAdType), ToString(resultType));
    SendAdEvent("video_ads_available", customAdType, customAdPlacement, resultType);
}

void MyMetricsManager::SendVideoAdsStartedEvent(CustomAdType customAdType,
                                                CustomAdPlacement customAdPlacement, ResultType resultType) {
    SendAdEvent("video_ads_started", customAdType, customAdPlacement, resultType);
}

void MyMetricsManager::SendVideoAdWatchedEvent(CustomAdType customAdType, CustomAdPlacement customAdPlacement,
                                               ResultType resultType) {
    // Sent for cancelled adverts as well as watched ones; the "result" parameter tells them apart,
    // not the event name.
    SendAdEvent("video_ads_watch", customAdType, customAdPlacement, resultType);
}

void MyMetricsManager::SendLevelStartedEvent(int level) {
    Sdk().Event("level_start", {{"level", level}});
    Sdk().Flush();
}

void MyMetricsManager::SendLevelFinishedEvent(int level, LevelResult levelResult, int timeSpent,
                                              const std::string& skinName, const std::string& swordName,
                                              const std::string& tailColor, int levelProgress) {
    // Only LOSE is tested for, so any other value is sent as "win". The numbers and names are
    // passed on as given, with no range check here, so the caller answers for the level being
    // 1-based and the progress being a percentage.
    Sdk().Event("level_finish", {{"level", level},
                                 {"result", levelResult == LevelResult::LOSE ? "lose" : "win"},
                                 {"time", timeSpent},
                                 {"skin_name", skinName},
                                 {"sword_name", swordName},
                                 {"tail_color", tailColor},
                                 {"progress", levelProgress}});
    Sdk().Flush();
}

void MyMetricsManager::SendSkinUnlockedEvent(const std::string& skinName, SkinUnlockType skinUnlockType) {
    // No flush follows, unlike after the level events; a later level event's flush covers what is
    // still buffered.
    Sdk().Event("skin_unlock", {{"skin_name", skinName}, {"unlock_type", GetSkinUnlockType(skinUnlockType)}});
}

}  // namespace Game

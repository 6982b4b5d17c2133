/*
 * Checks the metrics manager from both ends: the fixed texts it gives to enum values, and the
 * calls that reach the metrics service when an event is sent. Most tests read the calls back from
 * a recording service, in which a flush shows up as an entry of its own, so comparing the whole
 * list also proves whether and when flushing happened. One test swaps in the service that writes
 * to disk and compares the text of the written line. Advert events also carry the connection
 * state, taken from the internet monitor if the scene has one.
 */
#include "services/my_metrics_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/internet_connetction.h"
#include "tests/services/services_test_support.h"

namespace Game::test {
namespace {

using MetricsTest = OnlineServicesTest;

// The conversions are static and need no scene, so this is a plain TEST without a fixture.
TEST(MetricsTextTest, EveryValueHasItsEventText) {
    struct Row {
        std::string text;
        const char* expected;
    };
    using M = MyMetricsManager;
    // The texts are spelled out because they cannot be derived from the enumerator names:
    // GET_X2_COINS becomes "coins" and RANDOM_CHOISE_REWARDEDAD_CURRENCY becomes "random_ads". The
    // casts supply numbers outside the named values, such as 3 for an advert type or -1 for a
    // placement, and these must give "none". A new enumerator that takes one of those numbers
    // needs its cast row moved on.
    const std::vector<Row> rows = {
        {M::GetAdTypeConstant(CustomAdType::REWARDED), "rewarded"},
        {M::GetAdTypeConstant(CustomAdType::INTERSTITIAL), "interstitial"},
        {M::GetAdTypeConstant(CustomAdType::BANNER), "banner"},
        {M::GetAdTypeConstant(static_cast<CustomAdType>(3)), "none"},
        {M::GetAdPlacementConstant(CustomAdPlacement::NONE), "none"},
        {M::GetAdPlacementConstant(CustomAdPlacement::GAME_STARTED), "game_started"},
        {M::GetAdPlacementConstant(CustomAdPlacement::CROSSLEVEL_AD), "crosslevel_ad"},
        {M::GetAdPlacementConstant(CustomAdPlacement::FINISH_CURRENT_LEVEL), "finish_current_level"},
        {M::GetAdPlacementConstant(CustomAdPlacement::SKIP_LEVEL), "skip_level"},
        {M::GetAdPlacementConstant(CustomAdPlacement::GET_STORE_ITEM), "get_store_item"},
        {M::GetAdPlacementConstant(CustomAdPlacement::GET_X2_COINS), "coins"},
        {M::GetAdPlacementConstant(CustomAdPlacement::GET_ROOM_ITEM), "get_room_item"},
        {M::GetAdPlacementConstant(CustomAdPlacement::DEATH), "death"},
        {M::GetAdPlacementConstant(static_cast<CustomAdPlacement>(9)), "none"},
        {M::GetAdPlacementConstant(static_cast<CustomAdPlacement>(-1)), "none"},
        {M::GetResultConstant(ResultType::SUCCESS), "success"},
        {M::GetResultConstant(ResultType::NOTAVAILABLE), "not_available"},
        {M::GetResultConstant(ResultType::ERROR), "error"},
        {M::GetResultConstant(ResultType::STARTED), "started"},
        {M::GetResultConstant(ResultType::WATCHED), "watched"},
        {M::GetResultConstant(ResultType::CLICKED), "clicked"},
        {M::GetResultConstant(ResultType::CANCELED), "canceled"},
        {M::GetResultConstant(static_cast<ResultType>(7)), "none"},
        {M::GetSkinUnlockType(SkinUnlockType::RANDOM_CHOISE_COINS_CURRENCY), "random_currency"},
        {M::GetSkinUnlockType(SkinUnlockType::PLAYER_CHOISE_COINS_CURRENCY), "player_currency"},
        {M::GetSkinUnlockType(SkinUnlockType::RANDOM_CHOISE_REWARDEDAD_CURRENCY), "random_ads"},
        {M::GetSkinUnlockType(SkinUnlockType::PLAYER_CHOISE_REWARDEDAD_CURRENCY), "player_ads"},
        {M::GetSkinUnlockType(static_cast<SkinUnlockType>(4)), "none"},
    };
    // The row index in the message is needed because many rows expect the same text; "none" alone
    // occurs several times.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].text, rows[i].expected) << "row " << i;
}

// The same manager sends before and after a monitor exists. The first three events carry 0, since
// nothing reports a connection, and the fourth carries 1, so the state is looked up at each
// sending and not remembered from the manager's creation.
TEST_F(MetricsTest, AdEventsCarryTheirTextsAndTheConnection) {
    auto& metrics = w.Add<MyMetricsManager>("MyMetricsManager");
    metrics.SendAdAvailableEvent(CustomAdType::REWARDED, CustomAdPlacement::GET_X2_COINS,
                                 ResultType::NOTAVAILABLE);
    metrics.SendVideoAdsStartedEvent(CustomAdType::INTERSTITIAL, CustomAdPlacement::DEATH,
                                     ResultType::STARTED);
    // A placement without a text does not suppress the event; it goes out with "none".
    metrics.SendVideoAdWatchedEvent(CustomAdType::BANNER, static_cast<CustomAdPlacement>(42),
                                    ResultType::CANCELED);

    server.SetRoute("/ok", 200, "up");
    // The probe path must be set before the step in which the new monitor makes its instant check.
    Probe("/ok");
    w.Add<InternetConnetction>("InternetConnetction");
    w.Step();
    // A fatal check, because the final 1 in the list below would mean nothing without a
    // connection.
    ASSERT_TRUE(InternetConnetction::Instance()->IsHasConnection());
    metrics.SendAdAvailableEvent(CustomAdType::REWARDED, CustomAdPlacement::GET_STORE_ITEM,
                                 ResultType::SUCCESS);

    EXPECT_EQ(
        w.MetricsEvents(),
        (std::vector<json>{AdEvent("video_ads_available", "rewarded", "coins", "not_available", 0),
                           AdEvent("video_ads_started", "interstitial", "death", "started", 0),
                           AdEvent("video_ads_watch", "banner", "none", "canceled", 0),
                           AdEvent("video_ads_available", "rewarded", "get_store_item", "success", 1)}));
    // The log uses the enumerator names, not the event texts, so it says NOTAVAILABLE where the
    // metrics say "not_available".
    EXPECT_EQ(log.Count("CustomType: REWARDED resultType: NOTAVAILABLE"), 1);
    EXPECT_EQ(log.Count("CustomType: REWARDED resultType: SUCCESS"), 1);
    // Four sends and four recorded calls: a flush would have added a fifth entry, which
    // MetricsEvents() need not show.
    EXPECT_EQ(w.Metrics().Calls().size(), 4u) << "advert events are not flushed";
}

// A flush sends out what is already queued, so it has to follow its event. The three events must
// therefore leave six entries, alternating between event and flush; one shared flush at the end
// would fail the comparison.
TEST_F(MetricsTest, LevelEventsAreFlushedRightAfterSending) {
    auto& metrics = w.Add<MyMetricsManager>("MyMetricsManager");
    metrics.SendLevelStartedEvent(12);
    // The result becomes lower-case text, while level, time and progress stay numbers. The two
    // finish events differ in each argument, so swapped or stale parameters would show.
    metrics.SendLevelFinishedEvent(12, LevelResult::LOSE, 37, "default", "katana", "blue", 40);
    metrics.SendLevelFinishedEvent(13, LevelResult::WIN, 20, "ninja", "sai", "red", 100);

    // The recorded form of a flush carries neither a name nor parameters, which tells it apart
    // from an event.
    const json flush = {{"kind", "metrics"}, {"flush", true}};
    EXPECT_EQ(w.Metrics().Calls(),
              (std::vector<json>{{{"kind", "metrics"}, {"name", "level_start"}, {"params", {{"level", 12}}}},
                                 flush,
                                 {{"kind", "metrics"},
                                  {"name", "level_finish"},
                                  {"params",
                                   {{"level", 12},
                                    {"result", "lose"},
                                    {"time", 37},
                                    {"skin_name", "default"},
                                    {"sword_name", "katana"},
                                    {"tail_color", "blue"},
                                    {"progress", 40}}}},
                                 flush,
                                 {{"kind", "metrics"},
                                  {"name", "level_finish"},
                                  {"params",
                                   {{"level", 13},
                                    {"result", "win"},
                                    {"time", 20},
                                    {"skin_name", "ninja"},
                                    {"sword_name", "sai"},
                                    {"tail_color", "red"},
                                    {"progress", 100}}}},
                                 flush}));
}

// The outbox line is what leaves the game: its parameters must come in the event's own order,
// not sorted by key.
TEST_F(ServicesTest, TheOutboxLineKeepsTheParametersInTheirOrder) {
    // The other services stay recording ones; only the metrics are replaced. This has to happen
    // before the move into the world below, after which `sdks` must not be used again.
    engine::sdk::Sdks sdks = engine::sdk::MakeRecordingSdks();
    sdks.metrics = std::make_unique<engine::sdk::DesktopMetrics>(dir.Path() / "outbox");
    // The world is built here because its services differ from the fixture's usual set; the
    // fixture contributes just the temporary directory.
    ServicesWorld w(dir.Path(), std::move(sdks));
    auto& metrics = w.Add<MyMetricsManager>("MyMetricsManager");
    metrics.SendLevelFinishedEvent(12, LevelResult::LOSE, 37, "default", "katana", "blue", 40);

    // The file is read while the world is still alive, so the line must already be on disk by then
    // and may not wait for shutdown.
    std::ifstream outbox(dir.Path() / "outbox" / "metrics.jsonl");
    std::string line;
    // Fails at once if the file is missing or empty. The line end is dropped by getline, so the
    // expected text has none.
    ASSERT_TRUE(std::getline(outbox, line));
    // A text comparison, since comparing parsed values need not reveal a changed key order. The
    // two raw literals are adjacent and form one string, with the join right after the comma
    // behind "time":37.
    EXPECT_EQ(line,
              R"({"kind":"metrics","name":"level_finish","params":{"level":12,"result":"lose","time":37,)"
              R"("skin_name":"default","sword_name":"katana","tail_color":"blue","progress":40}})");
}

// The expected list has exactly one entry, so an added flush would fail the test. The unlock type
// must arrive as its event text, here "player_ads".
TEST_F(MetricsTest, SkinUnlockEventIsSentWithoutFlush) {
    auto& metrics = w.Add<MyMetricsManager>("MyMetricsManager");
    metrics.SendSkinUnlockedEvent("ninja", SkinUnlockType::PLAYER_CHOISE_REWARDEDAD_CURRENCY);
    EXPECT_EQ(w.Metrics().Calls(),
              (std::vector<json>{{{"kind", "metrics"},
                                  {"name", "skin_unlock"},
                                  {"params", {{"skin_name", "ninja"}, {"unlock_type", "player_ads"}}}}}));
}

// The copy is destroyed as soon as its component is added, without a step. The first manager stays
// the instance and lives in the kept scene.
TEST_F(MetricsTest, SecondManagerDestroysItself) {
    auto& first = w.Add<MyMetricsManager>("MyMetricsManager");
    auto& second = w.world.CreateObject("MyMetricsManager (copy)");
    second.AddComponent<MyMetricsManager>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(MyMetricsManager::Instance(), &first);
    EXPECT_EQ(first.object().Scene(), engine::kKeptScene);
}

}  // namespace
}  // namespace Game::test

/*
 * Runs the settings component in a test world where the analytics double supplies a scripted
 * remote configuration and the internet monitor stays offline. Texts from that configuration go
 * through an update into the preferences, and the properties read them back from there, so most
 * tests check both ends. Updates run only while the world steps, which is why a configuration is
 * set first and stepped afterwards. The number of updates is read from the log and from the ready
 * event.
 */
#include "services/my_remote_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "services/internet_connetction.h"
#include "tests/services/services_test_support.h"

namespace Game::test {
namespace {

// Logged once per update, so counting this text tells how many updates ran, including those that
// changed no value.
constexpr const char* kUpdateLine = "Velkaro: remote config update";

// Remote settings beside an offline internet monitor, as in the start-up scene.
class RemoteSettingsTest : public ServicesWorldTest {
protected:
    // The counter is subscribed after the component is added but before any step, so it also
    // catches the update made at start.
    MyRemoteSettings& Create() {
        w.Add<InternetConnetction>("InternetConnetction");
        auto& settings = w.Add<MyRemoteSettings>("MyRemoteSettings");
        settings.OnBecameReady.SubscribeKey(this, [this] { ++readyEvents; });
        return settings;
    }

    // Counts every raise of the event, not just the first: the component raises it again on later
    // updates.
    int readyEvents = 0;
};

TEST_F(RemoteSettingsTest, FreshInstallOfflineBecomesReadyAtTheMonitorsFirstReport) {
    auto& settings = Create();
    EXPECT_FALSE(settings.IsReady());
    w.Step();

    EXPECT_TRUE(settings.IsReady());
    EXPECT_EQ(readyEvents, 1);
    // With no remote configuration set, the monitor's report is the only cause of an update here.
    EXPECT_EQ(log.Count(kUpdateLine), 1);
    EXPECT_EQ(settings.InterstitialIntervalTime(), 60);
    EXPECT_EQ(settings.ShowInterstitital(), 1);
    EXPECT_TRUE(settings.ShowBanner());
    // The fallback of -1 is no valid setting, so a key that was never written cannot pass for a
    // stored default.
    EXPECT_EQ(w.prefs.GetFloat("interstitialtime", -1), 60);
    EXPECT_EQ(w.prefs.GetInt("showInterstitial", -1), 1);
    EXPECT_EQ(w.prefs.GetInt("showbanner", -1), 1);
}

// No step is taken, so no update has run and whatever is in the store was put there by the
// property calls themselves.
TEST_F(RemoteSettingsTest, PropertiesReadAndWriteTheStore) {
    auto& settings = Create();
    EXPECT_TRUE(settings.ShowBanner());
    EXPECT_FALSE(w.prefs.HasKey("showbanner")) << "the banner default is not written on reading";
    EXPECT_EQ(settings.InterstitialIntervalTime(), 60);
    EXPECT_TRUE(w.prefs.HasKey("interstitialtime")) << "the interval default is written on the first read";
    EXPECT_EQ(settings.ShowInterstitital(), 1);
    EXPECT_TRUE(w.prefs.HasKey("showInterstitial"));

    settings.SetInterstitialIntervalTime(33.5f);
    settings.SetShowInterstitital(0);
    settings.SetShowBanner(false);
    EXPECT_EQ(w.prefs.GetFloat("interstitialtime"), 33.5f);
    EXPECT_EQ(w.prefs.GetInt("showInterstitial", -1), 0);
    EXPECT_EQ(w.prefs.GetInt("showbanner", -1), 0);
    EXPECT_FALSE(settings.ShowBanner());

    w.prefs.SetInt("showbanner", 2);
    EXPECT_FALSE(settings.ShowBanner()) << "only a stored 1 means a banner";
}

// One remote configuration and what must be stored after it. The warnings are those of a single
// update; the test multiplies them by the number of updates.
struct RemoteCase {
    std::map<std::string, std::string> remote;
    float interval;
    bool banner;
    int interstitial;
    int warnings;
};

class RemoteValuesTest : public RemoteSettingsTest, public testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteValuesTest, RemoteTextsBecomeTheStoredSettings) {
    const RemoteCase& c = GetParam();
    // Values stored by an earlier run, distinct from the defaults.
    w.prefs.SetFloat("interstitialtime", 75);
    w.prefs.SetInt("showInterstitial", 0);
    w.prefs.SetInt("showbanner", 0);
    // Set before the component exists, so the configuration is already there for the update at
    // start.
    w.Analytics().SetRemoteConfig(c.remote);
    auto& settings = Create();
    w.Step(2);

    EXPECT_TRUE(settings.IsReady());
    EXPECT_EQ(w.prefs.GetFloat("interstitialtime", -1), c.interval);
    EXPECT_EQ(w.prefs.GetInt("showbanner", -1), c.banner ? 1 : 0);
    EXPECT_EQ(w.prefs.GetInt("showInterstitial", -1), c.interstitial);
    EXPECT_EQ(settings.InterstitialIntervalTime(), c.interval);
    EXPECT_EQ(settings.ShowBanner(), c.banner);
    EXPECT_EQ(settings.ShowInterstitital(), c.interstitial);
    // Three updates: at start (configuration ready), the monitor's report and the SDK's event.
    EXPECT_EQ(log.Count(kUpdateLine), 3);
    // Each update reads the texts afresh and warns again: a row with 2 warnings must log 6.
    // Equality also rules out warnings from anywhere else.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 3 * c.warnings);
}

// The earlier run left 75, 0 and 0, so an interval of 75 means the text was rejected or absent,
// while a banner that is on must come from the update. Blanks around a number and a leading plus
// are accepted. A banner text of "2" reads as a number other than 1 and turns it off, but "0.0" is
// no whole number and leaves it on. Three unreadable texts give only two warnings.
INSTANTIATE_TEST_SUITE_P(
    Texts, RemoteValuesTest,
    testing::Values(
        RemoteCase{{{"inter_time", "90"}, {"showbanner", "0"}, {"showInter", "0"}}, 90, false, 0, 0},
        RemoteCase{{{"inter_time", "30"}, {"showbanner", "2"}, {"showInter", "1"}}, 30, false, 1, 0},
        RemoteCase{{{"inter_time", " 45.5 "}, {"showbanner", "1"}, {"showInter", "+1"}}, 45.5f, true, 1, 0},
        // Absent values keep the stored interval and switch; an absent banner setting means a banner.
        RemoteCase{{}, 75, true, 0, 0},
        RemoteCase{{{"inter_time", ""}, {"showbanner", ""}, {"showInter", ""}}, 75, true, 0, 0},
        // Unreadable values: the banner is on, the other two keep their stored values.
        RemoteCase{{{"inter_time", "soon"}, {"showbanner", "word"}, {"showInter", "yes"}}, 75, true, 0, 2},
        RemoteCase{{{"inter_time", "inf"}, {"showbanner", "0.0"}, {"showInter", "1.5"}}, 75, true, 0, 2},
        // Numbers out of the stored interval's range keep the stored one, as a stored value
        // out of range would be repaired.
        RemoteCase{{{"inter_time", "-5"}}, 75, true, 0, 1},
        RemoteCase{{{"inter_time", "-1e30"}}, 75, true, 0, 1},
        RemoteCase{{{"inter_time", "3.4e38"}}, 75, true, 0, 1}));

// The first configuration brings three updates and the emptied one a fourth, hence four ready
// events. The interval stays 90 because the update leaves the stored value alone.
TEST_F(RemoteSettingsTest, UpdateWithoutValuesKeepsIntervalAndSwitchButTurnsTheBannerOn) {
    w.Analytics().SetRemoteConfig({{"inter_time", "90"}, {"showbanner", "0"}, {"showInter", "0"}});
    auto& settings = Create();
    w.Step(2);
    ASSERT_FALSE(settings.ShowBanner());

    w.Analytics().SetRemoteConfig({});
    w.Step();
    EXPECT_EQ(settings.InterstitialIntervalTime(), 90);
    EXPECT_EQ(settings.ShowInterstitital(), 0);
    EXPECT_TRUE(settings.ShowBanner());
    EXPECT_EQ(readyEvents, 4);
}

TEST_F(RemoteSettingsTest, StoredSettingsHoldInTheNextRunOffline) {
    {
        // The inner scope ends this world before the next one opens the same directory, so the
        // values can pass only through what was saved there.
        ServicesWorld run(dir.Path());
        run.Analytics().SetRemoteConfig({{"inter_time", "90"}, {"showbanner", "0"}, {"showInter", "0"}});
        run.Add<InternetConnetction>("InternetConnetction");
        run.Add<MyRemoteSettings>("MyRemoteSettings");
        run.Step(2);
    }
    ServicesWorld next(dir.Path());
    next.Add<InternetConnetction>("InternetConnetction");
    auto& settings = next.Add<MyRemoteSettings>("MyRemoteSettings");
    next.Step();
    ASSERT_TRUE(settings.IsReady());
    EXPECT_EQ(settings.InterstitialIntervalTime(), 90);
    EXPECT_EQ(settings.ShowInterstitital(), 0);
    // The earlier run stored 0, yet the update without a remote banner text overwrites it with 1.
    EXPECT_TRUE(settings.ShowBanner()) << "no remote banner setting in this run";
}

// The copy goes during AddComponent, before any step. The single update logged afterwards shows
// that it left no subscription behind.
TEST_F(RemoteSettingsTest, SecondComponentDestroysItselfAndDoesNotRefresh) {
    auto& first = Create();
    auto& copy = w.world.CreateObject("MyRemoteSettings (copy)");
    copy.AddComponent<MyRemoteSettings>();
    EXPECT_TRUE(copy.IsDestroyed());
    EXPECT_EQ(MyRemoteSettings::Instance(), &first);
    EXPECT_EQ(first.object().Scene(), engine::kKeptScene);

    w.Step();
    EXPECT_EQ(log.Count(kUpdateLine), 1);
}

// The change to 90 arrives while the component is disabled and is not made up for on enabling. The
// change to 80 then adds exactly one update, from 1 to 2; a doubled subscription would give 3.
TEST_F(RemoteSettingsTest, DisabledComponentSkipsUpdatesAndReEnablingSubscribesOnce) {
    auto& settings = Create();
    w.Step();
    settings.SetEnabled(false);
    w.Analytics().SetRemoteConfig({{"inter_time", "90"}});
    w.Step();
    EXPECT_EQ(log.Count(kUpdateLine), 1);

    settings.SetEnabled(true);
    w.Analytics().SetRemoteConfig({{"inter_time", "80"}});
    w.Step();
    EXPECT_EQ(log.Count(kUpdateLine), 2);
    EXPECT_EQ(settings.InterstitialIntervalTime(), 80);
}

// Levels are passed counted from zero and sent as text counted from one, so 11 becomes "12". A
// score left out is sent as null, not as 0.
TEST_F(RemoteSettingsTest, ProgressionEventsAreNamedByTheOneBasedLevel) {
    SendProgressionEvent(engine::sdk::Progression::Start, 0);
    SendProgressionEvent(engine::sdk::Progression::Complete, 2, 30);
    SendProgressionEvent(engine::sdk::Progression::Fail, 11);
    EXPECT_EQ(w.Analytics().Calls(),
              (std::vector<json>{
                  {{"kind", "analytics"}, {"status", "Start"}, {"name", "1"}, {"score", nullptr}},
                  {{"kind", "analytics"}, {"status", "Complete"}, {"name", "3"}, {"score", 30}},
                  {{"kind", "analytics"}, {"status", "Fail"}, {"name", "12"}, {"score", nullptr}},
              }));
}

}  // namespace
}  // namespace Game::test

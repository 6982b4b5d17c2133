/*
 * Checks the connection monitor against a loopback server that answers with chosen statuses, drops
 * the connection or hangs. Probe() selects the path the monitor asks for and may be called again
 * in mid-run to make the network appear to fail or return. A plain step triggers the instant
 * check, and StepWithNetwork(seconds) then lets the periodic checks proceed. The tests follow two
 * results: the current connection flag and the number of reports, which rises at the instant check
 * and afterwards only when the flag changes.
 */
#include "services/internet_connetction.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/services/services_test_support.h"

namespace Game::test {
namespace {

// A monitor whose reports are counted; the probe points at a loopback server.
class InternetMonitorTest : public OnlineServicesTest {
protected:
    InternetMonitorTest() {
        server.SetRoute("/ok", 200, "<html>up</html>");
        server.SetRoute("/down", 500, "down");
    }

    // Creates the monitor; its instant check and first periodic check start with the next frame.
    InternetConnetction& StartMonitor() {
        // Subscribing before the step makes the instant check's report count, so `reports` is
        // already 1 when this returns and a later change brings it to 2.
        auto& monitor = w.Add<InternetConnetction>("InternetConnetction");
        monitor.OnChangeInternetAvailability.SubscribeKey(this, [this] { ++reports; });
        w.Step();
        return monitor;
    }

    int reports = 0;
};

struct ProbeCase {
    const char* path;
    bool connected;
};

class InstantProbeTest : public InternetMonitorTest, public testing::WithParamInterface<ProbeCase> {};

// The instant check is called directly and no frame is stepped, so the single report can only come
// from that call.
TEST_P(InstantProbeTest, OnlyStatus200To298CountsAsConnected) {
    server.SetRoute("/200", 200, "page");
    server.SetRoute("/298", 298, "page");
    server.SetRoute("/299", 299, "page");
    server.SetRoute("/empty", 200, "");
    Probe(GetParam().path);
    auto& monitor = w.Add<InternetConnetction>("InternetConnetction");
    monitor.OnChangeInternetAvailability.SubscribeKey(this, [this] { ++reports; });

    EXPECT_EQ(monitor.CheckInternetAvailabilityInstant(), GetParam().connected);
    EXPECT_EQ(monitor.IsHasConnection(), GetParam().connected);
    EXPECT_EQ(reports, 1) << "the instant check reports whatever its answer";
}

// The limits sit at 298 and 299: the latter is refused although it is a 2xx status. An empty page
// with status 200 still counts as connected.
INSTANTIATE_TEST_SUITE_P(Statuses, InstantProbeTest,
                         testing::Values(ProbeCase{"/200", true}, ProbeCase{"/298", true},
                                         ProbeCase{"/299", false}, ProbeCase{"/down", false},
                                         ProbeCase{"/missing", false}, ProbeCase{"/close", false},
                                         ProbeCase{"/empty", true}));

// A successful answer has a fixed length of 80: "hello" is 5 characters and gets 75 zeros. An
// empty page therefore gives 80 zeros while a failure gives an empty string, and that difference
// lets an empty page pass as a connection.
TEST_F(InternetMonitorTest, HtmlIsTheFirst80CharactersPaddedWithZeros) {
    server.SetRoute("/short", 200, "hello");
    server.SetRoute("/long", 200, std::string(100, 'x'));
    server.SetRoute("/empty", 200, "");
    auto& monitor = w.Add<InternetConnetction>("InternetConnetction");

    EXPECT_EQ(monitor.GetHtmlFromUri(server.Url("/short")), "hello" + std::string(75, '\0'));
    EXPECT_EQ(monitor.GetHtmlFromUri(server.Url("/long")), std::string(80, 'x'));
    EXPECT_EQ(monitor.GetHtmlFromUri(server.Url("/empty")), std::string(80, '\0'));
    EXPECT_EQ(monitor.GetHtmlFromUri(server.Url("/down")), "");
    // A port nobody listens on covers the case where no HTTP answer exists at all, next to /down,
    // where there is one with an error status.
    const std::string deadPort =
        "http://127.0.0.1:" + std::to_string(engine::test::UnusedLoopbackPort()) + "/";
    EXPECT_EQ(monitor.GetHtmlFromUri(deadPort), "");
}

// Covers two separate barriers, the platform reporting no network and a missing probe address. The
// request count at the end stays 0 across both parts.
TEST_F(InternetMonitorTest, OfflineRunFailsEveryCheckWithoutTouchingTheNetwork) {
    Probe("/ok");
    w.sdk.SetInternetReachable(false);
    auto& monitor = StartMonitor();
    w.StepWithNetwork(3);
    EXPECT_FALSE(monitor.IsHasConnection());

    ServiceSettings::Get().probeUrl.clear();
    w.sdk.SetInternetReachable(true);
    EXPECT_FALSE(monitor.CheckInternetAvailabilityInstant());
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(InternetMonitorTest, OfflineAtStartReportsOnceUntilTheNetworkReturns) {
    Probe("/close");
    auto& monitor = StartMonitor();
    EXPECT_FALSE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 1);

    w.StepWithNetwork(5);
    EXPECT_FALSE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 1) << "no change, no report";

    // The running monitor picks up the new path at its next check, so the flag turns true and the
    // second report follows.
    Probe("/ok");
    w.StepWithNetwork(3);
    EXPECT_TRUE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 2);
}

TEST_F(InternetMonitorTest, OnlineAtStartChecksAboutOnceASecondAndReportsNothingNew) {
    Probe("/ok");
    auto& monitor = StartMonitor();
    EXPECT_TRUE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(server.RequestCount(), 1) << "the instant check";

    w.StepWithNetwork(10);
    EXPECT_TRUE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 1);
    // A check takes one second and two frames while the probe answers at once.
    EXPECT_GE(server.RequestCount(), 1 + 8);
    EXPECT_LE(server.RequestCount(), 1 + 10);
}

TEST_F(InternetMonitorTest, HangingProbeCountsAsLostAfterEightSecondsOfWaiting) {
    Probe("/ok");
    auto& monitor = StartMonitor();
    Probe("/hang");
    // The check under way may still reach /ok; the next one hangs for its eight seconds.
    w.StepWithNetwork(7.5f);
    EXPECT_TRUE(monitor.IsHasConnection()) << "a hanging probe is waited for eight seconds";
    w.StepWithNetwork(3);
    EXPECT_FALSE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 2);
}

// In slow motion the check's eight seconds are scaled ones: 80 real seconds at 0.1. The HTTP
// client's own time-out must not cut the wait short, so it has to outlast that.
TEST_F(InternetMonitorTest, InSlowMotionAHangingProbeIsWaitedForEightScaledSeconds) {
    constexpr float kSlowMotion = 0.1f;
    // 8 / 0.1 = 80 real seconds. Both client time-outs must be longer, otherwise the request would
    // fail first and the monitor would report the loss too early.
    constexpr float kCheckLimitRealSeconds = 8 / kSlowMotion;
    const engine::HttpOptions& backstop = ServiceSettings::Get().monitorTimeouts;
    EXPECT_GT(backstop.connectTimeoutSeconds, kCheckLimitRealSeconds);
    EXPECT_GT(backstop.totalTimeoutSeconds, kCheckLimitRealSeconds);

    Probe("/ok");
    auto& monitor = StartMonitor();
    w.world.time().SetTimeScale(kSlowMotion);
    Probe("/hang");
    // The check under way (up to 10 real seconds now) may still reach /ok; the next one hangs.
    w.StepWithNetwork(kCheckLimitRealSeconds - 2);
    EXPECT_TRUE(monitor.IsHasConnection());
    w.StepWithNetwork(kCheckLimitRealSeconds / 2);
    EXPECT_FALSE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 2);
}

TEST_F(InternetMonitorTest, ErrorStatusOfThePeriodicCheckCountsAsLost) {
    Probe("/ok");
    auto& monitor = StartMonitor();
    Probe("/down");
    w.StepWithNetwork(3);
    EXPECT_FALSE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 2);
}

// The waits between and during checks run on scaled time, so at scale 0 the failing probe goes
// unnoticed for ten seconds and is found only once time runs again.
TEST_F(InternetMonitorTest, MonitorStandsStillWhileTheGameIsFrozen) {
    Probe("/ok");
    auto& monitor = StartMonitor();
    Probe("/close");
    w.world.time().SetTimeScale(0);
    w.StepWithNetwork(10);
    EXPECT_TRUE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 1);

    w.world.time().SetTimeScale(1);
    w.StepWithNetwork(3);
    EXPECT_FALSE(monitor.IsHasConnection());
    EXPECT_EQ(reports, 2);
}

// The subscriber throws at the first report, at the recovery and at the loss. The instant check
// and the periodic loop each have to survive it, or the flag would stop following the probe.
TEST_F(InternetMonitorTest, SubscriberThatThrowsDoesNotStopTheMonitor) {
    Probe("/close");
    auto& monitor = w.Add<InternetConnetction>("InternetConnetction");
    monitor.OnChangeInternetAvailability.SubscribeKey(this,
                                                      [] { throw std::runtime_error("broken subscriber"); });
    w.Step();
    Probe("/ok");
    w.StepWithNetwork(3);
    EXPECT_TRUE(monitor.IsHasConnection());
    Probe("/close");
    w.StepWithNetwork(3);
    EXPECT_FALSE(monitor.IsHasConnection()) << "the periodic checks go on after a subscriber failed";
}

TEST_F(InternetMonitorTest, SecondMonitorDestroysItselfAndTheFirstKeepsRunning) {
    Probe("/ok");
    auto& first = StartMonitor();
    auto& secondObject = w.world.CreateObject("InternetConnetction (copy)");
    secondObject.AddComponent<InternetConnetction>();
    EXPECT_TRUE(secondObject.IsDestroyed());
    EXPECT_EQ(InternetConnetction::Instance(), &first);
    EXPECT_EQ(first.object().Scene(), engine::kKeptScene);

    w.StepWithNetwork(2);
    // Still the one report from the start: the copy neither raised its own through the first
    // monitor nor disturbed the flag.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(first.IsHasConnection());
}

}  // namespace
}  // namespace Game::test

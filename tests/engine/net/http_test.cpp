/*
 * Runs the blocking HttpGet and the polled HttpRequest against a server inside the test process
 * and expects both to report the same outcome. A blocking call hands back a finished result, while
 * a polled request moves on through repeated Poll calls until Done. Failures are provoked with
 * oversized bodies, dropped connections, silent servers, a closed port and a non-HTTP address.
 * Tests that measure time use bounds wide enough for a busy machine.
 */
#include "engine/net/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/engine/net/http_test_server.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Polls until done or `maxPolls` frames of 10 ms have passed.
void PollUntilDone(HttpRequest& request, int maxPolls = 500) {
    // With the default of 500 polls this gives up after about 5 s and returns silently, so callers
    // must still check Done or Failed.
    for (int i = 0; i < maxPolls && !request.Done(); ++i) {
        request.Poll();
        if (!request.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct StatusCase {
    int status;
    std::string body;
};

// gtest builds a new fixture for each parameter, so each status case gets its own server and port.
class HttpStatusTest : public testing::TestWithParam<StatusCase> {
protected:
    test::TestHttpServer server_;
};

TEST_P(HttpStatusTest, BlockingAndPolledGetsReturnStatusAndBody) {
    const StatusCase& c = GetParam();
    server_.SetRoute("/answer", c.status, c.body);

    const HttpResult blocking = HttpGet(server_.Url("/answer"));
    EXPECT_TRUE(blocking.ok) << blocking.error;
    EXPECT_EQ(blocking.status, c.status);
    EXPECT_EQ(blocking.body, c.body);
    EXPECT_EQ(blocking.error, "");

    HttpRequest polled(server_.Url("/answer"));
    PollUntilDone(polled);
    ASSERT_TRUE(polled.Done());
    // A 500 answer is not a failure here: the request failed only if no complete answer was
    // obtained, and the status is left for the caller to judge.
    EXPECT_FALSE(polled.Failed()) << polled.Error();
    EXPECT_EQ(polled.Status(), c.status);
    EXPECT_EQ(polled.Body(), c.body);
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpStatusTest,
                         testing::Values(StatusCase{200, "hello"}, StatusCase{298, "{\"a\":1}"},
                                         StatusCase{299, ""}, StatusCase{500, "server broke"}));

TEST(HttpTest, ABodyOverTheLimitFailsTheRequest) {
    test::TestHttpServer server;
    server.SetRoute("/big", 200, std::string(5000, 'x'));
    // The 5000-byte body is over this limit of 4096 and must fail both ways. The last check sets
    // the limit to exactly 5000 and gets the whole body, so the limit is inclusive.
    const HttpOptions small{.maxBodyBytes = 4096};
    EXPECT_FALSE(HttpGet(server.Url("/big"), small).ok);
    HttpRequest polled(server.Url("/big"), small);
    PollUntilDone(polled);
    EXPECT_TRUE(polled.Failed());
    EXPECT_EQ(HttpGet(server.Url("/big"), {.maxBodyBytes = 5000}).body.size(), 5000u);
}

TEST(HttpTest, ConnectionClosedWithoutAnswerFails) {
    test::TestHttpServer server;

    const HttpResult blocking = HttpGet(server.Url("/close"));
    EXPECT_FALSE(blocking.ok);
    // Status stays 0 because the connection closed before any status line arrived.
    EXPECT_EQ(blocking.status, 0);
    EXPECT_NE(blocking.error, "");

    HttpRequest polled(server.Url("/close"));
    PollUntilDone(polled);
    EXPECT_TRUE(polled.Failed());
    EXPECT_EQ(polled.Status(), 0);
    EXPECT_NE(polled.Error(), "");
}

TEST(HttpTest, NobodyListeningFailsWithinConnectTimeout) {
    const std::string url = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/";
    const auto start = Clock::now();
    const HttpResult result = HttpGet(url, {.connectTimeoutSeconds = 1, .totalTimeoutSeconds = 2});
    // The bound lies between the 1 s connect limit and the 2 s total limit, so waiting for the
    // total limit would fail the test.
    EXPECT_LT(SecondsSince(start), 1.5);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error, "");
}

TEST(HttpTest, BlockingGetGivesUpAfterTotalTimeout) {
    test::TestHttpServer server;
    const auto start = Clock::now();
    const HttpResult result =
        HttpGet(server.Url("/hang"), {.connectTimeoutSeconds = 1, .totalTimeoutSeconds = 0.3f});
    const double elapsed = SecondsSince(start);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error, "");
    // The lower bound shows that the call really waited for its 0.3 s limit instead of failing at
    // once, with a little slack for timer precision.
    EXPECT_GE(elapsed, 0.25);
    EXPECT_LT(elapsed, 2.0);
}

TEST(HttpTest, PolledRequestToHangingServerNeverBlocksAndCancels) {
    test::TestHttpServer server;
    HttpRequest request(server.Url("/hang"), {.connectTimeoutSeconds = 3, .totalTimeoutSeconds = 30});

    const auto start = Clock::now();
    double slowestPoll = 0;
    while (SecondsSince(start) < 1.0) {
        const auto before = Clock::now();
        request.Poll();
        slowestPoll = std::max(slowestPoll, SecondsSince(before));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(request.Done());
    EXPECT_LT(slowestPoll, 0.05);
    // Proves that polling alone got the request sent and read by the server, so the quick polls
    // above were not idle ones.
    EXPECT_EQ(server.RequestCount(), 1);

    request.Cancel();
    EXPECT_TRUE(request.Done());
    EXPECT_TRUE(request.Failed());
    EXPECT_EQ(request.Error(), "cancelled");
    // Polling after a cancel must neither revive the request nor replace its error.
    request.Poll();
    EXPECT_EQ(request.Error(), "cancelled");
}

TEST(HttpTest, OnlyHttpAddressesAreFetched) {
    HttpRequest request("file:///etc/hostname");
    PollUntilDone(request);
    EXPECT_TRUE(request.Failed());
    EXPECT_FALSE(HttpGet("file:///etc/hostname").ok);
}

}  // namespace
}  // namespace engine

// The longest frame while reachability probes hang: each frame polls the pending requests, and
// every half second the oldest are cancelled and destroyed and new ones started, as the internet
// monitor does. Two kinds of probe stay pending throughout:
//   - a loopback server that takes the connection and never answers (a black hole), and
//   - a name whose lookup takes three seconds (getaddrinfo is replaced in this program for the
//     host "slow-dns.velkaro.test"), the case where curl's clean-up would join its resolver.
// The counter longest_frame_ms is the figure to watch: it must stay under 1 ms.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <thread>

#include "engine/net/http.h"

namespace {

constexpr const char* kSlowHost = "slow-dns.velkaro.test";
constexpr auto kSlowLookup = std::chrono::seconds(3);

// A loopback port whose listener completes connections in the kernel and never reads or answers.
class BlackHole {
public:
    BlackHole() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 1024);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~BlackHole() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

// Stands in for the C library's name lookup in this program (curl's resolver thread calls it):
// the slow host answers after kSlowLookup, every other name goes to the real lookup.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto real = reinterpret_cast<Lookup>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node != nullptr && std::strcmp(node, kSlowHost) == 0) {
        std::this_thread::sleep_for(kSlowLookup);
        return EAI_AGAIN;
    }
    return real(node, service, hints, result);
}

namespace {

void BM_FrameWithHangingProbes(benchmark::State& state) {
    const BlackHole blackHole;
    const std::string addresses[] = {blackHole.Url(), std::string("http://") + kSlowHost + "/"};
    const engine::HttpOptions options{.connectTimeoutSeconds = 8, .totalTimeoutSeconds = 8};
    std::deque<engine::HttpRequest> pending;
    constexpr int kFramesPerProbe = 30;
    constexpr size_t kProbesKept = 8;

    // curl is set up once per process, in play by the blocking check at start; not in a frame.
    engine::HttpRequest(addresses[0], options).Poll();

    double longest = 0;
    long frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (frame++ % kFramesPerProbe == 0) {
            while (pending.size() >= kProbesKept) {
                pending.front().Cancel();
                pending.pop_front();  // destroying a cancelled request must not wait either
            }
            for (const std::string& address : addresses) pending.emplace_back(address, options);
        }
        for (engine::HttpRequest& request : pending) request.Poll();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, took.count());
        // The rest of a 60 Hz frame, so the probes hang in real time as they would in play.
        std::this_thread::sleep_for(std::chrono::milliseconds(16) - took);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["pending"] = static_cast<double>(pending.size());
}
// Ten seconds of frames: several slow lookups are cancelled while still waiting.
BENCHMARK(BM_FrameWithHangingProbes)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

// Remote configuration read from a file (an answer over HTTP goes through the same parser):
// loading never crashes, and every value is then readable as text.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/log/log.h"
#include "engine/sdk/analytics.h"

namespace {

const std::string& ConfigFile() {
    // In memory when the system has a RAM folder: the file is rewritten for every input.
    static const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    static const std::string path =
        folder + "/velkaro-fuzz-remote-config-" + std::to_string(::getpid()) + ".json";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* file = std::fopen(ConfigFile().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    engine::sdk::DesktopAnalytics analytics({.remoteConfig = ConfigFile()});
    analytics.Initialize();
    analytics.Update(0.016f);
    for (const char* key : {"inter_time", "showbanner", "showInter"}) (void)analytics.GetRemoteValue(key);
    return 0;
}

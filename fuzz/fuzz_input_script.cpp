// A pointer script given with --input: parsing never crashes, and every event it accepts has a
// finite, non-decreasing time and a finite position.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::InputScript script;
    std::string error;
    if (!engine::ParseInputScript(text, script, error)) return 0;
    double previous = 0;
    for (const engine::ScriptEvent& event : script.events) {
        if (!std::isfinite(event.time) || event.time < previous) std::abort();
        if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) std::abort();
        previous = event.time;
    }
    return 0;
}

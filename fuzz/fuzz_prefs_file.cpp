// The preference file as found on disk: decoding never crashes, and whatever decodes encodes
// back to a file that decodes to the same values.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/prefs/prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::PrefsDecodeResult decoded = engine::DecodePrefsFile(text);
    if (!decoded.values) return 0;
    const engine::PrefsDecodeResult again = engine::DecodePrefsFile(engine::EncodePrefsFile(*decoded.values));
    // NaN floats compare unequal to themselves, so the round trip is checked on the text.
    if (!again.values || engine::EncodePrefsFile(*again.values) != engine::EncodePrefsFile(*decoded.values)) {
        std::abort();
    }
    return 0;
}

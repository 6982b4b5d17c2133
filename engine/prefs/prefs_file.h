#pragma once
// The on-disk form of the preference store: one readable JSON document.
//
//   {
//     "checksum": "crc32:1c291ca3",
//     "values": {
//       "coins": {"int": 1200},
//       "name": {"string": "Kai"},
//       "volume": {"float": "0.8"}
//     },
//     "version": 1
//   }
//
// Each value is tagged with its type so ints, floats and strings come back as they went in.
// Floats are written as the shortest decimal text that reads back to the same 32-bit float
// ("inf", "-inf", "nan" included), so they round-trip exactly; a NaN keeps its sign but not its
// payload bits. The checksum is the CRC-32 of the "values" object in canonical form (compact,
// keys sorted), so re-indenting the file by hand keeps it valid while any change of content is
// detected.
//
// A number that does not fit its tag ({"int": 3000000000}, {"int": 1e300}, {"float": "1e300"})
// is read back as a string holding its text: a value of the wrong type, which its reader sees as
// missing and the start-up checks repair, while the rest of the file loads.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefValue = std::variant<std::int32_t, float, std::string>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

/// CRC-32 (the common IEEE 802.3 polynomial, reflected, as in zip and PNG) of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

/// Whether `text` can be stored as a key or string value (it must be valid UTF-8).
bool IsStorablePrefText(std::string_view text);

/// Shortest decimal text that reads back as exactly `value` ("inf", "-inf", "nan", "-nan" too).
std::string FloatToExactText(float value);

/// The file text for `values`. Every key and string must pass IsStorablePrefText.
std::string EncodePrefsFile(const PrefValues& values);

struct PrefsDecodeResult {
    /// The stored values; empty when the text is damaged.
    std::optional<PrefValues> values;
    /// Why the text was refused (not JSON, wrong shape, checksum mismatch); empty on success.
    std::string error;
};

/// Reads file text written by EncodePrefsFile, refusing anything damaged or malformed.
PrefsDecodeResult DecodePrefsFile(std::string_view text);

}  // namespace engine

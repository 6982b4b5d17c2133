/*
 * Turns a map of preference values into checksummed JSON text and back. Encoding wraps each value
 * in a type tag, then stores a hash of the tagged object beside it. Decoding checks the outer
 * shape, version, checksum and single values in that order and stops with a message at the first
 * failure. Both directions hash through the same helper, so a change to how it dumps or formats
 * makes files already written fail the checksum test.
 */
#include "engine/prefs/prefs_file.h"

#include <fmt/format.h>

#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/number_text.h"
#include "engine/io/outside_json.h"

namespace engine {
namespace {

// Compared for equality on reading, so raising it refuses older files unless DecodePrefsFile
// learns to accept them.
constexpr int kFormatVersion = 1;
constexpr std::string_view kChecksumPrefix = "crc32:";

using Json = nlohmann::json;

// Entry i is the CRC of the single byte i, worked out bit by bit. For i = 128, seven plain shifts
// leave 1, and the eighth step yields 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// The decoder compares this as whole text, so upper-case digits or dropped leading zeros in a file
// count as a mismatch.
std::string ChecksumText(const Json& values) {
    return fmt::format("{}{:08x}", kChecksumPrefix, Crc32(values.dump()));
}

Json EncodeValue(const PrefValue& value) {
    struct Visitor {
        Json operator()(std::int32_t v) const { return {{"int", v}}; }
        // Text rather than a JSON number, because JSON has no infinity or NaN and the library
        // would dump them as null.
        Json operator()(float v) const { return {{"float", FloatToExactText(v)}}; }
        Json operator()(const std::string& v) const { return {{"string", v}}; }
    };
    return std::visit(Visitor{}, value);
}

// Returns the value, or sets `error` naming what is wrong with it.
std::optional<PrefValue> DecodeValue(const Json& tagged, std::string& error) {
    // The size test also guarantees that begin() below points at a member.
    if (!tagged.is_object() || tagged.size() != 1) {
        error = "a value is not an object with one type tag";
        return std::nullopt;
    }
    const auto only = tagged.begin();
    const std::string& type = only.key();
    const Json& value = only.value();
    // Fractions are let in too, so that 2.5 reaches the text fallback instead of failing the file.
    // 3000000000 exceeds 2147483647 and comes back as the string "3000000000".
    if (type == "int" && value.is_number()) {
        constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
        // Non-negative numbers parse as unsigned; read them as such so huge ones cannot wrap.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                              : value.is_number_integer() && value.get<std::int64_t>() >= kMin &&
                                    value.get<std::int64_t>() <= kMax;
        if (fits) return static_cast<std::int32_t>(value.get<std::int64_t>());
        // Out of the 32-bit range, or a fraction: kept as its text, a value of the wrong type,
        // so the value checks of the game repair this key alone instead of the file being lost.
        return value.dump();
    }
    if (type == "float" && value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Float has to be tried first: the double parse below only tells a number beyond the float
        // range from text that is no number.
        if (const std::optional<float> parsed = ParseReal<float>(text)) return parsed;
        // A number beyond the float range (1e300) is kept as its text, like an int out of range.
        if (ParseReal<double>(text)) return text;
        error = fmt::format("float text \"{}\" is not a number", text);
        return std::nullopt;
    }
    if (type == "string" && value.is_string()) return value.get<std::string>();
    // Reached by {"int": "5"} as well as by an unknown tag. Unlike a number out of range, this
    // makes DecodePrefsFile refuse the whole file.
    error = fmt::format("a value tagged \"{}\" has the wrong type or an unknown tag", type);
    return std::nullopt;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    static constexpr auto kTable = MakeCrcTable();
    // Starting from all ones makes leading zero bytes change the result. Empty input gives 0, as
    // the final inversion undoes the start value.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) crc = kTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// EncodePrefsFile does not catch the exception that is caught here, so callers must ask before
// storing a key or string.
bool IsStorablePrefText(std::string_view text) {
    try {
        // The encoder refuses invalid UTF-8 the same way, so this is exactly its rule.
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

std::string FloatToExactText(float value) {
    return ShortestText(value);
}

std::string EncodePrefsFile(const PrefValues& values) {
    // An explicit object, because a default Json is null and an empty map would then be written as
    // "values" the decoder refuses.
    Json encoded = Json::object();
    for (const auto& [key, value] : values) encoded[key] = EncodeValue(value);
    const Json file = {{"version", kFormatVersion}, {"values", encoded}, {"checksum", ChecksumText(encoded)}};
    return file.dump(2) + "\n";
}

PrefsDecodeResult DecodePrefsFile(std::string_view text) {
    PrefsDecodeResult result;
    try {
        OutsideJson parsed = ParseOutsideJson(text);
        if (!parsed.value) {
            result.error = parsed.error;
            return result;
        }
        // This reference and the iterators found below point into `parsed`, which must stay
        // unchanged until decoding ends.
        const Json& file = *parsed.value;
        if (!file.is_object()) {
            result.error = "wrong shape: the top level is not an object";
            return result;
        }
        const auto version = file.find("version");
        if (version == file.end() || *version != kFormatVersion) {
            result.error = fmt::format("wrong shape: \"version\" is not {}", kFormatVersion);
            return result;
        }
        const auto values = file.find("values");
        const auto checksum = file.find("checksum");
        if (values == file.end() || !values->is_object() || checksum == file.end() ||
            !checksum->is_string()) {
            result.error = "wrong shape: \"values\" object or \"checksum\" string missing";
            return result;
        }
        const std::string expected = ChecksumText(*values);
        if (*checksum != expected) {
            result.error = fmt::format("checksum mismatch (file says {}, contents give {})",
                                       checksum->get<std::string>(), expected);
            return result;
        }
        // Filled locally and moved into the result last, so a bad value or an exception midway
        // leaves `values` empty rather than half loaded.
        PrefValues decoded;
        for (const auto& [key, tagged] : values->items()) {
            std::string why;
            auto value = DecodeValue(tagged, why);
            if (!value) {
                result.error = fmt::format("wrong shape at key \"{}\": {}", key, why);
                return result;
            }
            decoded.emplace(key, std::move(*value));
        }
        result.values = std::move(decoded);
    } catch (const Json::exception& e) {
        result.error = fmt::format("unreadable ({})", e.what());
    }
    return result;
}

}  // namespace engine

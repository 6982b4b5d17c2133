#pragma once
// Parsing JSON that comes from outside the program with bounds on its size and nesting.
//
// nlohmann's serializer, comparison and copy recurse once per level of nesting, so a document
// of 100,000 nested arrays parses but then overflows the stack wherever it is dumped or
// compared. Every document read from outside goes through ParseOutsideJson, which refuses
// nesting deeper than `maxDepth`, more than `maxKeys` object members and text longer than
// `maxBytes`, all found by one pass over the text before any tree exists. Numbers too large for
// a double (1e400) are refused as well.
//
// Time is linear in the text: the bounds come from that pass, not from the library's parser
// callback, whose bookkeeping rescans an object's members as each one ends (quadratic in the
// number of members: a large object of empty objects would take seconds).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct OutsideJsonLimits {
    /// Containers (objects and arrays) that may enclose each other; the game's own files need
    /// fewer than 20.
    int maxDepth = 64;
    /// Length of the text in bytes.
    std::size_t maxBytes = 32u << 20;
    /// Object members in the whole document (each "key": value counts once). The size bound
    /// already limits them; a kind of document that is known to be small sets a tighter bound.
    std::size_t maxKeys = 10'000'000;
};

struct OutsideJson {
    /// The document; empty when refused.
    std::optional<nlohmann::json> value;
    /// Why it was refused ("not valid JSON (...)", "nested deeper than 64 levels", "more than
    /// 10000 keys", ...); empty
    /// on success.
    std::string error;
};

/// Parses `text` as one JSON document within `limits`. Never throws.
OutsideJson ParseOutsideJson(std::string_view text, const OutsideJsonLimits& limits = {});

}  // namespace engine

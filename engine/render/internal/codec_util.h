#pragma once
// Shared checks of the render module's JSON field codecs.

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/assets/fields.h"

namespace engine::render_detail {

/// False with `error` naming the first key of object `j` that is not in `known`: assets are
/// strict, so a misspelt key is reported instead of silently keeping a default.
inline bool OnlyKnownKeys(const Json& j, std::initializer_list<std::string_view> known, std::string& error) {
    for (const auto& [key, value] : j.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace engine::render_detail

#include "engine/io/outside_json.h"

#include <fmt/format.h>

namespace engine {
namespace {

using Json = nlohmann::json;

// The parser's messages quote the offending token, which may be as long as the document.
std::string_view Shortened(std::string_view message) {
    return message.substr(0, 200);
}

// Checks the nesting and the member count by reading the brackets and colons outside strings.
// For valid JSON these are exact; invalid text that passes is refused by the parser after.
std::string ShapeProblem(std::string_view text, const OutsideJsonLimits& limits) {
    int depth = 0;
    std::size_t keys = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limits.maxDepth)
                    return fmt::format("nested deeper than {} levels", limits.maxDepth);
                break;
            case ']':
            case '}':
                --depth;
                break;
            case ':':
                if (++keys > limits.maxKeys) return fmt::format("more than {} keys", limits.maxKeys);
                break;
            default:
                break;
        }
    }
    return {};
}

}  // namespace

OutsideJson ParseOutsideJson(std::string_view text, const OutsideJsonLimits& limits) {
    OutsideJson result;
    if (text.size() > limits.maxBytes) {
        result.error = fmt::format("{} bytes, more than the {} allowed", text.size(), limits.maxBytes);
        return result;
    }
    result.error = ShapeProblem(text, limits);
    if (!result.error.empty()) return result;
    try {
        result.value = Json::parse(text.begin(), text.end());
    } catch (const Json::out_of_range& e) {
        result.error = fmt::format("a number is out of range ({})", Shortened(e.what()));
    } catch (const Json::exception& e) {
        result.error = fmt::format("not valid JSON ({})", Shortened(e.what()));
    }
    return result;
}

}  // namespace engine

#include "engine/io/outside_json.h"

#include <fmt/format.h>

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown from the parser's callback to stop at the first container that is one too deep.
struct TooDeep {};

// The parser's messages quote the offending token, which may be as long as the document.
std::string_view Shortened(std::string_view message) {
    return message.substr(0, 200);
}

}  // namespace

OutsideJson ParseOutsideJson(std::string_view text, const OutsideJsonLimits& limits) {
    OutsideJson result;
    if (text.size() > limits.maxBytes) {
        result.error = fmt::format("{} bytes, more than the {} allowed", text.size(), limits.maxBytes);
        return result;
    }
    // The callback sees each container as it opens, with the count of containers around it.
    const auto bounded = [&limits](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= limits.maxDepth) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        result.value = Json::parse(text.begin(), text.end(), bounded);
    } catch (const TooDeep&) {
        result.error = fmt::format("nested deeper than {} levels", limits.maxDepth);
    } catch (const Json::out_of_range& e) {
        result.error = fmt::format("a number is out of range ({})", Shortened(e.what()));
    } catch (const Json::exception& e) {
        result.error = fmt::format("not valid JSON ({})", Shortened(e.what()));
    }
    return result;
}

}  // namespace engine

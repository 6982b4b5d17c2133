#include "store/stored_list.h"

#include <nlohmann/json.hpp>

#include "engine/io/outside_json.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_module.h"

namespace Game {

std::string StoredListText(const std::vector<int>& list) {
    // nlohmann's compact dump has no spaces between the elements.
    return nlohmann::json(list).dump();
}

namespace {

// The stored text as a warning quotes it: a damaged value can be megabytes long.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return std::string(text);
    return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::optional<std::vector<int>> ParseStoredList(std::string_view text, int limit, std::string& problem) {
    // The bounds of any file read from outside: a value nested 60,000 deep must not reach the
    // library's recursive copy and destruction.
    const engine::OutsideJson document = engine::ParseOutsideJson(text);
    if (!document.value || !document.value->is_array()) {
        problem = document.value ? "not a JSON array" : "not a JSON array (" + document.error + ")";
        return std::nullopt;
    }
    const nlohmann::json& parsed = *document.value;
    std::vector<int> list;
    list.reserve(parsed.size());
    for (const nlohmann::json& element : parsed) {
        if (!element.is_number_integer()) {
            // The type, not the value: an element may be a large object.
            problem = std::string("holds ") + (element.is_number() ? "a fraction" : element.type_name()) +
                      ", which is not an integer";
            return std::nullopt;
        }
        const auto value = element.get<long long>();
        if (value < 0 || value >= limit) {
            problem = "holds " + std::to_string(value) + ", outside 0.." + std::to_string(limit - 1);
            return std::nullopt;
        }
        list.push_back(static_cast<int>(value));
    }
    return list;
}

std::vector<int> LoadStoredList(std::string_view key, int limit, const std::vector<int>& fallback) {
    const engine::Prefs& prefs = engine::PrefsModule::Store();
    const std::string text = prefs.GetString(key, "");
    std::string problem;
    if (std::optional<std::vector<int>> list = ParseStoredList(text, limit, problem)) return *list;
    engine::LogWarning("The stored \"{}\" ({}) is {}; using {} instead", key,
                       text.empty() ? "not a text" : Quoted(text), problem, StoredListText(fallback));
    return fallback;
}

void SaveStoredList(std::string_view key, const std::vector<int>& list) {
    engine::Prefs& prefs = engine::PrefsModule::Store();
    prefs.SetString(key, StoredListText(list));
    prefs.Save();
}

}  // namespace Game

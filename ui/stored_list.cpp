/*
 * Turns lists of numbers into JSON text and back, checking each number on the way in, so a caller
 * gets either a complete valid list or its own fallback.
 */
#include "ui/stored_list.h"

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/prefs/prefs_module.h"

namespace Game {

std::string StoredListText(const std::vector<int>& list) {
    // nlohmann's compact dump has no spaces between the elements.
    return nlohmann::json(list).dump();
}

std::optional<std::vector<int>> ParseStoredList(std::string_view text, int limit, std::string& problem) {
    // With exceptions off, bad text comes back as a discarded value instead of throwing.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        problem = "not a JSON array";
        return std::nullopt;
    }
    std::vector<int> list;
    list.reserve(parsed.size());
    // One bad element rejects the list as a whole; order and duplicates are kept as found.
    for (const nlohmann::json& element : parsed) {
        if (!element.is_number_integer()) {
            problem = "holds " + element.dump() + ", which is not an integer";
            return std::nullopt;
        }
        // Read wide so the range test comes before narrowing: as an int, 4294967296 could wrap to
        // 0 and pass.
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
                       text.empty() ? "not a text" : text, problem, StoredListText(fallback));
    return fallback;
}

// Numbers are not range-checked on writing: one at or over the limit is noticed only at the next
// load.
void SaveStoredList(std::string_view key, const std::vector<int>& list) {
    engine::Prefs& prefs = engine::PrefsModule::Store();
    prefs.SetString(key, StoredListText(list));
    prefs.Save();
}

}  // namespace Game

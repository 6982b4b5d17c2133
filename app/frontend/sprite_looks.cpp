/*
 * Turns a JSON table into sprite styling and answers lookups by sprite name. Load passes the
 * parsed document to FromJson, which reads row by row through ReadLook and gathers problems as
 * text instead of stopping. Find then scans the stored rows in file order, so row order is the
 * priority. SpriteLooks holds one shared table, and LookForSprite is the shortcut to it.
 */
#include "app/frontend/sprite_looks.h"

#include "app/frontend/looks_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"

namespace app {

namespace {

using Json = nlohmann::json;

// Reads one row's look; on the first problem returns its description and leaves `look` partly
// filled (the caller drops it).
std::string ReadLook(const Json& row, SpriteLook& look) {
    for (const auto& [key, value] : row.items()) {
        // Handled by RowWords in FromJson; without this skip it would end in the unknown-key
        // branch and reject the row.
        if (key == "words") continue;
        if (key == "icon") {
            // A value that is not a string and an unrecognised name both end as nullopt, so one
            // check covers both.
            const std::optional<Icon> icon =
                value.is_string() ? IconNamed(value.get<std::string>()) : std::nullopt;
            if (!icon) return fmt::format("unknown icon {}", value.dump());
            look.shape = IconShape(*icon);
        } else if (key == "shape") {
            // Tested against the whole row, so the clash is found whichever of the two keys the
            // loop meets first.
            if (row.contains("icon")) return "both \"icon\" and \"shape\"";
            const std::string shape = value.is_string() ? value.get<std::string>() : "";
            if (shape == "solid")
                look.shape = Shape::Solid;
            else if (shape == "rounded")
                look.shape = Shape::RoundedRect;
            else if (shape == "circle")
                look.shape = Shape::Circle;
            else
                return fmt::format("unknown shape {}", value.dump());
        } else if (key == "style") {
            const std::string style = value.is_string() ? value.get<std::string>() : "";
            if (style == "flat")
                look.style = Style::Flat;
            else if (style == "button")
                look.style = Style::Button;
            else if (style == "panel")
                look.style = Style::Panel;
            else
                return fmt::format("unknown style {}", value.dump());
        } else if (key == "color") {
            look.color = ReadColor(value);
            if (!look.color) return fmt::format("color {} is not [r, g, b] in 0..1", value.dump());
        } else if (key == "turns") {
            if (!value.is_number_integer())
                return fmt::format("turns {} is not a whole number", value.dump());
            // Reduced before narrowing to int. The remainder keeps its sign: 5 becomes 1, -5
            // becomes -1.
            look.quarterTurns = static_cast<int>(value.get<long long>() % 4);
        } else if (key == "label") {
            if (!value.is_string()) return fmt::format("label {} is not text", value.dump());
            look.label = value.get<std::string>();
        } else {
            return fmt::format("unknown key \"{}\"", key);
        }
    }
    // An empty string means success; FromJson tests for exactly that.
    return {};
}

}  // namespace

SpriteLookTable SpriteLookTable::FromJson(const Json& document, std::vector<std::string>& errors) {
    SpriteLookTable table;
    const auto looks = document.is_object() ? document.find("looks") : document.end();
    if (looks == document.end() || !looks->is_array()) {
        errors.push_back("no \"looks\" array");
        return table;
    }
    int number = 0;
    for (const Json& row : *looks) {
        ++number;
        std::string problem;
        std::string text = RowWords(row, problem);
        SpriteLook look;
        if (problem.empty()) problem = ReadLook(row, look);
        if (!problem.empty()) {
            errors.push_back(fmt::format("row {} ({}): {}; drawn plain", number, RowLabel(row), problem));
            // Clears keys read before the failure, such as a valid color ahead of a bad style.
            look = {};
        }
        // Runs for failed rows too, which keeps later rows from moving up in priority.
        table.rows_.push_back({std::move(text), std::move(look)});
    }
    return table;
}

SpriteLookTable SpriteLookTable::Load(const std::filesystem::path& file) {
    SpriteLookTable table;
    ReadLooksTable(
        file, "sprite looks", "every sprite is drawn plain",
        [&](const Json& document, std::vector<std::string>& errors) { table = FromJson(document, errors); });
    return table;
}

SpriteLook SpriteLookTable::Find(std::string_view name) const {
    const std::string lower = LowerCase(name);
    if (lower.empty()) return {};
    for (const Row& row : rows_) {
        // Rows with empty words are skipped, so they claim no sprite. Only the name is lower-cased
        // here, not the row's words.
        if (!row.words.empty() && HasAllWords(lower, row.words)) return row.look;
    }
    return {};
}

const SpriteLookTable& SpriteLooks() {
    // Initialised once, on the first call; later edits to the file have no effect until restart.
    static const SpriteLookTable table =
        SpriteLookTable::Load(engine::Resources::FileOf("Data/SpriteLooks", "json"));
    return table;
}

SpriteLook LookForSprite(std::string_view name) {
    return SpriteLooks().Find(name);
}

}  // namespace app

/*
 * Loads a bounded JSON table for the front end and turns its raw values into checked ones.
 * ReadLooksTable reads and parses the file, passes the document to the caller's reader and logs
 * the problems collected. Inside such a reader, the row and value helpers report bad input through
 * an empty result instead of throwing. HasAllWords then matches a row's words against a name.
 */
#include "app/frontend/looks_file.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/io/outside_file.h"
#include "engine/io/outside_json.h"
#include "engine/log/log.h"

namespace app {

namespace {

// A looks file is tens of kilobytes; anything near this is not one.
constexpr std::size_t kMaxLooksBytes = 1u << 20;

}  // namespace

void ReadLooksTable(const std::filesystem::path& file, std::string_view what, std::string_view fallback,
                    const LooksReader& read) {
    const engine::OutsideFile bytes = engine::ReadOutsideFile(file, kMaxLooksBytes);
    if (!bytes.Ok()) {
        engine::LogError("{}: {}; {}", what, bytes.error, fallback);
        return;
    }
    // The same byte limit applies to reading and parsing, so a file that passes the first is not
    // refused by the second for its size.
    const engine::OutsideJson parsed =
        engine::ParseOutsideJson(bytes.bytes, {.maxDepth = 16, .maxBytes = kMaxLooksBytes});
    if (!parsed.value) {
        engine::LogError("{}: {}: {}; {}", what, file.string(), parsed.error, fallback);
        return;
    }
    std::vector<std::string> errors;
    read(*parsed.value, errors);
    for (const std::string& error : errors) engine::LogError("{}: {}: {}", what, file.string(), error);
}

std::string RowWords(const nlohmann::json& row, std::string& problem) {
    // A row that is not an object gets end(), so the lookup below treats it like an object without
    // the key.
    const auto words = row.is_object() ? row.find("words") : row.end();
    const std::string text = words != row.end() && words->is_string() ? words->get<std::string>() : "";
    if (!row.is_object())
        problem = "not an object";
    else if (text.find_first_not_of(' ') == std::string::npos)
        problem = "no \"words\"";
    else if (LowerCase(text) != text)
        problem = "words must be lower case";
    else
        return text;
    // Callers must check `problem`: HasAllWords finds empty words in every name, so a rejected row
    // would match everything.
    return {};
}

std::string RowLabel(const nlohmann::json& row) {
    return row.is_object() && row.contains("words") ? row.at("words").dump() : "?";
}

std::optional<glm::vec3> ReadVec3(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), [](const nlohmann::json& c) { return c.is_number(); }))
        return std::nullopt;
    return glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

std::optional<glm::vec3> ReadColor(const nlohmann::json& value) {
    const std::optional<glm::vec3> rgb = ReadVec3(value);
    if (!rgb || glm::any(glm::lessThan(*rgb, glm::vec3(0))) || glm::any(glm::greaterThan(*rgb, glm::vec3(1))))
        return std::nullopt;
    return rgb;
}

std::optional<engine::PrimitiveMesh> PrimitiveMeshNamed(std::string_view name) {
    if (name == "cube") return engine::PrimitiveMesh::Cube;
    if (name == "sphere") return engine::PrimitiveMesh::Sphere;
    if (name == "capsule") return engine::PrimitiveMesh::Capsule;
    if (name == "cylinder") return engine::PrimitiveMesh::Cylinder;
    return std::nullopt;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values, hence the unsigned char parameter for bytes above
    // 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Matches substrings, case-sensitively and in any order: "cap red" is found in "redcap".
bool HasAllWords(std::string_view name, std::string_view words) {
    while (!words.empty()) {
        const size_t space = words.find(' ');
        if (name.find(words.substr(0, space)) == std::string_view::npos) return false;
        if (space == std::string_view::npos) break;
        words.remove_prefix(space + 1);
    }
    return true;
}

}  // namespace app

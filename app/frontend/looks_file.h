#pragma once
// Reading the front end's looks files (Data/*Looks.json in the asset folder): the file through
// the outside-data reader with bounds on its size and nesting, and the values the tables share
// (colours, vectors, words matched against a name).
//
// Each table reader reports its problems as lines naming the file and the entry, and falls back
// to a look that is still drawn (a plain figure, a grey skin, a placeholder icon), never to
// nothing or a crash.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace app {

/// The document in `file` (at most 1 MiB, 16 levels deep); nullopt when the file is missing or
/// not JSON, after logging why as "<what>: <problem>; <fallback>".
std::optional<nlohmann::json> ReadLooksFile(const std::filesystem::path& file, std::string_view what,
                                            std::string_view fallback);

/// `value` as [x, y, z]; nullopt for anything else.
std::optional<glm::vec3> ReadVec3(const nlohmann::json& value);

/// `value` as [r, g, b] with each part in 0..1; nullopt for anything else.
std::optional<glm::vec3> ReadColor(const nlohmann::json& value);

/// `text` in lower case.
std::string LowerCase(std::string_view text);

/// Whether every word of `words` (separated by single spaces) appears in `name`.
bool HasAllWords(std::string_view name, std::string_view words);

}  // namespace app

#pragma once
// Reading the front end's looks files (Data/*Looks.json in the asset folder): the file through
// the outside-data reader with bounds on its size and nesting, and the values the tables share
// (colours, vectors, words matched against a name).
//
// Each table reader reports its problems as lines naming the file and the entry, and falls back
// to a look that is still drawn (a plain figure, a grey skin, a placeholder icon), never to
// nothing or a crash.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/renderers.h"

namespace app {

/// Reads a table's document, appending each problem to the list as one line.
using LooksReader = std::function<void(const nlohmann::json& document, std::vector<std::string>& errors)>;

/// Hands the document in `file` (at most 1 MiB, 16 levels deep) to `read` and logs each problem
/// it reports as "<what>: <file>: <problem>". When the file is missing or not JSON, `read` is not
/// called and why is logged as "<what>: <problem>; <fallback>".
void ReadLooksTable(const std::filesystem::path& file, std::string_view what, std::string_view fallback,
                    const LooksReader& read);

/// The "words" of table row `row` (lower case, separated by spaces; see HasAllWords). When the
/// row is not an object or its words are missing, blank or not lower case, `problem` is set and
/// the words are empty: such a row claims no name.
std::string RowWords(const nlohmann::json& row, std::string& problem);

/// How a report names row `row`: its words as written ("\"boss sensei\""), or "?".
std::string RowLabel(const nlohmann::json& row);

/// `value` as [x, y, z]; nullopt for anything else.
std::optional<glm::vec3> ReadVec3(const nlohmann::json& value);

/// `value` as [r, g, b] with each part in 0..1; nullopt for anything else.
std::optional<glm::vec3> ReadColor(const nlohmann::json& value);

/// The primitive mesh named `name` ("cube", "sphere", "capsule" or "cylinder"); nullopt for
/// any other name.
std::optional<engine::PrimitiveMesh> PrimitiveMeshNamed(std::string_view name);

/// `text` in lower case.
std::string LowerCase(std::string_view text);

/// Whether every word of `words` (separated by single spaces) appears in `name`.
bool HasAllWords(std::string_view name, std::string_view words);

}  // namespace app

#pragma once
// Internal to the animation module: strict reading of asset JSON with error locations.
//
// A location is the path of the entry being read inside the file, e.g. "states[1].speed".
// Readers throw ParseError with "<location>: <problem>"; the public loaders catch it and
// prefix the file name, so errors come back as values.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine::animation_detail {

using Json = nlohmann::json;

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, std::string_view problem);
/// Location of member `key` of the entry at `where`.
std::string MemberPath(const std::string& where, std::string_view key);
/// Location of element `index` of the array at `where`.
std::string IndexPath(const std::string& where, size_t index);

void ExpectObject(const Json& j, const std::string& where);
void ExpectArray(const Json& j, const std::string& where);
/// Fails on the first member of object `j` not in `allowed`.
void CheckMembers(const Json& j, const std::string& where, std::initializer_list<std::string_view> allowed);
/// Member `key` of object `j`, or nullptr when absent.
const Json* Find(const Json& j, std::string_view key);
/// Member `key` of object `j`; fails when absent.
const Json& Require(const Json& j, std::string_view key, const std::string& where);

float ReadFloat(const Json& j, const std::string& where);
int ReadInt(const Json& j, const std::string& where);
bool ReadBool(const Json& j, const std::string& where);
std::string ReadString(const Json& j, const std::string& where);
glm::vec3 ReadVec3(const Json& j, const std::string& where);

/// Runs `parse`, turning a ParseError (or a JSON type error) into `error` = "<path>: <message>"
/// (just the message when `path` is empty). Returns false on error.
template <typename Fn>
bool Guarded(const std::string& path, std::string& error, Fn&& parse) {
    const std::string prefix = path.empty() ? "" : path + ": ";
    try {
        parse();
        return true;
    } catch (const ParseError& e) {
        error = prefix + e.what();
    } catch (const nlohmann::json::exception& e) {
        error = prefix + e.what();
    }
    return false;
}

}  // namespace engine::animation_detail

/*
 * Turns parsed JSON into typed values or throws, with the failing entry's path at the front of the
 * message. Callers extend that path with MemberPath and IndexPath as they descend, and each failed
 * check hands it to Fail, which throws the ParseError. Find and Require return views into the
 * document passed in, so it must outlive them.
 */
#include "engine/animation/internal/json_read.h"

#include <cmath>

namespace engine::animation_detail {

void Fail(const std::string& where, std::string_view problem) {
    throw ParseError(where.empty() ? std::string(problem) : where + ": " + std::string(problem));
}

std::string MemberPath(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string IndexPath(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

void ExpectObject(const Json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
}

void ExpectArray(const Json& j, const std::string& where) {
    if (!j.is_array()) Fail(where, "expected an array");
}

void CheckMembers(const Json& j, const std::string& where, std::initializer_list<std::string_view> allowed) {
    // Comes first because items() also walks arrays, with indices as keys, which would then be
    // reported as unknown members.
    ExpectObject(j, where);
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (!known) Fail(MemberPath(where, key), "unknown member");
    }
}

const Json* Find(const Json& j, std::string_view key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

const Json& Require(const Json& j, std::string_view key, const std::string& where) {
    const Json* v = Find(j, key);
    // A member present with the value null passes here and is left to the typed reader to reject.
    if (!v) Fail(MemberPath(where, key), "missing");
    return *v;
}

float ReadFloat(const Json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    const float v = j.get<float>();
    // Checked after narrowing: 1e39 is finite as a double but infinite as a float.
    if (!std::isfinite(v)) Fail(where, "expected a finite number");
    return v;
}

int ReadInt(const Json& j, const std::string& where) {
    // 3.0 is stored as floating point and is refused, even though it has no fraction.
    if (!j.is_number_integer()) Fail(where, "expected an integer");
    return j.get<int>();
}

bool ReadBool(const Json& j, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expected true or false");
    return j.get<bool>();
}

std::string ReadString(const Json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "expected a string");
    return j.get<std::string>();
}

glm::vec3 ReadVec3(const Json& j, const std::string& where) {
    // The size is tested before indexing because operator[] on a const array does not check
    // bounds.
    if (!j.is_array() || j.size() != 3) Fail(where, "expected an array of 3 numbers");
    return {ReadFloat(j[0], IndexPath(where, 0)), ReadFloat(j[1], IndexPath(where, 1)),
            ReadFloat(j[2], IndexPath(where, 2))};
}

}  // namespace engine::animation_detail

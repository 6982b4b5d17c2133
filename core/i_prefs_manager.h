#pragma once
// Typed keys of the preference store and the interface that reads and writes them.
//
// A PrefsKey is stored under its own name ("TestValue"). Whole objects are stored as compact JSON
// text: any T that nlohmann::json can convert (to_json / from_json, or the NLOHMANN_DEFINE_TYPE
// macros) goes through Set<T> and Get<T>.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "engine/io/outside_json.h"
#include "engine/log/log.h"

namespace AppCore {

/// The application's preference keys.
enum class PrefsKey : int {
    TestValue = 0,
};

/// The store key of `key`: the value's name ("TestValue").
std::string_view ToString(PrefsKey key);

class IPrefsManager {
public:
    virtual ~IPrefsManager() = default;

    /// The stored integer, 0 when there is none (or the key holds another type).
    virtual int GetInt(PrefsKey key) const = 0;
    /// The stored integer, else `defaultValue`.
    virtual int GetInt(PrefsKey key, int defaultValue) const = 0;
    virtual void SetInt(PrefsKey key, int value) = 0;
    /// The stored float, 0 when there is none.
    virtual float GetFloat(PrefsKey key) const = 0;
    /// The stored float, else `defaultValue`.
    virtual float GetFloat(PrefsKey key, float defaultValue) const = 0;
    virtual void SetFloat(PrefsKey key, float value) = 0;
    /// The stored string, empty when there is none.
    virtual std::string GetString(PrefsKey key) const = 0;
    /// The stored string, else `defaultValue`.
    virtual std::string GetString(PrefsKey key, const std::string& defaultValue) const = 0;
    virtual void SetString(PrefsKey key, const std::string& value) = 0;

    /// The stored JSON text read back as a T. With nothing stored (or text that does not read as
    /// a T, which is logged as an error) the result is a value-initialised T.
    template <typename T>
    T Get(PrefsKey key) const {
        T value{};
        ReadJson(key, GetString(key), value);
        return value;
    }

    /// The stored JSON text read back as a T; `defaultValue` when the key is absent or empty, or
    /// when its text does not read as a T (logged as an error).
    template <typename T>
    T Get(PrefsKey key, const T& defaultValue) const {
        T value = defaultValue;
        const std::string text = GetString(key, "");
        if (text.empty() || !ReadJson(key, text, value)) return defaultValue;
        return value;
    }

    /// Stores `value` as compact JSON text.
    template <typename T>
    void Set(PrefsKey key, const T& value) {
        SetString(key, nlohmann::json(value).dump());
    }

private:
    // False (logged) when `text` is not JSON of a T; `out` is then unchanged. Empty text reads as
    // nothing stored and leaves `out` unchanged without a log line.
    template <typename T>
    static bool ReadJson(PrefsKey key, const std::string& text, T& out) {
        if (text.empty()) return false;
        // The text was stored by this game but may have been edited: read it within bounds.
        const engine::OutsideJson json = engine::ParseOutsideJson(text);
        if (!json.value) {
            engine::LogError("Preference '{}' does not hold the expected data: {}", ToString(key),
                             json.error);
            return false;
        }
        try {
            T parsed = json.value->get<T>();
            out = std::move(parsed);
            return true;
        } catch (const nlohmann::json::exception& e) {
            engine::LogError("Preference '{}' does not hold the expected data: {}", ToString(key), e.what());
            return false;
        }
    }
};

}  // namespace AppCore

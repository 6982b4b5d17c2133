#include "core/stored_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "core/campaign.h"
#include "engine/io/number_text.h"
#include "engine/log/log.h"

namespace AppCore {
namespace {

using Kind = StoredKey::Kind;
using Repair = StoredKey::Repair;

constexpr double kIntMin = -2147483648.0;
constexpr double kIntMax = 2147483647.0;
// The levels span a few thousand world units, so a coordinate of 1e5 or more is no place in
// the game.
constexpr double kPositionLimit = 1e5;
constexpr std::string_view kLevelIndexKey = "levelIndex";

const StoredKey kGameKeys[] = {
    // A repaired level index no longer matches the stored checkpoint: the player starts the level
    // from its beginning.
    // Its upper bound, the campaign's last level, is set by GameStoredKeys from the campaign file.
    {kLevelIndexKey, Kind::Int, 0, 0, 0, Repair::Replace, {"posPlayerX", "posPlayerY"}},
    {kMoneyKey, Kind::Int, 0, kMaxMoney, 0},
    {"posPlayerX", Kind::Float, -kPositionLimit, kPositionLimit, 0, Repair::Remove, {"posPlayerY"}},
    {"posPlayerY", Kind::Float, -kPositionLimit, kPositionLimit, 0, Repair::Remove, {"posPlayerX"}},
    {"settingButton", Kind::Int, 0, 1, 0},
    {"campaignWon", Kind::Int, 0, 1, 0},
    {"audio", Kind::Int, 0, 1, 1},
    {"music", Kind::Int, 0, 1, 0},
    {"interstitialtime", Kind::Float, 0, 86400, 60},
    // The advert switches compare with 1, so every int is meaningful.
    {"showInterstitial", Kind::Int, kIntMin, kIntMax, 1},
    {"showbanner", Kind::Int, kIntMin, kIntMax, 1},
};

std::string Describe(const engine::PrefValue& value) {
    struct Visitor {
        std::string operator()(std::int32_t v) const { return fmt::format("the int {}", v); }
        std::string operator()(float v) const {
            return fmt::format("the float {}", engine::FloatToExactText(v));
        }
        std::string operator()(const std::string& v) const {
            if (v.size() <= 40) return fmt::format("the string \"{}\"", v);
            return fmt::format("the string \"{}...\"", std::string_view(v).substr(0, 40));
        }
    };
    return std::visit(Visitor{}, value);
}

// The stored value as a number, if it holds one (a numeric string counts).
std::optional<double> AsNumber(const engine::PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    if (const auto* f = std::get_if<float>(&value)) return *f;
    const std::string& text = std::get<std::string>(value);
    return engine::ParseReal<double>(text);
}

bool IsSound(const engine::PrefValue& value, const StoredKey& rule) {
    if (rule.kind == Kind::Int) {
        const auto* i = std::get_if<std::int32_t>(&value);
        return i && *i >= rule.min && *i <= rule.max;
    }
    const auto* f = std::get_if<float>(&value);
    return f && std::isfinite(*f) && *f >= rule.min && *f <= rule.max;
}

engine::PrefValue Replacement(const engine::PrefValue& value, const StoredKey& rule) {
    std::optional<double> number = AsNumber(value);
    if (!number || !std::isfinite(*number)) number = rule.fallback;
    const double sound = std::clamp(*number, rule.min, rule.max);
    if (rule.kind == Kind::Int) return static_cast<std::int32_t>(std::lround(sound));
    return static_cast<float>(sound);
}

}  // namespace

std::span<const StoredKey> GameStoredKeys() {
    // The game wraps a higher level index around its list of levels, which only a damaged
    // store can hold.
    static const auto keys = [] {
        std::array<StoredKey, std::size(kGameKeys)> all;
        std::copy(std::begin(kGameKeys), std::end(kGameKeys), all.begin());
        for (StoredKey& rule : all) {
            if (rule.key == kLevelIndexKey) rule.max = std::max(0, TheCampaign().LastLevelIndex());
        }
        return all;
    }();
    return keys;
}

bool IsSoundStoredValue(std::string_view key, const engine::PrefValue& value,
                        std::span<const StoredKey> rules) {
    for (const StoredKey& rule : rules) {
        if (rule.key == key) return IsSound(value, rule);
    }
    return true;
}

int RepairStoredValues(engine::Prefs& prefs, std::span<const StoredKey> rules) {
    int repaired = 0;
    for (const StoredKey& rule : rules) {
        const engine::PrefValue* stored = prefs.Find(rule.key);
        if (!stored || IsSound(*stored, rule)) continue;
        const engine::PrefValue value = *stored;  // a copy: the repair changes the store
        if (rule.repair == Repair::Remove) {
            engine::LogError("prefs: \"{}\" held {}, which is not a sound value; removed it", rule.key,
                             Describe(value));
            prefs.DeleteKey(rule.key);
        } else {
            const engine::PrefValue sound = Replacement(value, rule);
            engine::LogError("prefs: \"{}\" held {}, which is not a sound value; replaced it by {}", rule.key,
                             Describe(value), Describe(sound));
            if (const auto* i = std::get_if<std::int32_t>(&sound)) prefs.SetInt(rule.key, *i);
            if (const auto* f = std::get_if<float>(&sound)) prefs.SetFloat(rule.key, *f);
        }
        for (const std::string_view other : rule.alsoRemoved) {
            if (!other.empty()) prefs.DeleteKey(other);
        }
        ++repaired;
    }
    if (repaired > 0) prefs.Save();
    return repaired;
}

}  // namespace AppCore

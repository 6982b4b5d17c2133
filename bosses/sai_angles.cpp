/*
 * Reads the blade angles of a thrown sai from a JSON table and looks them up by direction and
 * hand. A table starts with every entry upright, and reading only overwrites the entries that are
 * well formed, so a bad file or entry costs no more than its own angles. Load turns file and parse
 * failures into logged errors and a default table, FromJson collects problems within the document,
 * and SaiAnglesOfAssets keeps one loaded table for the run.
 */
#include "bosses/sai_angles.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/io/outside_file.h"
#include "engine/io/outside_json.h"
#include "engine/log/log.h"

namespace Game {

namespace {

constexpr glm::vec3 kUpright{0, 0, 90};
// 65,536 bytes, applied both to reading the file and to parsing it.
constexpr std::size_t kMaxTableBytes = 64u << 10;

bool IsDirectionName(const std::string& name) {
    // The bound includes Other, so "Other" is a valid key in the table.
    for (int d = 0; d <= static_cast<int>(Direction::Other); ++d) {
        if (name == DirectionName(static_cast<Direction>(d))) return true;
    }
    return false;
}

}  // namespace

std::array<glm::vec3, SaiAngles::kDirections> SaiAngles::Upright() {
    std::array<glm::vec3, kDirections> angles;
    angles.fill(kUpright);
    return angles;
}

SaiAngles SaiAngles::FromJson(const nlohmann::json& document, std::vector<std::string>& errors) {
    SaiAngles table;
    for (auto [hand, angles] : {std::pair{"rightHand", &table.right_}, std::pair{"leftHand", &table.left_}}) {
        // A document that is not an object yields end() here, so the next test reports the hand as
        // missing without dereferencing anything.
        const auto entries = document.is_object() ? document.find(hand) : document.end();
        if (entries == document.end() || !entries->is_object()) {
            errors.push_back(fmt::format("no \"{}\" object; its blades fly upright", hand));
            // Goes on to the other hand: a missing "rightHand" does not stop "leftHand" from being
            // read.
            continue;
        }
        for (int d = 0; d < kDirections; ++d) {
            const char* name = DirectionName(static_cast<Direction>(d));
            const auto entry = entries->find(name);
            // An omitted direction is allowed and stays upright without an error.
            if (entry == entries->end()) continue;
            // Needs exactly three numbers: [1, 2] and [1, 2, "3"] are both reported, and neither
            // changes the entry.
            const bool xyz = entry->is_array() && entry->size() == 3 &&
                             std::all_of(entry->begin(), entry->end(),
                                         [](const nlohmann::json& v) { return v.is_number(); });
            if (xyz)
                (*angles)[static_cast<size_t>(d)] = {(*entry)[0].get<float>(), (*entry)[1].get<float>(),
                                                     (*entry)[2].get<float>()};
            else
                errors.push_back(
                    fmt::format("{}: {}: {} is not [x, y, z]; flies upright", hand, name, entry->dump()));
        }
        // The loop above looks up known names only, so a misspelt key would pass unnoticed without
        // this second pass.
        for (const auto& [key, value] : entries->items()) {
            if (!IsDirectionName(key))
                errors.push_back(fmt::format("{}: unknown direction \"{}\"", hand, key));
        }
    }
    return table;
}

SaiAngles SaiAngles::Load(const std::filesystem::path& file) {
    const engine::OutsideFile read = engine::ReadOutsideFile(file, kMaxTableBytes);
    if (!read.Ok()) {
        engine::LogError("sai angles: {}; every blade flies upright", read.error);
        return {};
    }
    const engine::OutsideJson parsed =
        engine::ParseOutsideJson(read.bytes, {.maxDepth = 4, .maxBytes = kMaxTableBytes});
    if (!parsed.value) {
        engine::LogError("sai angles: {}: {}; every blade flies upright", file.string(), parsed.error);
        return {};
    }
    std::vector<std::string> errors;
    SaiAngles table = FromJson(*parsed.value, errors);
    for (const std::string& error : errors) engine::LogError("sai angles: {}: {}", file.string(), error);
    return table;
}

glm::vec3 SaiAngles::For(Direction direction, bool rightHand) const {
    // Keeps the index inside the array: a value below 0 uses the first direction, one past the end
    // uses Other.
    const auto d = static_cast<size_t>(std::clamp(static_cast<int>(direction), 0, kDirections - 1));
    return rightHand ? right_[d] : left_[d];
}

const SaiAngles& SaiAnglesOfAssets() {
    // Loaded by the first call, so the resource root must be set before then; later changes to the
    // file are not seen.
    static const SaiAngles table = SaiAngles::Load(engine::Resources::FileOf("Data/SaiAngles", "json"));
    return table;
}

}  // namespace Game

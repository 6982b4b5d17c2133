#pragma once
// How the angry ninja's thrown sai turns as it flies: the local Euler angles of its blade by
// the direction the duel asks for and the hand that throws it, as a table in the asset folder,
// Data/SaiAngles.json:
//
//   {"rightHand": {"LeftDownDir": [-18.938, 123.35, 65.69], ..., "Other": [0, 0, 90]},
//    "leftHand":  {...}}
//
// Directions are named as DirectionName writes them (direction.h); angles are degrees about x,
// y and z. A direction left out, or one that cannot be read, flies upright ([0, 0, 90]), and
// each problem is reported naming the file, the hand and the direction.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "bosses/direction.h"

namespace Game {

class SaiAngles {
public:
    /// Reads `document`, appending each problem to `errors` ("rightHand: Up: [1, 2] is not
    /// [x, y, z]").
    static SaiAngles FromJson(const nlohmann::json& document, std::vector<std::string>& errors);

    /// Reads the table file `file` through the outside-data reader, logging every problem as
    /// an error naming the file; a missing or unreadable file leaves every blade upright.
    static SaiAngles Load(const std::filesystem::path& file);

    /// The blade's local Euler angles (degrees) for `direction` thrown by the right hand or the
    /// left.
    glm::vec3 For(Direction direction, bool rightHand) const;

private:
    static constexpr int kDirections = static_cast<int>(Direction::Other) + 1;
    std::array<glm::vec3, kDirections> right_ = Upright(), left_ = Upright();
    static std::array<glm::vec3, kDirections> Upright();
};

/// The table of the asset folder (Data/SaiAngles.json under engine::Resources::Root()), read
/// on first use and kept for the run.
const SaiAngles& SaiAnglesOfAssets();

}  // namespace Game

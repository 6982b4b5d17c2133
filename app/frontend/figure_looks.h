#pragma once
// Which figure a skinned mesh renderer draws, and what it wears on top, as a table in the asset
// folder, Data/FigureLooks.json, so a new boss's figure is a row in that file:
//
//   {"colors": {"whiteHair": [0.95, 0.95, 0.93], ...},
//    "figures": [
//      {"words": "boss_sensei", "name": "BossSensei", "body": "hostage", "pieces": [
//         {"joint": "head", "mesh": "sphere", "at": [0, -0.07, 0.15], "size": [0.24, 0.34, 0.14],
//          "turn": [-12, 0, 0], "color": "whiteHair"}, ...]},
//      {"words": "enemy", "name": "Enemy", "body": "enemy"}, ...]}
//
// A mesh id takes the figure of the first row whose words (lower case, separated by spaces) all
// appear in it, in any case; any other mesh id is the plain ninja. A row's keys:
//   words   required, what the mesh id must contain
//   name    required, the figure's name ("BossSensei")
//   body    "ninja" (the default), "enemy" or "hostage": the body and face it is built on
//   pieces  what it wears, each on a joint (its clip-file name, rig.h), a mesh ("cube",
//           "sphere", "capsule" or "cylinder"), "at" its centre in the joint's frame (+z the
//           way the figure faces), "size" across along the frame's axes after "turn" (degrees
//           about x, y and z, optional), "color" a name in "colors"
//   about   a note for the reader, ignored
// The pieces carry their own colours; the body's come from the renderer's materials. A row
// that cannot be read (an unknown key, joint, mesh or colour name, a colour out of 0..1, no
// words) is reported and keeps its place as the plain ninja, so a broken row never hands its
// figures to a looser row further down.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/animation/rig.h"
#include "engine/render/registry.h"

namespace app {

/// The body and face a figure is built from (figure.h).
enum class FigureBody { Ninja, Enemy, Hostage };

/// A piece a figure wears on top of its body (see the table above).
struct WornPiece {
    engine::Joint joint = engine::Joint::Head;
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Sphere;
    glm::vec3 centre{0};
    glm::vec3 size{1};
    glm::vec3 euler{0};  ///< degrees
    engine::Rgba color{1};
};

/// A figure's look: its name, its body and what it wears.
struct FigureLook {
    std::string name = "Ninja";
    FigureBody body = FigureBody::Ninja;
    std::vector<WornPiece> pieces;
};

/// The rows of a figure-look table (format above), in order.
class FigureLookTable {
public:
    /// Reads the rows of `document`. Each problem is appended to `errors` as one line naming
    /// the row ("figure 2 (\"boss_winter\"): piece 4: unknown joint \"hed\""); a bad row is the
    /// plain ninja, and a document without a "figures" array gives an empty table.
    static FigureLookTable FromJson(const nlohmann::json& document, std::vector<std::string>& errors);

    /// Reads the table file `file`, logging every problem as an error naming the file; a
    /// missing or unreadable file gives an empty table, so every figure is a plain ninja.
    static FigureLookTable Load(const std::filesystem::path& file);

    /// The look of the first row whose words all appear in `meshId` (any case); the plain
    /// ninja when none does.
    const FigureLook& Find(std::string_view meshId) const;

    size_t RowCount() const { return rows_.size(); }

private:
    struct Row {
        std::string words;
        FigureLook look;
    };
    std::vector<Row> rows_;
};

/// The table of the asset folder (Data/FigureLooks.json under engine::Resources::Root()), read
/// on first use and kept for the run.
const FigureLookTable& FigureLooks();

/// The look for a skinned mesh renderer's mesh id from FigureLooks().
const FigureLook& FigureLookFor(std::string_view meshId);

/// Appends the pieces `look` wears, on the joints `joints` (engine::JointMatrices of the pose)
/// placed by `objectToWorld`, to `out`.
void AppendWornPieces(const FigureLook& look, const glm::mat4& objectToWorld,
                      const std::array<glm::mat4, engine::kJointCount>& joints,
                      std::vector<engine::MeshInstance>& out);

}  // namespace app

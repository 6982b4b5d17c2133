/*
 * Turns a JSON document into rows of figure looks, finds a row by mesh id, and adds that look's
 * worn pieces to a list of mesh instances. The colours are read before the rows because pieces
 * refer to them by name. The row and piece readers hand back a problem text, empty on success, and
 * the table builder turns it into an error line and a fallback look. Lookups go through one table
 * built on first use, and callers get references into it.
 */
#include "app/frontend/figure_looks.h"

#include <map>
#include <optional>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "app/frontend/looks_file.h"
#include "engine/assets/resources.h"

namespace app {

namespace {

using Json = nlohmann::json;
using Palette = std::map<std::string, glm::vec3, std::less<>>;

// Find returns this by reference, so it has to outlive every caller; a local default would dangle.
const FigureLook kPlainNinja{};

std::optional<FigureBody> BodyNamed(std::string_view name) {
    if (name == "ninja") return FigureBody::Ninja;
    if (name == "enemy") return FigureBody::Enemy;
    if (name == "hostage") return FigureBody::Hostage;
    return std::nullopt;
}

// A value of the wrong type becomes empty text, so the callers report it through their own error
// texts, where get would throw a type error.
std::string Text(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// Reads one worn piece; on a problem returns its description.
std::string ReadPiece(const Json& json, const Palette& palette, WornPiece& piece) {
    if (!json.is_object()) return "not an object";
    for (const auto& [key, value] : json.items()) {
        if (key == "joint") {
            const std::optional<engine::Joint> joint = engine::JointFromName(Text(value));
            if (!joint) return fmt::format("unknown joint {}", value.dump());
            piece.joint = *joint;
        } else if (key == "mesh") {
            const std::optional<engine::PrimitiveMesh> mesh = PrimitiveMeshNamed(Text(value));
            if (!mesh) return fmt::format("unknown mesh {}", value.dump());
            piece.mesh = *mesh;
        } else if (key == "at" || key == "size" || key == "turn") {
            const std::optional<glm::vec3> v = ReadVec3(value);
            if (!v) return fmt::format("{} {} is not [x, y, z]", key, value.dump());
            (key == "at" ? piece.centre : key == "size" ? piece.size : piece.euler) = *v;
        } else if (key == "color") {
            const auto colour = palette.find(Text(value));
            if (colour == palette.end()) return fmt::format("unknown color {}", value.dump());
            piece.color = engine::Rgba(colour->second, 1);
        } else {
            return fmt::format("unknown key \"{}\"", key);
        }
    }
    // Checked after the loop, so a misspelt key is reported as unknown before the key it should
    // have been is reported as absent. "turn" is not listed: without it the angles stay 0.
    for (const char* needed : {"joint", "mesh", "at", "size", "color"}) {
        if (!json.contains(needed)) return fmt::format("no \"{}\"", needed);
    }
    return {};
}

// Reads one row's look; on the first problem returns its description.
std::string ReadLook(const Json& row, const Palette& palette, FigureLook& look) {
    // nlohmann's default object iterates in key order, not file order, so with both a bad body and
    // a bad piece the body is reported. "words" is skipped because FromJson has already read it
    // with RowWords.
    for (const auto& [key, value] : row.items()) {
        if (key == "words" || key == "about") continue;
        if (key == "name") {
            if (Text(value).empty()) return fmt::format("name {} is not text", value.dump());
            look.name = Text(value);
        } else if (key == "body") {
            const std::optional<FigureBody> body = BodyNamed(Text(value));
            if (!body) return fmt::format("unknown body {}", value.dump());
            look.body = *body;
        } else if (key == "pieces") {
            if (!value.is_array()) return "\"pieces\" is not an array";
            for (size_t i = 0; i < value.size(); ++i) {
                WornPiece piece;
                const std::string problem = ReadPiece(value[i], palette, piece);
                if (!problem.empty()) return fmt::format("piece {}: {}", i + 1, problem);
                // Pieces read before a bad one stay in the look; the caller must discard it when a
                // problem comes back.
                look.pieces.push_back(piece);
            }
        } else {
            return fmt::format("unknown key \"{}\"", key);
        }
    }
    if (!row.contains("name")) return "no \"name\"";
    return {};
}

// A missing "colors" is no error in itself, but any piece then fails on its colour. A bad colour
// is left out, so rows using it fail too.
Palette ReadPalette(const Json& document, std::vector<std::string>& errors) {
    Palette palette;
    const auto colors = document.find("colors");
    if (colors == document.end()) return palette;
    if (!colors->is_object()) {
        errors.push_back("\"colors\" is not an object");
        return palette;
    }
    for (const auto& [name, value] : colors->items()) {
        if (const std::optional<glm::vec3> rgb = ReadColor(value))
            palette.emplace(name, *rgb);
        else
            errors.push_back(fmt::format("color \"{}\": {} is not [r, g, b] in 0..1", name, value.dump()));
    }
    return palette;
}

}  // namespace

FigureLookTable FigureLookTable::FromJson(const Json& document, std::vector<std::string>& errors) {
    FigureLookTable table;
    const auto figures = document.is_object() ? document.find("figures") : document.end();
    if (figures == document.end() || !figures->is_array()) {
        errors.push_back("no \"figures\" array");
        return table;
    }
    const Palette palette = ReadPalette(document, errors);
    // Counts bad rows as well, so the number in a message is the row's 1-based position in the
    // array.
    int number = 0;
    for (const Json& row : *figures) {
        ++number;
        std::string problem;
        std::string text = RowWords(row, problem);
        FigureLook look;
        if (problem.empty()) problem = ReadLook(row, palette, look);
        if (!problem.empty()) {
            errors.push_back(
                fmt::format("figure {} ({}): {}; drawn as the plain ninja", number, RowLabel(row), problem));
            // Replaces the whole look: if piece 3 failed, the name and pieces 1 and 2 may already
            // be in it.
            look = kPlainNinja;
        }
        table.rows_.push_back({std::move(text), std::move(look)});
    }
    return table;
}

FigureLookTable FigureLookTable::Load(const std::filesystem::path& file) {
    FigureLookTable table;
    // The table is filled only inside the callback, so it stays empty if that is not run.
    ReadLooksTable(
        file, "figure looks", "every figure is drawn as the plain ninja",
        [&](const Json& document, std::vector<std::string>& errors) { table = FromJson(document, errors); });
    return table;
}

const FigureLook& FigureLookTable::Find(std::string_view meshId) const {
    const std::string lower = LowerCase(meshId);
    for (const Row& row : rows_) {
        // First match wins, so a narrow row must stand above a looser one: "Boss_Winter" would
        // stop at "boss" if that came before "boss_winter". A row left without words is skipped
        // and matches nothing.
        if (!row.words.empty() && HasAllWords(lower, row.words)) return row.look;
    }
    return kPlainNinja;
}

const FigureLookTable& FigureLooks() {
    // Built once, on the first call; later changes to the file are not picked up.
    static const FigureLookTable table =
        FigureLookTable::Load(engine::Resources::FileOf("Data/FigureLooks", "json"));
    return table;
}

const FigureLook& FigureLookFor(std::string_view meshId) {
    return FigureLooks().Find(meshId);
}

void AppendWornPieces(const FigureLook& look, const glm::mat4& objectToWorld,
                      const std::array<glm::mat4, engine::kJointCount>& joints,
                      std::vector<engine::MeshInstance>& out) {
    for (const WornPiece& piece : look.pieces) {
        // A copy, so halving y below leaves the shared look untouched: a capsule of height 0.3 is
        // scaled by 0.15, and 2 × 0.15 gives 0.3 again.
        glm::vec3 size = piece.size;
        // The capsule and cylinder meshes are 2 long along y.
        if (piece.mesh == engine::PrimitiveMesh::Capsule || piece.mesh == engine::PrimitiveMesh::Cylinder)
            size.y /= 2;
        // Applied right to left: scale along the mesh's own axes, turn, then move. Scaling after
        // the turn would skew a tilted piece, and turning after the move would swing its centre
        // about the joint.
        const glm::mat4 local = glm::translate(glm::mat4(1), piece.centre) *
                                glm::mat4_cast(glm::quat(glm::radians(piece.euler))) *
                                glm::scale(glm::mat4(1), size);
        engine::MeshInstance instance;
        instance.world = objectToWorld * joints[static_cast<size_t>(piece.joint)] * local;
        instance.color = piece.color;
        instance.mesh = piece.mesh;
        out.push_back(instance);
    }
}

}  // namespace app

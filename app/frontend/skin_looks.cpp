/*
 * Reads a JSON description of skins into a table, then draws from that table: extra meshes hung on
 * a posed figure's joints, and flat portraits put into a quad batch. Loading takes the list of
 * additions first, because pieces, portrait shapes and skins name additions and the reader turns
 * each name into a bit by its place in that list. A bad row is reported as text and loading goes
 * on with the next one. The two drawing functions share one table, loaded on first use, and take
 * from it the entries whose condition holds for the bits the skin wears.
 */
#include "app/frontend/skin_looks.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "app/frontend/icon_painter.h"
#include "app/frontend/looks_file.h"
#include "engine/assets/resources.h"

namespace app {

namespace {

using Json = nlohmann::json;

// The colours of a skin's material slots 0..7, as SkinLooks.json names them.
constexpr std::string_view kSlotNames[] = {"suit",  "hood", "sleeves", "trousers",
                                           "boots", "face", "accent",  "trim"};
// More additions than this do not fit the bits of a skin's wears.
constexpr size_t kMaxAdditions = 32;

// A value of another type becomes empty text, where get would throw, so callers can go straight to
// a name lookup and report a failed one with the original value.
std::string Text(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The place in kSlotNames is the slot number, so "hood" gives 1 and "trim" gives 7. Reordering the
// names would move colours between slots.
std::optional<int> SlotNamed(std::string_view name) {
    const auto* slot = std::find(std::begin(kSlotNames), std::end(kSlotNames), name);
    if (slot == std::end(kSlotNames)) return std::nullopt;
    return static_cast<int>(slot - std::begin(kSlotNames));
}

// The size is checked before indexing, as a const JSON array has no bounds check of its own.
std::optional<glm::vec2> ReadVec2(const Json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    return glm::vec2(value[0].get<float>(), value[1].get<float>());
}

// The factors apply to a point from the last to the first: size, then the turns about z, x and y,
// then the move. So the size stretches the mesh along its own axes and does not scale the offset.
// With size (2, 1, 1), a turn of 90 about y and a move of (0, 3, 0), the point (1, 0, 0) goes to
// (2, 0, 0), then (0, 0, -2), then (0, 3, -2).
glm::mat4 Placed(const glm::vec3& at, const glm::vec3& degrees, const glm::vec3& size) {
    glm::mat4 m = glm::translate(glm::mat4(1), at);
    m = glm::rotate(m, glm::radians(degrees.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(degrees.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(degrees.z), {0, 0, 1});
    return glm::scale(m, size);
}

// Reads the table's parts; each returns the description of the first problem, or "".
class Reader {
public:
    // Keeps a reference, so the table must outlive the reader and must already hold its additions
    // when a method looks one up.
    explicit Reader(const SkinLookTable& table) : table_(table) {}

    // Collects names into two masks. With "a" as the first addition and "b" as the second, ["a",
    // "not b"] sets worn to 1 and notWorn to 2. An empty array sets no bits.
    std::string Condition(const Json& value, SkinCondition& when) const {
        // A lone name is wrapped in an array of one, so the same loop serves both forms.
        const Json names = value.is_array() ? value : Json::array({value});
        for (const Json& name : names) {
            std::string text = Text(name);
            const bool negated = text.rfind("not ", 0) == 0;
            // Only the first "not " is cut off, and what remains must match an addition's name
            // exactly.
            if (negated) text.erase(0, 4);
            const unsigned bit = table_.AdditionBit(text);
            if (!bit) return fmt::format("when: unknown addition {}", name.dump());
            (negated ? when.notWorn : when.worn) |= bit;
        }
        return {};
    }

    // Fills the piece as it goes and stops at the first problem, so after a failure the piece may
    // be half set and the caller must drop it. The JSON library keeps keys sorted, so "first"
    // means alphabetical, not the order in the file.
    std::string Piece(const Json& json, SkinPiece& piece) const {
        if (!json.is_object()) return "not an object";
        for (const auto& [key, value] : json.items()) {
            std::string problem;
            if (key == "when") {
                problem = Condition(value, piece.when);
            } else if (key == "joint") {
                const std::optional<engine::Joint> joint = engine::JointFromName(Text(value));
                if (!joint) problem = fmt::format("unknown joint {}", value.dump());
                if (joint) piece.joint = *joint;
            } else if (key == "mesh") {
                const std::optional<engine::PrimitiveMesh> mesh = PrimitiveMeshNamed(Text(value));
                if (!mesh) problem = fmt::format("unknown mesh {}", value.dump());
                if (mesh) piece.mesh = *mesh;
            } else if (key == "slot") {
                const std::optional<int> slot = SlotNamed(Text(value));
                if (!slot) problem = fmt::format("unknown slot {}", value.dump());
                if (slot) piece.slot = *slot;
            } else if (key == "at" || key == "size" || key == "turn") {
                const std::optional<glm::vec3> v = ReadVec3(value);
                if (!v) problem = fmt::format("{} {} is not [x, y, z]", key, value.dump());
                // The nested choice yields a reference to one of three vec3 members, which is then
                // assigned. The turn is in degrees, as Placed expects.
                if (v) (key == "at" ? piece.at : key == "size" ? piece.size : piece.turn) = *v;
            } else if (key == "glow") {
                if (!value.is_boolean()) problem = fmt::format("glow {} is not true or false", value.dump());
                if (value.is_boolean()) piece.glow = value.get<bool>();
            } else {
                // Refusing unknown keys makes a misspelt optional key such as "glow" show up as an
                // error, where it would otherwise silently keep its default.
                problem = fmt::format("unknown key \"{}\"", key);
            }
            if (!problem.empty()) return problem;
        }
        // "when", "turn" and "glow" are optional and keep the defaults of SkinPiece.
        for (const char* needed : {"joint", "mesh", "slot", "at", "size"}) {
            if (!json.contains(needed)) return fmt::format("no \"{}\"", needed);
        }
        return {};
    }

    // Works as Piece does, with the same need to drop the shape on failure. Here "when" and
    // "corner" are the optional keys.
    std::string Shape(const Json& json, PortraitShape& shape) const {
        if (!json.is_object()) return "not an object";
        for (const auto& [key, value] : json.items()) {
            std::string problem;
            if (key == "when") {
                problem = Condition(value, shape.when);
            } else if (key == "shape") {
                const std::string name = Text(value);
                // Within this class the plain name Shape means this method, so the enum has to be
                // written with its namespace.
                if (name == "circle")
                    shape.shape = app::Shape::Circle;
                else if (name == "rounded")
                    shape.shape = app::Shape::RoundedRect;
                else
                    problem = fmt::format("unknown shape {}", value.dump());
            } else if (key == "at" || key == "size") {
                const std::optional<glm::vec2> v = ReadVec2(value);
                if (!v) problem = fmt::format("{} {} is not [x, y]", key, value.dump());
                if (v) (key == "at" ? shape.at : shape.size) = *v;
            } else if (key == "color") {
                // A slot name makes the shape follow each skin's own colour, while a triple is the
                // same for all skins. AddSkinPortrait looks at the slot first, so the fixed colour
                // counts only while the slot is negative.
                const std::optional<int> slot = SlotNamed(Text(value));
                const std::optional<glm::vec3> rgb = ReadColor(value);
                if (slot)
                    shape.slot = *slot;
                else if (rgb)
                    shape.color = *rgb;
                else
                    problem = fmt::format("color {} is not a slot or [r, g, b] in 0..1", value.dump());
            } else if (key == "corner") {
                if (!value.is_number()) problem = fmt::format("corner {} is not a number", value.dump());
                if (value.is_number()) shape.corner = value.get<float>();
            } else {
                problem = fmt::format("unknown key \"{}\"", key);
            }
            if (!problem.empty()) return problem;
        }
        for (const char* needed : {"shape", "at", "size", "color"}) {
            if (!json.contains(needed)) return fmt::format("no \"{}\"", needed);
        }
        return {};
    }

    // The colours are left to a second pass, after the other keys. On failure the look may be half
    // filled, and FromJson resets it.
    std::string Skin(const Json& row, SkinLook& look) const {
        if (!row.is_object()) return "not an object";
        for (const auto& [key, value] : row.items()) {
            if (key == "mesh") {
                if (!value.is_string()) return fmt::format("mesh {} is not text", value.dump());
                look.meshId = value.get<std::string>();
            } else if (key == "wears") {
                if (!value.is_array()) return "\"wears\" is not an array";
                for (const Json& addition : value) {
                    const unsigned bit = table_.AdditionBit(Text(addition));
                    if (!bit) return fmt::format("unknown addition {}", addition.dump());
                    // Setting bits makes a repeated addition harmless.
                    look.wears |= bit;
                }
            } else if (key != "colors") {
                return fmt::format("unknown key \"{}\"", key);
            }
        }
        // An empty name is refused like an absent one, since Find tells skins apart by this text.
        if (look.meshId.empty()) return "no \"mesh\"";
        const auto colors = row.find("colors");
        if (colors == row.end() || !colors->is_object()) return "no \"colors\" object";
        for (const auto& [slot, value] : colors->items()) {
            const std::optional<int> index = SlotNamed(slot);
            if (!index) return fmt::format("unknown slot \"{}\"", slot);
            const std::optional<glm::vec3> rgb = ReadColor(value);
            if (!rgb) return fmt::format("{} {} is not [r, g, b] in 0..1", slot, value.dump());
            look.colors[static_cast<size_t>(*index)] = *rgb;
        }
        // Unknown slots were refused above, so passing this check means that the object holds
        // exactly the names in kSlotNames.
        for (std::string_view slot : kSlotNames) {
            if (!colors->contains(std::string(slot))) return fmt::format("no \"{}\" colour", slot);
        }
        return {};
    }

private:
    const SkinLookTable& table_;
};

}  // namespace

// Problems are added to `errors`, and what was already there stays. Without a "skins" array
// nothing else is read and the table keeps its defaults.
SkinLookTable SkinLookTable::FromJson(const Json& document, std::vector<std::string>& errors) {
    SkinLookTable table;
    const auto skins = document.is_object() ? document.find("skins") : document.end();
    if (skins == document.end() || !skins->is_array()) {
        errors.push_back("no \"skins\" array");
        return table;
    }
    if (const auto additions = document.find("additions"); additions != document.end()) {
        for (const Json& name : additions->is_array() ? *additions : Json::array()) {
            // A refused name takes no place, so it uses up no bit. The limit keeps the shift in
            // AdditionBit below 32.
            if (!name.is_string() || table.additions_.size() == kMaxAdditions)
                errors.push_back(fmt::format("addition {} is not text or one too many", name.dump()));
            else
                table.additions_.push_back(name.get<std::string>());
        }
    }
    // An absent key or a bad value leaves the table's default colour; only the bad value is
    // reported.
    for (auto [key, colour] :
         {std::pair{"lockedShade", &table.lockedShade_}, std::pair{"lockColor", &table.lockColor_}}) {
        const auto value = document.find(key);
        if (value == document.end()) continue;
        if (const std::optional<glm::vec3> rgb = ReadColor(*value))
            *colour = *rgb;
        else
            errors.push_back(fmt::format("{} {} is not [r, g, b] in 0..1", key, value->dump()));
    }
    // Must come after the additions are read, or each name in a condition or in "wears" would be
    // unknown.
    const Reader reader(table);
    // A missing key or a value that is not an array counts as an empty list, without an error.
    const auto list = [&](const char* key) {
        const auto value = document.find(key);
        return value != document.end() && value->is_array() ? *value : Json::array();
    };
    const Json pieces = list("pieces"), portrait = list("portrait");
    for (size_t i = 0; i < pieces.size(); ++i) {
        SkinPiece piece;
        const std::string problem = reader.Piece(pieces[i], piece);
        if (problem.empty())
            table.pieces_.push_back(piece);
        else
            errors.push_back(fmt::format("piece {}: {}; left out", i + 1, problem));
    }
    for (size_t i = 0; i < portrait.size(); ++i) {
        PortraitShape shape;
        const std::string problem = reader.Shape(portrait[i], shape);
        if (problem.empty())
            table.portrait_.push_back(shape);
        else
            errors.push_back(fmt::format("portrait shape {}: {}; left out", i + 1, problem));
    }
    // A skin that fails still gets an entry, because At finds skins by position: were entry 1 left
    // out, "skin_portrait_2" would show the wrong skin or none. Skins are therefore numbered from
    // 0 in the messages, while pieces and shapes count from 1.
    for (size_t i = 0; i < skins->size(); ++i) {
        SkinLook look;
        const std::string problem = reader.Skin((*skins)[i], look);
        if (!problem.empty()) {
            errors.push_back(fmt::format("skin {}: {}; drawn grey", i, problem));
            const Json& row = (*skins)[i];
            // Drops colours and additions read before the problem, then saves the mesh name if it
            // is text, so that Find can still reach the skin. The object check is needed because
            // value() throws on other types.
            look = {};
            if (row.is_object()) look.meshId = Text(row.value("mesh", Json()));
        }
        table.skins_.push_back(std::move(look));
    }
    return table;
}

// The table is assigned inside the callback, so it stays empty if the callback is not run.
SkinLookTable SkinLookTable::Load(const std::filesystem::path& file) {
    SkinLookTable table;
    ReadLooksTable(
        file, "skin looks", "skins wear nothing and have no portraits",
        [&](const Json& document, std::vector<std::string>& errors) { table = FromJson(document, errors); });
    return table;
}

// The first of several skins with the same mesh wins. The pointer leads into the table's own
// vector and is valid only as long as that is unchanged.
const SkinLook* SkinLookTable::Find(std::string_view meshId) const {
    for (const SkinLook& look : skins_) {
        if (look.meshId == meshId) return &look;
    }
    return nullptr;
}

// The sign is tested before the cast, since a negative number would turn into a huge index.
const SkinLook* SkinLookTable::At(int number) const {
    return number >= 0 && number < static_cast<int>(skins_.size()) ? &skins_[static_cast<size_t>(number)]
                                                                   : nullptr;
}

// The third name gives 1 << 2, which is 4. Zero means unknown, and a name listed twice gives the
// bit of its first place.
unsigned SkinLookTable::AdditionBit(std::string_view name) const {
    const auto at = std::find(additions_.begin(), additions_.end(), name);
    return at == additions_.end() ? 0u : 1u << static_cast<unsigned>(at - additions_.begin());
}

// Loaded on the first call and kept until the program ends, so pointers from Find and At stay
// valid, and later changes to the file are not seen.
const SkinLookTable& SkinLooks() {
    static const SkinLookTable table =
        SkinLookTable::Load(engine::Resources::FileOf("Data/SkinLooks", "json"));
    return table;
}

// Adds to `out` without clearing it, and adds nothing for a mesh that has no look.
void AppendSkinExtras(std::string_view meshId, const glm::mat4& objectToWorld, const engine::Pose& pose,
                      const std::vector<engine::Material>& materials,
                      std::vector<engine::MeshInstance>& out) {
    const SkinLook* look = SkinLooks().Find(meshId);
    if (!look) return;
    // A slot with no material, or one without a name, takes the colour of material 0: with three
    // materials, slot 5 does. With no materials at all it is grey. The look's own colours are not
    // used here, only in portraits.
    const auto slot = [&](int s) {
        if (materials.empty()) return engine::Rgba(0.6f, 0.6f, 0.6f, 1);
        const auto i = static_cast<size_t>(s);
        return i < materials.size() && !materials[i].name.empty() ? materials[i].color : materials[0].color;
    };
    const std::array<glm::mat4, engine::kJointCount> joints = engine::JointMatrices(pose);
    for (const SkinPiece& p : SkinLooks().Pieces()) {
        if (!p.when.HoldsFor(look->wears)) continue;
        engine::MeshInstance piece;
        // Read from the right: the piece is placed relative to its joint, the joint's matrix
        // brings it into the figure's space, and the last step takes it into the world.
        piece.world = objectToWorld * joints[static_cast<size_t>(p.joint)] * Placed(p.at, p.turn, p.size);
        piece.color = slot(p.slot);
        piece.mesh = p.mesh;
        // A visor whose slot was emptied does not glow.
        piece.emissive = p.glow && p.slot < static_cast<int>(materials.size()) &&
                         !materials[static_cast<size_t>(p.slot)].name.empty();
        out.push_back(piece);
    }
}

// Takes names such as "skin_portrait_2" and "skin_portrait_2_locked". Returns false, with the
// batch untouched, for a name without the prefix, without a number or with a number no skin has.
bool AddSkinPortrait(QuadBatch& batch, std::string_view sprite, const engine::PixelRect& rect, float alpha) {
    constexpr std::string_view kPrefix = "skin_portrait_";
    if (sprite.substr(0, kPrefix.size()) != kPrefix) return false;
    std::string_view rest = sprite.substr(kPrefix.size());
    int number = -1;
    // Parses within the view, which need not end in a null, and stops at the first character that
    // is not a digit. `end` then marks where the suffix begins.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    const SkinLookTable& table = SkinLooks();
    const SkinLook* look = error == std::errc() ? table.At(number) : nullptr;
    if (!look) return false;
    const bool locked = rest.substr(static_cast<size_t>(end - rest.data())) == "_locked";

    // A square fitted in the rect; shapes are placed in units of its half side.
    const float side = std::min(rect.width, rect.height);
    const glm::vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const float h = side / 2;
    for (const PortraitShape& shape : table.Portrait()) {
        if (!shape.when.HoldsFor(look->wears)) continue;
        const glm::vec3 c = shape.slot >= 0 ? look->colors[static_cast<size_t>(shape.slot)] : shape.color;
        // In a 200 by 100 rect at the origin, h is 50 and the centre is (100, 50). A shape at (0,
        // -0.5) of size (1, 0.4) then starts at (75, 15) and is 50 by 20 pixels.
        const engine::PixelRect r{centre.x + (shape.at.x - shape.size.x / 2) * h,
                                  centre.y + (shape.at.y - shape.size.y / 2) * h, shape.size.x * h,
                                  shape.size.y * h};
        // Locking multiplies each colour channel by the shade and leaves the opacity alone.
        batch.AddRect(r, glm::vec4(locked ? c * table.LockedShade() : c, alpha), shape.shape, kFullQuad, -1,
                      0, shape.corner);
    }
    if (locked) {
        // Centred, as each offset is half the mark's size: with h at 50 it is 30 by 35 pixels. It
        // is added after the shapes so that it lies over them.
        const engine::PixelRect mark{centre.x - 0.3f * h, centre.y - 0.35f * h, 0.6f * h, 0.7f * h};
        batch.AddRect(mark, glm::vec4(table.LockColor(), alpha * 0.9f), IconShape(Icon::LevelLocked));
    }
    // Also reached when no shape's condition held, so true means the name was recognised, not that
    // something was drawn.
    return true;
}

}  // namespace app

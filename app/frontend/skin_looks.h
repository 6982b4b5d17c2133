#pragma once
// The looks of the ninja's skins beyond the figure's body (figure.h): what each skin adds on
// the body (a headband with tails, a belt, ears, a helmet with a crest, shoulder pads, a glowing
// visor, a face mask) and its portrait on the store's cards.
//
// The looks are a table in the asset folder, Data/SkinLooks.json, which tools/make_store.py
// reads too for the skins' material sets, so each colour is written once:
//
//   {"additions": ["headband", "long tails", "belt", ...],
//    "lockedShade": [0.42, 0.42, 0.48], "lockColor": [0.9, 0.9, 0.95],
//    "pieces": [{"when": "belt", "joint": "hips", "mesh": "cylinder", "slot": "accent",
//                "at": [0, 0.08, 0], "size": [0.375, 0.035, 0.285]}, ...],
//    "portrait": [{"when": ["not mask", "visor"], "shape": "rounded", "at": [0, 0.02],
//                  "size": [1.3, 0.3], "color": "face"}, ...],
//    "skins": [{"mesh": "skin_shadow", "wears": ["headband", "belt"],
//               "colors": {"suit": [0.13, 0.14, 0.2], "hood": [...], ..., "trim": [...]}}, ...]}
//
// A skin is a figure whose mesh id is its row's "mesh"; "wears" names some of the "additions";
// "colors" gives its eight material slots by name (suit, hood, sleeves, trousers, boots, face,
// accent, trim). A piece or portrait shape is drawn for a skin when its "when" holds: each name
// in it worn, each "not NAME" not worn (no "when": always).
//   pieces    on the figure, in order: on a joint (its clip-file name, rig.h), a mesh ("cube",
//             "sphere", "capsule", "cylinder"), "at" its centre and "size" in the joint's
//             frame, "turn" degrees (about y, then x, then z), coloured by the renderer's
//             material "slot" (an empty or missing one takes slot 0); "glow": true lights it
//             unless its slot was emptied (a store silhouette)
//   portrait  the card's picture, in order: "circle" or "rounded" shapes placed in units of the
//             half side of the square fitted in the card's image, "color" a slot's colour of the
//             skin or [r, g, b], "corner" for a rounded shape (default 1)
// Portraits are the interface sprites "skin_portrait_<n>" and "skin_portrait_<n>_locked" (n the
// skin's number, its row): skin n's portrait, or for a locked skin the same in its colours
// times "lockedShade" under a lock in "lockColor".
//
// Anything that cannot be read is reported naming the file and the entry: a bad skin is drawn
// grey and wears nothing, a bad piece or shape is left out; a missing file leaves every skin
// without additions or portrait.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "app/frontend/ui_batch.h"
#include "engine/animation/rig.h"
#include "engine/render/registry.h"
#include "engine/screen/screen.h"

namespace app {

/// When a piece or a portrait shape is drawn: every bit of `worn` worn and no bit of `notWorn`
/// (bits numbered as the table's additions).
struct SkinCondition {
    unsigned worn = 0;
    unsigned notWorn = 0;
    bool HoldsFor(unsigned wears) const { return (wears & worn) == worn && (wears & notWorn) == 0; }
};

/// One skin: its mesh id, the additions it wears (bits) and its eight slots' colours.
struct SkinLook {
    std::string meshId;
    unsigned wears = 0;
    std::array<glm::vec3, 8> colors;
    SkinLook() { colors.fill(glm::vec3(0.6f)); }
};

/// A piece added on the figure (see above).
struct SkinPiece {
    SkinCondition when;
    engine::Joint joint = engine::Joint::Head;
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Sphere;
    int slot = 0;
    glm::vec3 at{0}, size{1}, turn{0};
    bool glow = false;
};

/// A shape of the portrait (see above).
struct PortraitShape {
    SkinCondition when;
    Shape shape = Shape::Circle;
    glm::vec2 at{0}, size{1};
    int slot = -1;  ///< the skin's slot whose colour it takes; -1: `color`
    glm::vec3 color{0.6f};
    float corner = 1;
};

/// The skin-look table (format above).
class SkinLookTable {
public:
    /// Reads `document`, appending each problem to `errors` as one line naming the entry
    /// ("skin 3: unknown addition \"horns\"; drawn grey").
    static SkinLookTable FromJson(const nlohmann::json& document, std::vector<std::string>& errors);
    /// Reads the table file `file`, logging every problem as an error naming the file; a
    /// missing or unreadable file gives no skins.
    static SkinLookTable Load(const std::filesystem::path& file);

    /// The skin whose mesh id is `meshId`; null for none.
    const SkinLook* Find(std::string_view meshId) const;
    /// Skin number `number`; null past the end.
    const SkinLook* At(int number) const;
    size_t Count() const { return skins_.size(); }
    /// The bit of the addition named `name`; 0 for none.
    unsigned AdditionBit(std::string_view name) const;

    const std::vector<SkinPiece>& Pieces() const { return pieces_; }
    const std::vector<PortraitShape>& Portrait() const { return portrait_; }
    glm::vec3 LockedShade() const { return lockedShade_; }
    glm::vec3 LockColor() const { return lockColor_; }

private:
    std::vector<std::string> additions_;
    std::vector<SkinLook> skins_;
    std::vector<SkinPiece> pieces_;
    std::vector<PortraitShape> portrait_;
    glm::vec3 lockedShade_{0.45f};
    glm::vec3 lockColor_{0.9f};
};

/// The table of the asset folder (Data/SkinLooks.json under engine::Resources::Root()), read
/// on first use and kept for the run.
const SkinLookTable& SkinLooks();

/// Appends the additions of the skin named by `meshId` to `out` (nothing for other figures),
/// placed on the joints of `pose` like the figure's own pieces.
void AppendSkinExtras(std::string_view meshId, const glm::mat4& objectToWorld, const engine::Pose& pose,
                      const std::vector<engine::Material>& materials, std::vector<engine::MeshInstance>& out);

/// Draws the portrait sprite `sprite` fitted in `rect` (pixels) with opacity `alpha` and returns
/// true; false, drawing nothing, when `sprite` is not a portrait.
bool AddSkinPortrait(QuadBatch& batch, std::string_view sprite, const engine::PixelRect& rect, float alpha);

}  // namespace app

#pragma once
// The looks of the ninja's ten skins beyond the figure's body (figure.h): what each skin adds on
// the body (a headband with tails, a belt, ears, a helmet with a crest, shoulder pads, a glowing
// visor, a face mask) and its portrait on the store's cards.
//
// The skins are a table in the asset folder, Data/SkinLooks.json, which tools/make_store.py
// reads too for the skins' material sets, so each colour is written once:
//
//   {"lockedShade": [0.42, 0.42, 0.48],
//    "skins": [{"mesh": "skin_shadow", "wears": ["headband", "belt"],
//               "colors": {"suit": [0.13, 0.14, 0.2], "hood": [...], ..., "trim": [...]}}, ...]}
//
// A skin is a figure whose mesh id is its row's "mesh" ("skin_shadow", "skin_circuit", ...);
// "wears" picks its additions ("headband", "long tails", "belt", "ears", "helmet", "pads",
// "visor", "mask"); "colors" gives its eight slots by name (suit, hood, sleeves, trousers,
// boots, face, accent, trim). A skin that cannot be read is reported naming the file and the
// skin and drawn grey, wearing nothing; a missing file leaves every skin without additions or
// portrait. How each addition and the portrait are shaped is drawn here. Its additions are coloured by the
// renderer's material slots 6 (accent: headband, belt) and 7 (trim: ears, crest, pads, mask), the visor by
// slot 5 (face); an empty or missing slot takes slot 0.
//
// Portraits are the interface sprites "skin_portrait_<n>" and "skin_portrait_<n>_locked" (n the
// skin's number, its row in the table): the hooded head of skin n in its hood, face, accent and
// trim colours, or in those times "lockedShade" under a lock for a locked skin.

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

/// What a skin adds to the figure (its row's "wears"), as bits.
enum SkinExtra : unsigned {
    kHeadband = 1u << 0,
    kLongTails = 1u << 1,
    kBelt = 1u << 2,
    kEars = 1u << 3,
    kHelmet = 1u << 4,
    kPads = 1u << 5,
    kVisor = 1u << 6,
    kMask = 1u << 7,
};

/// One skin of the table: its mesh id, its additions (SkinExtra bits) and its portrait's
/// colours, slots 1, 5, 6 and 7 of its material set. A skin that cannot be read is grey and
/// wears nothing.
struct SkinLook {
    std::string meshId;
    unsigned extras = 0;
    glm::vec3 hood{0.6f}, face{0.6f}, accent{0.6f}, trim{0.6f};
};

/// The skins of a skin-look table (format above), by number.
class SkinLookTable {
public:
    /// Reads `document`, appending each problem to `errors` as one line naming the skin
    /// ("skin 3: unknown addition \"horns\"; drawn grey").
    static SkinLookTable FromJson(const nlohmann::json& document, std::vector<std::string>& errors);
    /// Reads the table file `file`, logging every problem as an error naming the file; a
    /// missing or unreadable file gives no skins.
    static SkinLookTable Load(const std::filesystem::path& file);

    /// The skin whose mesh id is `meshId`; null for none.
    const SkinLook* Find(std::string_view meshId) const;
    /// Skin number `number`; null past the end.
    const SkinLook* At(int number) const;
    /// What a locked skin's colours are multiplied by.
    glm::vec3 LockedShade() const { return lockedShade_; }
    size_t Count() const { return skins_.size(); }

private:
    std::vector<SkinLook> skins_;
    glm::vec3 lockedShade_{0.45f};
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

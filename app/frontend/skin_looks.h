#pragma once
// The looks of the ninja's ten skins beyond the figure's body (figure.h): what each skin adds on
// the body (a headband with tails, a belt, ears, a helmet with a crest, shoulder pads, a glowing
// visor, a face mask) and its portrait on the store's cards.
//
// A skin is a figure whose mesh id is "skin_<name>" ("skin_shadow", "skin_circuit", ...; the
// list is the scene's, tools/make_store.py). Its additions are coloured by the renderer's
// material slots 6 (accent: headband, belt) and 7 (trim: ears, crest, pads, mask), the visor by
// slot 5 (face); an empty or missing slot takes slot 0.
//
// Portraits are the interface sprites "skin_portrait_<n>" and "skin_portrait_<n>_locked" (n the
// skin's number, 0 to 9): the hooded head of skin n in its colours, or in its colours dimmed
// under a lock for a locked skin. Their colours follow the skins' material sets in tools/make_store.py.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/frontend/ui_batch.h"
#include "engine/animation/rig.h"
#include "engine/render/registry.h"
#include "engine/screen/screen.h"

namespace app {

/// Appends the additions of the skin named by `meshId` to `out` (nothing for other figures),
/// placed on the joints of `pose` like the figure's own pieces.
void AppendSkinExtras(std::string_view meshId, const glm::mat4& objectToWorld, const engine::Pose& pose,
                      const std::vector<engine::Material>& materials, std::vector<engine::MeshInstance>& out);

/// Draws the portrait sprite `sprite` fitted in `rect` (pixels) with opacity `alpha` and returns
/// true; false, drawing nothing, when `sprite` is not a portrait.
bool AddSkinPortrait(QuadBatch& batch, std::string_view sprite, const engine::PixelRect& rect, float alpha);

}  // namespace app

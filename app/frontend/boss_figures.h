#pragma once
// What the three bosses wear on top of their figure (figure.h), so a player knows each at a
// glance: the Sensei, an old master with a long white beard, white brows and a topknot; the
// angry ninja, hooded, with slanted brows over its eye slit and a long red scarf; the winter
// samurai, massive, in a horned helmet with a gold crest, a face guard and shoulder plates.
// The pieces carry their own colours; the body's colours come from the renderer's materials.

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "app/frontend/figure.h"
#include "engine/animation/rig.h"
#include "engine/render/registry.h"

namespace app {

/// Whether `style` is a boss's.
bool IsBossStyle(FigureStyle style);

/// The style whose body and face a boss's figure is built from.
FigureStyle BaseStyleOf(FigureStyle style);

/// Appends the boss's own pieces, on the joints `joints` (engine::JointMatrices of the pose)
/// placed by `objectToWorld`, to `out`; nothing for a style that is no boss's.
void AppendBossPieces(FigureStyle style, const glm::mat4& objectToWorld,
                      const std::array<glm::mat4, engine::kJointCount>& joints,
                      std::vector<engine::MeshInstance>& out);

}  // namespace app

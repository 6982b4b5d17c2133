#pragma once
// The humanoid figure drawn for a skinned mesh renderer: primitive meshes on the bones of the
// rig (engine/animation/rig.h), placed by the animator's pose, in the sturdy proportions that
// read at phone size: a big round head, a rounded chest and belly, thick limbs, fists and shoes.
//
// The head is the first sphere of the list and the highest piece centre. Material slots colour
// the pieces by part:
//   0 torso (spine, chest)   1 head (neck, head, hands)   2 arms   3 legs (hips, thighs, shins)
//   4 feet   5 face (the ninja's eye slit, the enemy's face band, the hostage's hair)
// A part whose slot is missing takes slot 0, except the face, which takes a skin tone; with no
// materials the figure is grey. The eyes are always near black.
//
// The figure's look (figure_looks.h, chosen by the renderer's mesh id in Data/FigureLooks.json)
// names its body: the enemy wears a wide face band, the hostage has a bare face and hair, the
// ninja is hooded with an eye slit. Every body has the same pieces, so the count is the same;
// a look may add pieces of its own on top (the bosses' beards, helmets and scarves).

#include <vector>

#include <glm/glm.hpp>

#include "app/frontend/figure_looks.h"
#include "engine/animation/rig.h"
#include "engine/render/registry.h"

namespace app {

/// Number of pieces a figure's body adds (a look's worn pieces come on top).
int FigurePieceCount();

/// Where a figure touches the ground, for its shadow: the point under its hips at the height
/// of the soles of its lower foot (world units), and its size relative to the rig (1: as laid
/// out in rig.h).
struct FigureFootprint {
    glm::vec3 centre{0};
    float scale = 1;
};

/// Appends the pieces of a figure of look `look` in `pose`, placed by `objectToWorld`, to `out`
/// (its body's, then those it wears), and returns where it stands.
FigureFootprint AppendFigure(const glm::mat4& objectToWorld, const engine::Pose& pose,
                             const std::vector<engine::Material>& materials,
                             std::vector<engine::MeshInstance>& out, const FigureLook& look = {});

}  // namespace app

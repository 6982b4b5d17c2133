#pragma once
// The humanoid figure drawn for a skinned mesh renderer: one primitive mesh per bone of the
// rig (engine/animation/rig.h), placed by the animator's pose.
//
// Pieces: boxes for the hips, spine, chest and feet, a sphere for the head, capsules for the
// neck and limbs. Material slots colour them by body part:
//   0 torso (hips, spine, chest)   1 skin (neck, head, hands)   2 arms   3 legs   4 feet
// A part whose slot is missing takes slot 0; with no materials the figure is grey.

#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/rig.h"
#include "engine/render/registry.h"

namespace app {

/// Number of pieces a figure adds.
int FigurePieceCount();

/// Appends the pieces of a figure in `pose`, placed by `objectToWorld`, to `out`.
void AppendFigure(const glm::mat4& objectToWorld, const engine::Pose& pose,
                  const std::vector<engine::Material>& materials, std::vector<engine::MeshInstance>& out);

}  // namespace app

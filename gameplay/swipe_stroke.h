#pragma once
// Drawing a stroke on a line renderer: the technique shared by free drawing (SwipeLine) and the
// slow-motion zones (SlowMotionMode), each on its own renderer.
//
// A stroke's points are world positions in the level plane. `indexLineRenderer` is the index of
// the stroke's last point, so the renderer holds indexLineRenderer + 1 points while drawing.
// "Hidden" means the renderer component is disabled. Every point accepted after the first moves
// the pointer markers (PointersController), when the scene has them.

#include <vector>

#include <glm/glm.hpp>

#include "engine/object/ref.h"
#include "engine/render/renderers.h"

namespace Game {

/// Copies of finished strokes, kept on screen by the component that drew them.
using KeptLines = std::vector<engine::Ref<engine::LineRenderer>>;

/// Squared distance (world units²) a new point must exceed from the stroke's last point: the
/// finger has to move more than 0.1 units.
constexpr float kMinStrokeStepSquared = 0.01f;

/// The primary pointer's position now, in pixels (origin bottom-left); (0, 0) without the
/// engine's pointer input.
glm::vec2 PointerPosition();

/// Puts the stroke's point `indexLineRenderer` at `point`: hides the line, sets the point, shows
/// the line. Starts a stroke, or lets one go on from the finger's new place.
void PlaceStrokePoint(engine::LineRenderer& line, int indexLineRenderer, const glm::vec3& point);

/// Appends `point` to the stroke unless it lies within 0.1 units of the stroke's last point.
/// When appended: indexLineRenderer and the point count grow by one, the pointer markers follow
/// (SetFirstLine at two points, UpdateEnd after that), the line is shown, and true is returned.
bool ExtendStroke(engine::LineRenderer& line, int& indexLineRenderer, const glm::vec3& point);

/// Hides the line, leaves it a single point and sets indexLineRenderer to 0.
void ClearStroke(engine::LineRenderer& line, int& indexLineRenderer);

/// End of a stroke: a shown line of more than one point is copied (its object is instantiated,
/// so the renderer's object should carry nothing but the renderer) and the copy added to `kept`;
/// then ClearStroke.
void FinishStroke(engine::LineRenderer& line, int& indexLineRenderer, KeptLines& kept);

/// Destroys the object of every kept copy and empties the list.
void DestroyKeptLines(KeptLines& kept);

/// Real seconds a line takes to fade out once its use is over.
constexpr float kLineFadeSeconds = 0.4f;

/// Fades `line` out over `seconds` of real time (the alpha of both its colours to 0), so a kept
/// copy whose use is over leaves the screen before the restart destroys it. A fade under way
/// is replaced by one from the line's colours now.
void FadeOutLine(engine::LineRenderer& line, float seconds = kLineFadeSeconds);
/// FadeOutLine on every kept copy.
void FadeKeptLines(const KeptLines& kept);

}  // namespace Game

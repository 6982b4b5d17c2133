/*
 * Grows a line on a renderer point by point, turns the finished line into a separate copy, and
 * fades or destroys such copies. The caller owns the index and the list of copies, and must pass
 * the same index with the same renderer each time. A stroke runs from PlaceStrokePoint through
 * repeated ExtendStroke calls to FinishStroke, which resets the renderer for the next one.
 */
#include "gameplay/swipe_stroke.h"

#include <memory>

#include "engine/assets/instantiate.h"
#include "engine/input/input.h"
#include "engine/object/world.h"
#include "engine/tween/tween.h"
#include "gameplay/pointers_controller.h"

namespace Game {

glm::vec2 PointerPosition() {
    if (!engine::World::HasCurrent()) return glm::vec2(0.0f);
    const auto* input = engine::World::Current().GetModule<engine::Input>();
    return input ? input->Position() : glm::vec2(0.0f);
}

void PlaceStrokePoint(engine::LineRenderer& line, int indexLineRenderer, const glm::vec3& point) {
    line.SetEnabled(false);
    line.SetPosition(indexLineRenderer, point);
    line.SetEnabled(true);
}

bool ExtendStroke(engine::LineRenderer& line, int& indexLineRenderer, const glm::vec3& point) {
    const glm::vec3 fromLast = point - line.Position(indexLineRenderer);
    // Measured from the last accepted point, so slow small moves add up until they pass the limit:
    // 0.05 units gives 0.0025 and is rejected, 0.2 gives 0.04 and is accepted.
    if (glm::dot(fromLast, fromLast) <= kMinStrokeStepSquared) return false;
    ++indexLineRenderer;
    line.SetPositionCount(line.PositionCount() + 1);
    line.SetPosition(indexLineRenderer, point);
    if (PointersController* pointers = PointersController::Instance()) {
        if (line.PositionCount() == 2) {
            pointers->SetFirstLine(line.Position(0), line.Position(1));
        } else {
            pointers->UpdateEnd(line.Position(indexLineRenderer - 1), line.Position(indexLineRenderer));
        }
    }
    if (!line.Enabled()) line.SetEnabled(true);
    return true;
}

void ClearStroke(engine::LineRenderer& line, int& indexLineRenderer) {
    line.SetEnabled(false);
    line.SetPositionCount(1);
    indexLineRenderer = 0;
}

void FinishStroke(engine::LineRenderer& line, int& indexLineRenderer, KeptLines& kept) {
    // The copy has to be made before ClearStroke cuts the points to one; a tap has a single point
    // and leaves no copy.
    if (line.PositionCount() > 1 && line.Enabled()) {
        if (engine::Object* copy = engine::Instantiate(line.object())) {
            kept.emplace_back(copy->GetComponent<engine::LineRenderer>());
        }
    }
    ClearStroke(line, indexLineRenderer);
}

void DestroyKeptLines(KeptLines& kept) {
    for (const auto& copy : kept) {
        if (copy) copy->world().Destroy(copy->object());
    }
    kept.clear();
}

void FadeOutLine(engine::LineRenderer& line, float seconds) {
    engine::TweenEngine& tweens = line.world().tweens();
    tweens.KillTarget(&line);
    const engine::Rgba start = line.StartColor(), end = line.EndColor();
    // The line is held by reference, so the life watch set below ties the tween to it in case the
    // copy is destroyed mid-fade.
    auto faded = [start, end, &line](float strength) {
        line.SetColors({start.r, start.g, start.b, start.a * strength},
                       {end.r, end.g, end.b, end.a * strength});
    };
    // Both tween callbacks outlive this call and share the current strength, so it lives on the
    // heap.
    auto strength = std::make_shared<float>(1.0f);
    tweens
        .To([strength] { return *strength; },
            [strength, faded](float s) {
                *strength = s;
                faded(s);
            },
            0.0f, seconds)
        .SetClock(engine::TweenClock::Real)
        .SetTarget(&line)
        .SetLifeWatch(line.Watch());
}

void FadeKeptLines(const KeptLines& kept) {
    for (const auto& copy : kept) {
        if (copy) FadeOutLine(*copy);
    }
}

}  // namespace Game

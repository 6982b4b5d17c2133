#pragma once
// Trails: a ribbon behind a moving object.
//
// Each frame (LateUpdate, after everything that moves objects) a trail that is emitting adds
// its object's world position, stamped with the scaled time; points older than Time() seconds
// of scaled time are dropped. The ribbon is drawn from the newest point (the head, start width
// and colour) to the oldest (end colour), so it fades out with age.

#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/render/render_component.h"

namespace engine {

struct TrailPoint {
    glm::vec3 position{0};  ///< world position
    double time = 0;        ///< scaled time when it was recorded, in seconds
};

class TrailRenderer : public RenderComponent {
public:
    TrailRenderer() : RenderComponent(RenderKind::Trail) {}
    static void Describe(FieldTable<TrailRenderer>& t);

    /// Seconds of scaled time a point lives.
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    /// Width of the ribbon in world units.
    float Width() const { return width_; }
    void SetWidth(float width) { width_ = width; }
    /// Colours at the head and at the tail (alpha included).
    Rgba StartColor() const { return startColor_; }
    Rgba EndColor() const { return endColor_; }
    void SetColors(Rgba start, Rgba end) {
        startColor_ = start;
        endColor_ = end;
    }
    /// The colour at `fraction` of the way from the head (0) to the tail (1).
    Rgba ColorAt(float fraction) const;
    /// While false no points are added; the existing ones still age out.
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }

    /// The recorded points, oldest first.
    const std::vector<TrailPoint>& Points() const { return points_; }
    /// Drops every point (after a teleport, say).
    void Clear() { points_.clear(); }

    void LateUpdate() override;

private:
    float time_ = 1;
    float width_ = 0.1f;
    Rgba startColor_{1};
    Rgba endColor_{1, 1, 1, 0};
    bool emitting_ = true;
    std::vector<TrailPoint> points_;
};

}  // namespace engine

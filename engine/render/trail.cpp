/*
 * Records where an object has been and blends the colour along the resulting ribbon. LateUpdate
 * adds at the back of the point list and removes from the front, so the times stay in order and
 * expiry can stop at the first live point.
 */
#include "engine/render/trail.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/object/world.h"

namespace engine {

void TrailRenderer::Describe(FieldTable<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time_)
        .Field("width", &TrailRenderer::width_)
        .Field("startColor", &TrailRenderer::startColor_)
        .Field("endColor", &TrailRenderer::endColor_)
        .Field("emitting", &TrailRenderer::emitting_);
    t.Action("Clear", &TrailRenderer::Clear);
}

Rgba TrailRenderer::ColorAt(float fraction) const {
    return glm::mix(startColor_, endColor_, std::clamp(fraction, 0.0f, 1.0f));
}

void TrailRenderer::LateUpdate() {
    const double now = world().time().ScaledTime();
    if (emitting_) {
        // While scaled time stands still (pause) the head follows the object instead of
        // piling up points that would never age out.
        if (!points_.empty() && points_.back().time == now) {
            points_.back().position = transform().Position();
        } else {
            points_.push_back({transform().Position(), now});
        }
    }
    // Runs even when not emitting. With a lifetime of 1 and now at 5.0, a point from 3.9 goes and
    // one from 4.0 stays.
    const auto firstLive = std::find_if(points_.begin(), points_.end(),
                                        [&](const TrailPoint& p) { return now - p.time <= time_; });
    points_.erase(points_.begin(), firstLive);
}

}  // namespace engine

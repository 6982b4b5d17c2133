#include "engine/tween/internal/path.h"

#include <algorithm>
#include <cmath>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<glm::vec3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(resolution, 1)) {
    if (points_.empty()) points_.emplace_back(0.0f);
    const size_t segments = points_.size() - 1;
    lengths_.reserve(segments * resolution_ + 1);
    lengths_.push_back(0);
    glm::vec3 previous = points_.front();
    for (size_t s = 0; s < segments; ++s) {
        for (int i = 1; i <= resolution_; ++i) {
            const glm::vec3 p = Evaluate(s, static_cast<float>(i) / resolution_);
            lengths_.push_back(lengths_.back() + glm::length(p - previous));
            previous = p;
        }
    }
}

glm::vec3 CatmullRomPath::Evaluate(size_t segment, float u) const {
    const size_t last = points_.size() - 1;
    const glm::vec3& p0 = points_[segment == 0 ? 0 : segment - 1];
    const glm::vec3& p1 = points_[segment];
    const glm::vec3& p2 = points_[segment + 1];
    const glm::vec3& p3 = points_[std::min(segment + 2, last)];
    // Pinned ends keep the curve on the control points despite rounding in the polynomial.
    if (u <= 0) return p1;
    if (u >= 1) return p2;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 CatmullRomPath::At(float fraction) const {
    if (points_.size() == 1) return points_.front();
    const float total = Length();
    if (fraction <= 0 || total <= 0) return points_.front();
    if (fraction >= 1) return points_.back();
    const float distance = fraction * total;
    // First sample at or beyond the distance; the point lies between it and the sample before.
    const auto next = std::lower_bound(lengths_.begin() + 1, lengths_.end(), distance);
    const size_t j = std::min<size_t>(next - lengths_.begin(), lengths_.size() - 1);
    const size_t segment = (j - 1) / resolution_;
    const float step = 1.0f / resolution_;
    float lowU = static_cast<float>((j - 1) % resolution_) * step;
    float highU = lowU + step;
    const glm::vec3 from = Evaluate(segment, lowU);
    const float want = distance - lengths_[j - 1];
    float lowMiss = -want;
    float highMiss = lengths_[j] - lengths_[j - 1] - want;
    if (highMiss <= 0) return Evaluate(segment, highU);
    // The curve's speed in its parameter changes within a sample (sharply near tight turns), so
    // interpolating the parameter linearly would make the speed uneven; a few false-position
    // steps find the parameter whose distance from the sample matches instead.
    float u = lowU;
    for (int i = 0; i < 4; ++i) {
        u = lowU + (highU - lowU) * (-lowMiss / (highMiss - lowMiss));
        const float miss = glm::distance(Evaluate(segment, u), from) - want;
        if (miss < 0) {
            lowU = u;
            lowMiss = miss;
        } else {
            highU = u;
            highMiss = miss;
        }
    }
    return Evaluate(segment, u);
}

}  // namespace engine

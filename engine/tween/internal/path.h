#pragma once
// A Catmull-Rom spline through a list of points, walked by distance.
//
// The curve passes through every point in order (uniform Catmull-Rom; the first and last
// points are repeated to give the end segments their tangents). Each segment is sampled a fixed
// number of times into a table of cumulative chord lengths, so a fraction of the total length
// maps to a point at that distance along the curve and equal steps of fraction move equal
// distances, to within the sampling error.

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class CatmullRomPath {
public:
    /// Path through `points` in order. `resolution` is the number of samples per segment
    /// (values below 1 count as 1); more samples make the speed more even. An empty list gives a
    /// path that stays at the origin.
    CatmullRomPath(std::vector<glm::vec3> points, int resolution);

    /// Point at `fraction` of the path's length; 0 is the first point, 1 the last, values
    /// outside [0, 1] clamp to the ends. A fraction at which the table reaches a given point
    /// returns that point exactly.
    glm::vec3 At(float fraction) const;

    /// Length along the curve in world units (sum of the sampled chords).
    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

    const std::vector<glm::vec3>& Points() const { return points_; }

private:
    /// Point on `segment` (from points_[segment] to points_[segment + 1]) at parameter u in [0, 1].
    glm::vec3 Evaluate(size_t segment, float u) const;

    std::vector<glm::vec3> points_;
    int resolution_;
    /// Cumulative length at sample j: segment j / resolution_, parameter (j % resolution_) / resolution_.
    std::vector<float> lengths_;
};

}  // namespace engine

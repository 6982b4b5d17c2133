/*
 * Builds quad vertices in one growing array: the adding functions all reach Append, which makes
 * room for four vertices, and RotatedQuad supplies turned local coordinates for them.
 */
#include "app/frontend/ui_batch.h"

namespace app {

std::array<glm::vec2, 4> RotatedQuad(int quarterTurns) {
    // Negative turns wrap in the loop below: -1 becomes 3.
    std::array<glm::vec2, 4> local = kFullQuad;
    // Turning the drawing clockwise turns the coordinates it is read at counter-clockwise.
    for (int t = 0; t < ((quarterTurns % 4) + 4) % 4; ++t) {
        // One turn takes the bottom-right corner from (1, -1) to (1, 1) and the top-right one to
        // (-1, 1), so the drawing's top edge lands on the right side.
        for (glm::vec2& p : local) p = {-p.y, p.x};
    }
    return local;
}

QuadVertex* QuadBatch::Append() {
    vertices_.resize(vertices_.size() + 4);
    return &vertices_[vertices_.size() - 4];
}

void QuadBatch::Add(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& local,
                    glm::vec4 color, glm::vec4 params) {
    QuadVertex* v = Append();
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], local[i], color, params};
}

void QuadBatch::AddRect(const engine::PixelRect& rect, glm::vec4 color, Shape shape,
                        const std::array<glm::vec2, 4>& local, float radialFill, float aspect, float size) {
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    // A rect without height has no ratio, so it counts as square.
    if (aspect <= 0) aspect = rect.height > 0 ? rect.width / rect.height : 1;
    Add({glm::vec3{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}}, local, color,
        {static_cast<float>(shape), radialFill, aspect, size});
}

void QuadBatch::AddVerticalGradient(const engine::PixelRect& rect, glm::vec4 bottom, glm::vec4 top) {
    AddRect(rect, bottom);
    // Taken after AddRect, since growing the array can move it; vertices 2 and 3 are the top
    // corners.
    QuadVertex* v = &vertices_[vertices_.size() - 4];
    v[2].color = top;
    v[3].color = top;
}

}  // namespace app

/*
 * Keeps one shared colour, all components 1 at start, and can run an action under another colour
 * and then put the former one back.
 */
#include "core/gizmos_helper.h"

namespace AppCore {

namespace {

glm::vec4 gColor{1.0f};

// Restores the remembered colour when the action ends, however it ends.
class ColorRestorer {
public:
    explicit ColorRestorer(glm::vec4 previous) : previous_(previous) {}
    ~ColorRestorer() { gColor = previous_; }
    ColorRestorer(const ColorRestorer&) = delete;
    ColorRestorer& operator=(const ColorRestorer&) = delete;

private:
    glm::vec4 previous_;
};

}  // namespace

glm::vec4 GizmosHelper::Color() {
    return gColor;
}
void GizmosHelper::SetColor(glm::vec4 color) {
    gColor = color;
}

void GizmosHelper::ActionInRequiredColor(glm::vec4 color, const std::function<void()>& action) {
    // Must copy gColor before the next line overwrites it. Nested calls unwind in reverse: red
    // inside blue returns to blue, then to the first colour.
    const ColorRestorer restore(gColor);
    gColor = color;
    if (action) action();
}

}  // namespace AppCore

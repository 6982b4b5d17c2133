#pragma once
// GizmosHelper: debug drawing in a given colour.
//
// The engine has no debug-drawing colour of its own, so the current one lives here, as a
// process-wide value that debug-drawing code reads (RGBA in 0..1, white at start).

#include <functional>

#include <glm/glm.hpp>

namespace AppCore {

class GizmosHelper {
public:
    GizmosHelper() = delete;

    /// The current debug-drawing colour.
    static glm::vec4 Color();
    static void SetColor(glm::vec4 color);

    /// Sets the debug-drawing colour to `color`, runs `action`, then sets the previous colour
    /// back (also when `action` throws; the exception then propagates).
    static void ActionInRequiredColor(glm::vec4 color, const std::function<void()>& action);
};

}  // namespace AppCore

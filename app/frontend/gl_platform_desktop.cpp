#include "app/frontend/gl_platform.h"

#include <cstdlib>
#include <optional>

#include <sched.h>

#include <SDL.h>

#include "app/frontend/display.h"

namespace app::gl_platform {

const char* const kShaderHeader = "#version 330 core\n";

// Unsized, so that the driver may keep the byte order given: blue first, as a window's, so that
// showing the picture can be a plain copy (Mesa picks a sized format to match).
const GLenum kPictureLayout = GL_BGRA;

const bool kCopyPictures = true;

void PrepareDriver() {
    // Mesa's software renderer reads the variable when it starts, so this runs before the first
    // window, while no other thread runs; other drivers ignore it. The user's own setting wins.
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t usable;
    if (sched_getaffinity(0, sizeof usable, &usable) != 0) return;
    if (const std::optional<int> threads = SoftwareRasterizerThreads(CPU_COUNT(&usable)))
        setenv("LP_NUM_THREADS", std::to_string(*threads).c_str(), 0);
}

void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

std::string CheckContext() {
    if (epoxy_gl_version() >= 33) return {};
    return "OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
           std::to_string(epoxy_gl_version() % 10);
}

const char* ApiName() {
    return "OpenGL";
}

}  // namespace app::gl_platform

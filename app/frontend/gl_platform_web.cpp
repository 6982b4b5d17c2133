#include "app/frontend/gl_platform.h"

#include <SDL.h>

namespace app::gl_platform {

// GLSL ES has no default precision for floats in fragment shaders; high is what the desktop's
// shaders compute in.
const char* const kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

const GLenum kPictureLayout = GL_RGBA;

const bool kCopyPictures = false;

void PrepareDriver() {}

void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

std::string CheckContext() {
    return {};
}

const char* ApiName() {
    return "WebGL 2";
}

}  // namespace app::gl_platform

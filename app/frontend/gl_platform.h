#pragma once
// The one place where the desktop's OpenGL 3.3 core and the browser's WebGL 2 (OpenGL ES 3.0)
// differ, and where what is there only for Mesa's software renderer lives, so that a GPU or a
// browser pays nothing for it. The renderer and the window include the GL API from here.
//
// Desktop (gl_platform_desktop.cpp): OpenGL through libepoxy; Mesa's software renderer is told
// how many threads to fill pixels with; pictures the renderer keeps are laid out as the window's
// rows are (blue first), so showing one is a plain copy there.
// Browser (gl_platform_web.cpp): WebGL 2 through emscripten's GLES 3 bindings; the pictures are
// plain RGBA, the only layout WebGL takes.

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace app::gl_platform {

/// The first lines of every shader: its GLSL version (and, in the browser, default precisions).
/// The shader sources that follow are the same on both.
extern const char* const kShaderHeader;

/// Pixel layout given for the textures of the backdrop's pictures (GL_BGRA or GL_RGBA).
extern const GLenum kPictureLayout;

/// Whether the backdrop's picture is shown by copying its rows (a plain memory copy in a
/// software renderer, faster there than drawing them) or drawn as flat strips and textured rows
/// (what a GPU does best, and a copy to a page's canvas may not keep its colours).
extern const bool kCopyPictures;

/// Before the first window: settings the driver reads when it starts (desktop: the software
/// renderer's threads, see SoftwareRasterizerThreads in display.h).
void PrepareDriver();

/// The SDL context attributes to ask for: OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL 2).
void RequestContext();

/// After the context is made current: why it cannot be used, or empty.
std::string CheckContext();

/// What the context is called in the log line of a new window.
const char* ApiName();

}  // namespace app::gl_platform

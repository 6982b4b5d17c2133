#pragma once
// The window: an SDL2 window with an OpenGL 3.3 core context, the renderer, the fonts, and the
// per-frame batches built from the world.
//
//   std::string error;
//   auto display = app::Display::Open({}, error);   // nullptr when there is no display
//   world.AddModule<app::FrontEnd>(std::move(display));
//
// Works on X11 (GLX, also under Xvfb through Mesa's software renderer) and with
// SDL_VIDEODRIVER=offscreen (EGL, no window shown).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/frontend/frame_stats.h"
#include "app/frontend/gl_renderer.h"
#include "app/frontend/interface_batch.h"
#include "app/frontend/scene_batch.h"
#include "engine/object/world.h"

struct SDL_Window;

namespace app {

struct WindowSettings {
    /// Size in window coordinates; shrunk (keeping the shape) to fit a smaller screen.
    int width = 540;
    int height = 960;
    std::string title = "Velkaro";
    /// Wait for the display's refresh when presenting.
    bool vsync = true;
    /// Hold a frame without a scene that would look as the last one shown (the loading screen
    /// standing still): see Display::Held. The render floor, whose frames are all alike, shows each.
    bool holdStillFrames = true;
    /// Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    std::string fontDir = VELKARO_FONT_DIR;
};

/// How many threads Mesa's software renderer should fill pixels with on `cores` usable cores:
/// two a core on two to eight cores, else nothing, to leave it its own choice (on one core, the
/// drawing thread; on more, a thread a core). By default it runs one thread per core; on two
/// cores that made about one frame in twelve take twice its usual time in the buffer swap, as if
/// one core had filled all the pixels alone, and those frames set the slowest 1 % (p99 28 ms
/// against a mean of 16 ms at 1080×1920). With two threads per core those frames are gone: p99
/// fell to 17–20 ms and the mean a little (three or four threads a core did no better).
/// Display::Open applies it unless LP_NUM_THREADS is set.
std::optional<int> SoftwareRasterizerThreads(int cores);

class Display {
public:
    /// Opens the window and its OpenGL 3.3 core context and sets up the renderer. Returns
    /// nullptr with `error` set when there is no display or no such OpenGL.
    static std::unique_ptr<Display> Open(const WindowSettings& settings, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Size of the drawing surface in pixels (larger than the window size on high-density
    /// screens).
    glm::ivec2 DrawableSize() const;
    /// Size in window coordinates, the unit of mouse positions.
    glm::ivec2 WindowSize() const;
    /// SDL's id of the window, to match window events.
    std::uint32_t WindowId() const;

    /// Switches between a window and the whole screen.
    void ToggleFullscreen();

    /// Draws `world` into the back buffer: sky, meshes and figures, flat things, the look of
    /// slow motion, interface, and the desktop advert. `spent` is the real seconds the frame has
    /// taken so far (GlRenderer::Frame::spare). A frame without a scene that would look as the
    /// last one shown did is held (the window keeps showing that one), unless `mustShow`.
    void Render(engine::World& world, double spent = 0, bool mustShow = false);
    /// Writes the frame Render drew (call before Present) as a PNG file. Returns false with
    /// `error` set when it cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error);
    /// Shows the drawn frame, unless it was held.
    void Present();
    /// The last frame Render drew is not to be shown: the window keeps its last frame while the
    /// first picture of a scene's backdrop is drawn (see GlRenderer::Frame), or while the frames
    /// without a scene (the loading screen) look the same.
    bool Held() const { return (lastFrame_.events & kHeld) != 0; }
    /// The last frame's build, draw and present parts (FrameSample::parts; the rest 0) and its
    /// events (FrameEvent bits), from Render, SaveScreenshot and Present.
    const FrameSample& LastFrame() const { return lastFrame_; }

    /// From now on, times each pass of every frame (see pass_times.h); it slows the frames.
    void TimePasses();
    /// The pass times so far; nullptr unless TimePasses was called.
    const PassTimes* Passes() const { return passTimes_.get(); }

private:
    Display() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    std::unique_ptr<GlRenderer> renderer_;
    Fonts fonts_;
    InterfacePainter painter_{fonts_};
    SceneBatch scene_;
    QuadBatch background_;
    SlowMotionLook slowMotion_;
    QuadBatch overlay_;
    QuadBatch interface_;
    std::vector<std::uint8_t> pixels_;
    // What the last frame shown without a scene drew, to hold the next one that would be the same.
    QuadBatch shownInterface_;
    glm::ivec2 shownSize_{0};
    bool shownWithoutScene_ = false;
    bool holdStillFrames_ = true;
    bool warnedNoScreen_ = false;
    std::unique_ptr<PassTimes> passTimes_;
    FrameSample lastFrame_;
};

}  // namespace app

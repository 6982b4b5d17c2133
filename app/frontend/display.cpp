#include "app/frontend/display.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <SDL.h>
#include <stb_image_write.h>

#include "app/frontend/ads_overlay.h"
#include "app/frontend/gl_platform.h"
#include "engine/log/log.h"
#include "engine/render/registry.h"
#include "engine/screen/screen.h"
#include "engine/sdk/sdk_module.h"

namespace app {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only: keeps every shared library loaded now (the GL driver and what it
// pulled in, D-Bus) mapped until the process ends. Unloaded at shutdown, their leak reports
// would show "<unknown module>" frames that tools/lsan.supp cannot name.
void PinLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Opened after the walk: dlopen must not run while the loader's list is held.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void PinLoadedLibraries() {}
#endif

void QuitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

#ifdef __EMSCRIPTEN__
// In a page the window's size is the canvas's in pixels, set from the page's size by
// browser_run.cpp; SDL would otherwise size it from the page's CSS at an uncapped pixel ratio.
constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL;
#else
constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif

bool IsOffscreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "offscreen";
}

// Shrinks the size (keeping its shape) to fit the screen's usable area with some margin. The
// offscreen driver has no screen to fit.
glm::ivec2 FitToScreen(glm::ivec2 size) {
#ifdef __EMSCRIPTEN__
    // A page's canvas is sized by the page (see browser_run.cpp).
    return size;
#endif
    if (IsOffscreen()) return size;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return size;
    const float fit = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / static_cast<float>(size.x),
                                0.9f * static_cast<float>(usable.h) / static_cast<float>(size.y)});
    return {std::max(1, static_cast<int>(static_cast<float>(size.x) * fit)),
            std::max(1, static_cast<int>(static_cast<float>(size.y) * fit))};
}

}  // namespace

std::optional<int> SoftwareRasterizerThreads(int cores) {
    // 16 is the most this Mesa uses; a newer one may use more, and on that many cores one
    // thread a core already has others to take up a stalled thread's work.
    constexpr int kMostThreads = 16;
    if (cores < 2 || 2 * cores > kMostThreads) return std::nullopt;
    return 2 * cores;
}

std::unique_ptr<Display> Display::Open(const WindowSettings& settings, std::string& error) {
    // Without a display to name, SDL would only try its drivers noisily and fall back to none.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
#ifndef __EMSCRIPTEN__
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
#endif
    gl_platform::PrepareDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Display> display(new Display());
    // SDL falls back to drawing offscreen when it finds no display; that is only wanted when
    // asked for by name.
    if (IsOffscreen() && !(asked && std::string_view(asked).find("offscreen") != std::string_view::npos)) {
        error = "no display (SDL_VIDEODRIVER=offscreen draws without one)";
        return nullptr;
    }
    gl_platform::RequestContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const glm::ivec2 size = FitToScreen({settings.width, settings.height});
    display->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.x, size.y, kWindowFlags);
    if (!display->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    display->context_ = SDL_GL_CreateContext(display->window_);
    if (!display->context_) {
        error = std::string("no ") + gl_platform::ApiName() + " context: " + SDL_GetError();
        return nullptr;
    }
    PinLoadedLibraries();
    error = gl_platform::CheckContext();
    if (!error.empty()) return nullptr;
    // Adaptive sync where offered, else plain; neither is an error (Xvfb has no refresh).
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);

    display->holdStillFrames_ = settings.holdStillFrames;
    display->renderer_ = GlRenderer::Create(error);
    if (!display->renderer_) return nullptr;
    // The window's buffers take their memory at their first use: two empty frames take that
    // cost before the first frame is timed.
    for (int i = 0; i < 2; ++i) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(display->window_);
    }
    display->fonts_.Load(settings.fontDir);
    display->renderer_->WarmUpInterface(display->fonts_.atlas);
    engine::LogInfo("window {}×{} ({}×{} pixels), {} {}", display->WindowSize().x, display->WindowSize().y,
                    display->DrawableSize().x, display->DrawableSize().y, gl_platform::ApiName(),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return display;
}

Display::~Display() {
    renderer_.reset();  // its GL objects go while the context is still current
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    QuitVideo();
}

glm::ivec2 Display::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 Display::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

std::uint32_t Display::WindowId() const {
    return SDL_GetWindowID(window_);
}

void Display::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::LogWarning("cannot switch to {}: {}", fullscreen_ ? "full screen" : "a window",
                           SDL_GetError());
        fullscreen_ = !fullscreen_;
    }
}

namespace {

// A frame that has spent less than this before its drawing has room for a step of the
// renderer's work spread over frames: an eighth of the 60 Hz budget, for the drawing and the
// buffer swap of a large window may take a third of it.
constexpr double kSpareBefore = 1.0 / 480;
// A held frame bakes letters ahead (half a millisecond each) until it has spent this long: it
// shows nothing, so with a step of the renderer's warm-up (up to 6 ms at 1080×1920) it still
// keeps well within the 60 Hz budget.
constexpr double kBakeAheadBefore = 1.0 / 240;

double SecondsSince(std::uint64_t counter) {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

void Display::Render(engine::World& world, double spent, bool mustShow) {
    if (passTimes_) passTimes_->BeginFrame();
    lastFrame_ = {};
    const std::uint64_t buildStart = SDL_GetPerformanceCounter();
    const glm::ivec2 size = DrawableSize();
    const glm::vec2 screen(size);
    GlRenderer::Frame frame;
    frame.width = size.x;
    frame.height = size.y;
    frame.atlas = &fonts_.atlas;

    background_.Clear();
    overlay_.Clear();
    slowMotion_.Update(world.time().TimeScale(), world.time().UnscaledDeltaTime());
    const engine::RenderRegistry* registry = engine::RenderRegistry::Find(world);
    const engine::Camera* camera = registry ? MainCamera(*registry) : nullptr;
    if (camera) {
        frame.clearColor = camera->BackgroundColor();
        scene_.Build(*registry, *camera, screen.x, screen.y);
        const glm::vec3 tint = SlowMotionLook::Tint(slowMotion_.Strength());
        scene_.SetTint(tint);
        if (slowMotion_.Strength() > 0) lastFrame_.events |= kSlowMotion;
        // Untinted: the sky goes into the backdrop's picture, which takes the tint when it is shown.
        AppendSky(registry->Settings().Sky(), scene_, screen, background_);
        SlowMotionLook::Append(slowMotion_.Strength(), screen, overlay_);
        frame.scene = &scene_;
    }
    frame.background = &background_;
    frame.overlay = &overlay_;

    interface_.Clear();
    if (const auto* ui = world.GetModule<engine::UiSystem>()) {
        const auto* screenModule = world.GetModule<engine::Screen>();
        if (!screenModule && !warnedNoScreen_) {
            warnedNoScreen_ = true;
            engine::LogWarning(
                "the world has no Screen module: the interface is laid out for the default screen size");
        }
        painter_.Build(*ui, interface_);
    }
    if (auto* sdks = world.GetModule<engine::sdk::SdkModule>()) {
        if (const auto* ads = dynamic_cast<const engine::sdk::DesktopAdsKit*>(&sdks->Ads())) {
            BuildAdsOverlay(*ads, screen, painter_.Text(), interface_);
        }
    }
    frame.interface = &interface_;
    // Letters baked since (the atlas only grows) change nothing the frame shows.
    frame.unchanged = holdStillFrames_ && !camera && !mustShow && shownWithoutScene_ && shownSize_ == size &&
                      interface_.Vertices() == shownInterface_.Vertices();
    // The loading screen, held, bakes the letters the game's texts will want while it has time
    // for them; shown, it redraws the whole window, which leaves no room for them.
    while (frame.unchanged && spent + SecondsSince(buildStart) < kBakeAheadBefore && fonts_.BakeAhead()) {
    }
    if (passTimes_) passTimes_->End(RenderPass::Build);
    lastFrame_.parts[static_cast<size_t>(FramePart::Build)] = SecondsSince(buildStart);
    // The batches' build counts too: the first frame of a text bakes its new letters there.
    frame.spare = spent + lastFrame_.parts[static_cast<size_t>(FramePart::Build)] < kSpareBefore;
    const std::uint64_t drawStart = SDL_GetPerformanceCounter();
    lastFrame_.events |= renderer_->Draw(frame);
    lastFrame_.parts[static_cast<size_t>(FramePart::Draw)] = SecondsSince(drawStart);
    if (!Held()) {
        shownWithoutScene_ = !camera;
        shownSize_ = size;
        if (!camera) shownInterface_ = interface_;
    }
}

bool Display::SaveScreenshot(const std::string& path, std::string& error) {
    lastFrame_.events |= kScreenshot;
    const glm::ivec2 size = DrawableSize();
    renderer_->ReadPixels(size.x, size.y, pixels_);
    if (!stbi_write_png(path.c_str(), size.x, size.y, 3, pixels_.data(), size.x * 3)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

void Display::Present() {
    const std::uint64_t start = SDL_GetPerformanceCounter();
    if (!Held()) SDL_GL_SwapWindow(window_);
    lastFrame_.parts[static_cast<size_t>(FramePart::Present)] = SecondsSince(start);
    if (passTimes_) passTimes_->End(RenderPass::Present);
}

void Display::TimePasses() {
    if (!passTimes_) passTimes_ = std::make_unique<PassTimes>();
    renderer_->SetPassTimes(passTimes_.get());
}

}  // namespace app

// The windowed run in a browser page: the same game, front end and sound as the desktop's
// window, stepped by the page's animation frames instead of a loop of its own (a page that
// loops never draws). The page (web/index.html) sizes the canvas, reads the safe area, starts
// the sound on the first touch and says when it is hidden; this file takes those over each
// frame. Under Node there is no page: the run goes headless as on a desktop without a display.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <SDL.h>

#include "app/demo.h"
#include "app/frontend/audio_device.h"
#include "app/frontend/frontend.h"
#include "app/frontend/windowed_run.h"
#include "app/game_app.h"
#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "engine/screen/screen.h"

namespace app {

namespace {

// The canvas is drawn at the device's pixel ratio, but never more than this: the fill cost
// grows with its square, and a phone's 3× adds little to what 2× shows.
constexpr double kMostPixelRatio = 2.0;

// About five seconds at sixty frames a second.
constexpr int kFramesBetweenPersists = 300;

// The page's size in CSS pixels and its safe-area insets, from the page's script.
struct PageLayout {
    double width = 0, height = 0, ratio = 1, insetTop = 0, insetBottom = 0;
};

PageLayout ReadPage() {
    PageLayout page;
    page.width = EM_ASM_DOUBLE({ return window.innerWidth; });
    page.height = EM_ASM_DOUBLE({ return window.innerHeight; });
    page.ratio = std::min(kMostPixelRatio, emscripten_get_device_pixel_ratio());
    page.insetTop = EM_ASM_DOUBLE({ return Module.velkaroSafeArea ? Module.velkaroSafeArea().top : 0; });
    page.insetBottom =
        EM_ASM_DOUBLE({ return Module.velkaroSafeArea ? Module.velkaroSafeArea().bottom : 0; });
    return page;
}

bool PageHidden() {
    return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
}

struct BrowserRun {
    explicit BrowserRun(const Options& o) : options(o), game(o) {}
    Options options;
    GameApp game;
    FrontEnd* frontEnd = nullptr;
    std::unique_ptr<AudioDevice> sound;
    bool wasHidden = false;
    int framesSincePersist = 0;
    bool finished = false;
};

BrowserRun* gRun = nullptr;

// The canvas follows the page: its pixels are the page's size times the (capped) pixel ratio,
// and the safe area leaves out the page's insets in those pixels.
void FollowPage(BrowserRun& run) {
    const PageLayout page = ReadPage();
    const int width = std::max(1, static_cast<int>(std::lround(page.width * page.ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(page.height * page.ratio)));
    SDL_Window* window = SDL_GetWindowFromID(run.frontEnd->display().WindowId());
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != width || h != height) SDL_SetWindowSize(window, width, height);
    if (auto* screen = run.game.world().GetModule<engine::Screen>()) {
        screen->SetSafeAreaInsets(
            static_cast<float>(page.insetBottom * page.ratio) + run.options.safeAreaBottom,
            static_cast<float>(page.insetTop * page.ratio) + run.options.safeAreaTop);
    }
}

void Finish(BrowserRun& run) {
    run.finished = true;
    emscripten_cancel_main_loop();
    if (run.options.demo) {
        std::printf("%s\n", DemoSummary(run.game.world()).c_str());
        EM_ASM({
            if (Module.velkaroFinished) Module.velkaroFinished(0);
        });
        return;
    }
    std::printf("%s\n", run.game.Finish().c_str());
    if (run.game.ExitCode() == 1)
        std::fprintf(stderr, "velkaro: autoplay stopped before winning its levels\n");
    EM_ASM(
        {
            if (Module.velkaroFinished) Module.velkaroFinished($0);
        },
        run.game.ExitCode());
}

void Frame(void* self) {
    auto& run = *static_cast<BrowserRun*>(self);
    // Hidden, the game stands still and silent; shown again it goes on from where it was (the
    // first frame back is no longer than any frame may be).
    const bool hidden = PageHidden();
    if (hidden != run.wasHidden) {
        run.wasHidden = hidden;
        if (run.sound) SDL_PauseAudio(hidden ? 1 : 0);
        engine::LogInfo(hidden ? "page hidden: the game is paused" : "page shown: the game goes on");
    }
    if (hidden) return;
    // What is written outside the prefs (the outboxes, the stored remote configuration) goes to
    // IndexedDB every few seconds; the prefs go after each save (see engine/prefs/file_system.cpp).
    if (++run.framesSincePersist >= kFramesBetweenPersists) {
        run.framesSincePersist = 0;
        EM_ASM({
            if (Module.velkaroPersist) Module.velkaroPersist();
        });
    }
    FollowPage(run);
    engine::World& world = run.game.world();
    run.game.Step(run.frontEnd->WaitForNextFrame(world));
    const bool limitReached = (run.options.frames && world.time().FrameCount() >= *run.options.frames) ||
                              (run.options.seconds && world.time().RealTime() >= *run.options.seconds);
    if (run.game.Done() || limitReached) Finish(run);
}

}  // namespace

std::optional<int> RunWindowed(const Options& options, std::string& error) {
    if (EM_ASM_INT({ return typeof document == 'undefined' ? 0 : 1; }) == 0) {
        error = "no page to draw in";
        return std::nullopt;
    }
    const PageLayout page = ReadPage();
    WindowSettings window;
    window.width = std::max(1, static_cast<int>(std::lround(page.width * page.ratio)));
    window.height = std::max(1, static_cast<int>(std::lround(page.height * page.ratio)));
    window.vsync = true;
    std::unique_ptr<Display> display = Display::Open(window, error);
    if (!display) return std::nullopt;

    // Lives as long as the page: the page's frames call it after this function has returned.
    auto* run = new BrowserRun(options);
    gRun = run;
    engine::World& world = run->game.world();
    run->frontEnd = &world.AddModule<FrontEnd>(world, std::move(display));
    run->sound = AudioDevice::Open(*world.GetModule<engine::Audio>());
    if (options.demo) {
        BuildDemo(world);
    } else if (!run->game.Start(error)) {
        std::fprintf(stderr, "velkaro: %s\n", error.c_str());
        return 2;
    }
    run->frontEnd->SetPauseHandler([run] { run->game.TogglePause(); });
    run->frontEnd->SetPacedByCaller(true);
    // Never returns: the page calls Frame once per animation frame from now on.
    emscripten_set_main_loop_arg(&Frame, run, 0, 1);
    return 0;
}

}  // namespace app

// For the page's script and its tests: frames stepped so far.
extern "C" EMSCRIPTEN_KEEPALIVE double velkaro_frame_count() {
    return app::gRun ? static_cast<double>(app::gRun->game.world().time().FrameCount()) : 0;
}

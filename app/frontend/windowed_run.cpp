/*
 * Drives a GameApp from a window. The display opens before any game object exists, then joins the
 * world as the FrontEnd module, whose wait between frames supplies the time for each
 * GameApp::Step. The loop ends on a close request, a finished bot or one of the limits, and the
 * reports after it read the front end and the game while both still exist.
 */
#include "app/frontend/windowed_run.h"

#include <cstdio>

#include "app/demo.h"
#include "app/frontend/audio_device.h"
#include "app/frontend/frontend.h"
#include "app/game_app.h"
#include "engine/audio/audio.h"
#include "engine/log/log.h"

namespace app {

std::optional<int> RunWindowed(const Options& options, std::string& error) {
    WindowSettings window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    std::unique_ptr<Display> display = Display::Open(window, error);
    if (!display) return std::nullopt;

    GameApp game(options);
    engine::World& world = game.world();
    FrontEnd& frontEnd = world.AddModule<FrontEnd>(world, std::move(display));
    // Declared after the game, so the device stops before the Audio module goes.
    const std::unique_ptr<AudioDevice> sound = AudioDevice::Open(*world.GetModule<engine::Audio>());

    if (options.demo) {
        BuildDemo(world);
    } else if (!game.Start(error)) {
        // A failed start returns a code and not nullopt, so the caller does not try the same run
        // again headless. The value equals kExitBadFile.
        std::fprintf(stderr, "velkaro: %s\n", error.c_str());
        return 2;
    }
    if (options.passTimes) frontEnd.display().TimePasses();
    frontEnd.SetPauseHandler([&game] { game.TogglePause(); });
    for (const Options::Screenshot& shot : options.screenshots)
        frontEnd.SaveScreenshot(shot.path, shot.atSeconds);
    // Screenshots end the run only when no other limit is given: with --seconds 5 and one shot at
    // 2 s, the window stays open until 5 s.
    const bool endAfterScreenshots = !options.screenshots.empty() && !options.frames && !options.seconds;

    while (!frontEnd.QuitRequested() && !game.Done()) {
        game.Step(frontEnd.WaitForNextFrame(world));
        // Limits are tested after the step, so a frame limit of 0 still runs one frame.
        if (options.frames && world.time().FrameCount() >= *options.frames) break;
        if (options.seconds && world.time().RealTime() >= *options.seconds) break;
        if (endAfterScreenshots && frontEnd.PendingScreenshots() == 0) break;
    }
    if (frontEnd.PendingScreenshots() > 0) {
        engine::LogError("{} screenshot(s) not written: the run ended before their time",
                         frontEnd.PendingScreenshots());
    }
    if (options.stats) {
        const FrameStats stats = frontEnd.Stats();
        std::printf("%s\n%s\n%s\n%s\n", stats.Line().c_str(), stats.MeanPartsLine().c_str(),
                    stats.SlowestLine().c_str(), stats.StartupLine().c_str());
    }
    if (const PassTimes* passes = frontEnd.display().Passes()) std::printf("%s\n", passes->Line().c_str());
    // A shot still pending counts as failed too, and the resulting 1 takes precedence over the
    // game's own exit code.
    const bool screenshotsFailed = frontEnd.FailedScreenshots() > 0 || frontEnd.PendingScreenshots() > 0;
    if (options.demo) {
        std::printf("%s\n", DemoSummary(world).c_str());
        return screenshotsFailed ? 1 : 0;
    }
    // Finish comes before ExitCode, because the final save and the sound file set the flags that
    // ExitCode reads.
    std::printf("%s\n", game.Finish().c_str());
    if (game.ExitCode() == 1) std::fprintf(stderr, "velkaro: autoplay stopped before winning its levels\n");
    return screenshotsFailed ? 1 : game.ExitCode();
}

}  // namespace app

#pragma once
// The windowed front end as an engine module: draws the world in the draw phase, then reads
// the window's events.
//
//   std::string error;
//   auto display = app::Display::Open({}, error);
//   if (!display) { /* no display: run headless */ }
//   auto& frontEnd = world.AddModule<app::FrontEnd>(world, std::move(display));
//   while (!frontEnd.QuitRequested()) world.Step(frontEnd.WaitForNextFrame(world));
//
// Draw phase (8): the Display draws the world, due screenshots are written, the frame is shown.
// WaitForNextFrame then waits for the frame's time and reads the window's events last, just
// before the frame they belong to: the pointer (left mouse button, or fingers on a touch
// screen) goes through a PointerRouter to the Input module, which applies it at the start of
// that frame, or to the desktop advert's buttons, so a touch shows in the next drawn frame.
// Escape calls the pause handler, F11 toggles full screen, closing the window asks the run to
// end. The Screen module's size is kept equal to the drawable size.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/frontend/display.h"
#include "app/frontend/frame_stats.h"
#include "app/frontend/pointer_router.h"
#include "engine/object/world.h"

namespace app {

/// Window coordinates (origin top-left, y down) to screen pixels (origin bottom-left, y up) of
/// the pixel centre, for a window of `windowSize` drawn at `drawableSize` pixels.
glm::vec2 WindowToPixels(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);

class FrontEnd : public engine::Module {
public:
    /// Takes the window and sets `world`'s Screen module (if any) to its size.
    FrontEnd(engine::World& world, std::unique_ptr<Display> display);

    /// Marks the start of the frame for the statistics.
    void ReadInput(engine::World& world) override;
    /// Draws, writes due screenshots and shows the frame.
    void Draw(engine::World& world) override;

    /// The window was closed.
    bool QuitRequested() const { return quit_; }
    /// Called on Escape (inside World::Guard); the game's pause service plugs in here.
    void SetPauseHandler(std::function<void()> handler) { pauseHandler_ = std::move(handler); }

    /// Writes the frame as a PNG at the first Draw at or after `atSeconds` of real time since the
    /// start (slow motion and pauses do not delay it).
    void SaveScreenshot(std::string path, double atSeconds = 0);
    /// Screenshots not yet written, and those that could not be written.
    size_t PendingScreenshots() const { return screenshots_.size(); }
    int FailedScreenshots() const { return failedScreenshots_; }

    /// The caller paces the frames (a browser page's animation frames): WaitForNextFrame then
    /// never waits, as a wait there only delays the frame past the display's next refresh.
    void SetPacedByCaller(bool paced) { pacedByCaller_ = paced; }

    /// Sleeps until the next frame is due at the world's target frame rate (no wait for −1 or
    /// 0, nor when paced by the caller), reads the window's events into `world`, and returns the real seconds
    /// since the previous call (1/60 the first time; at most 0.1, so a stall does not jump the game ahead).
    float WaitForNextFrame(engine::World& world);

    /// Time each frame took from the input phase to showing it, and when the first was shown.
    FrameStats Stats() const { return timer_.Stats(); }

    Display& display() { return *display_; }

private:
    struct Screenshot {
        std::string path;
        double atSeconds;
    };
    void ReadEvents(engine::World& world);
    void SyncScreen(engine::World& world);
    int FingerSlot(std::int64_t fingerId, bool claim);

    std::unique_ptr<Display> display_;
    PointerRouter router_;
    std::function<void()> pauseHandler_;
    bool quit_ = false;
    std::vector<Screenshot> screenshots_;
    int failedScreenshots_ = 0;
    std::vector<std::int64_t> fingers_;  // finger id per pointer slot; −1 when free
    FrameTimer timer_;
    std::uint64_t frameStart_ = 0;
    std::uint64_t lastFrame_ = 0;
    bool shownOnce_ = false;
    bool pacedByCaller_ = false;
};

}  // namespace app

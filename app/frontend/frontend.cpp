/*
 * Connects the SDL window to the world: paces the frames, turns window events into pointer input,
 * draws, and times the result. WaitForNextFrame waits and polls the events before the caller steps
 * the world; within that step ReadInput stamps the start and Draw renders, saves due screenshots,
 * presents and records a sample. frameStart_ carries the stamp from ReadInput to Draw, while
 * lastFrame_ measures from one wait to the next. Both hold 0 until first set, which the code takes
 * as "no frame yet".
 */
#include "app/frontend/frontend.h"

#include <algorithm>

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/screen/screen.h"
#include "engine/sdk/sdk_module.h"

namespace app {

// The half pixel aims at the pixel's centre: in a 400×300 window drawn at 800×600, point (0, 0)
// becomes (1, 599). The window size divides, so neither side may be zero.
glm::vec2 WindowToPixels(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::vec2(windowSize);
    return {(point.x + 0.5f) * scale.x, (static_cast<float>(windowSize.y) - point.y - 0.5f) * scale.y};
}

// The display must not be null: SyncScreen uses it at once.
FrontEnd::FrontEnd(engine::World& world, std::unique_ptr<Display> display) : display_(std::move(display)) {
    SyncScreen(world);
}

void FrontEnd::SyncScreen(engine::World& world) {
    const glm::ivec2 drawable = display_->DrawableSize();
    if (auto* screen = world.GetModule<engine::Screen>()) {
        if (screen->Width() != drawable.x || screen->Height() != drawable.y)
            screen->SetSize(drawable.x, drawable.y);
    }
}

// Returns the finger's slot, or −1 for an unknown finger when `claim` is false. A new finger takes
// the first free slot before the list grows, so numbers stay low and a finger still down keeps its
// own: with 7 and 9 in slots 0 and 1, lifting 7 lets the next finger take slot 0.
int FrontEnd::FingerSlot(std::int64_t fingerId, bool claim) {
    auto it = std::find(fingers_.begin(), fingers_.end(), fingerId);
    if (it != fingers_.end()) return static_cast<int>(it - fingers_.begin());
    if (!claim) return -1;
    it = std::find(fingers_.begin(), fingers_.end(), -1);
    if (it == fingers_.end()) it = fingers_.insert(fingers_.end(), -1);
    *it = fingerId;
    return static_cast<int>(it - fingers_.begin());
}

void FrontEnd::ReadInput(engine::World&) {
    frameStart_ = SDL_GetPerformanceCounter();
}

void FrontEnd::ReadEvents(engine::World& world) {
    const glm::ivec2 drawable = display_->DrawableSize();
    const glm::ivec2 window = display_->WindowSize();

    PointerRouter::Targets targets;
    targets.world = &world;
    targets.input = world.GetModule<engine::Input>();
    if (auto* sdks = world.GetModule<engine::sdk::SdkModule>()) {
        // Null when the adverts come from another kind of kit.
        targets.ads = dynamic_cast<engine::sdk::DesktopAdsKit*>(&sdks->Ads());
    }
    targets.screenSize = glm::vec2(drawable);
    const auto mouse = [&](int x, int y) {
        return WindowToPixels({static_cast<float>(x), static_cast<float>(y)}, window, drawable);
    };
    // SDL gives finger positions as fractions of the window with y down, so only the drawable size
    // is needed: (0.25, 0.1) at 800×600 becomes (200, 540).
    const auto finger = [&](float x, float y) { return glm::vec2(x, 1 - y) * glm::vec2(drawable); };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) router_.ReleaseAll(targets);
                break;
            case SDL_KEYDOWN:
                // A held key sends further key-down events; without this, holding F11 would keep
                // switching the mode.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE && pauseHandler_)
                    world.Guard(nullptr, "pause", pauseHandler_);
                if (e.key.keysym.sym == SDLK_F11) display_->ToggleFullscreen();
                break;
            // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events
            // carry them already.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    // The mouse is pointer 0, as is the first finger slot, so a touch's mouse copy
                    // let through would press the same pointer twice.
                    router_.Down(targets, 0, mouse(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    router_.Up(targets, 0, mouse(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    router_.Move(targets, 0, mouse(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                router_.Down(targets, FingerSlot(e.tfinger.fingerId, true), finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                // Only a finger going down claims a slot; moves and releases of an unknown finger
                // are dropped.
                if (const int slot = FingerSlot(e.tfinger.fingerId, false); slot >= 0) {
                    router_.Move(targets, slot, finger(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERUP:
                if (const int slot = FingerSlot(e.tfinger.fingerId, false); slot >= 0) {
                    router_.Up(targets, slot, finger(e.tfinger.x, e.tfinger.y));
                    // Freed only after the release has been routed, so that the next finger can
                    // take the slot.
                    fingers_[static_cast<size_t>(slot)] = -1;
                }
                break;
            default:
                break;
        }
    }
    // Events such as F11 may have changed the drawable size, and the coming step should see the
    // new one.
    SyncScreen(world);
}

void FrontEnd::Draw(engine::World& world) {
    SyncScreen(world);  // the interface is laid out for the size it is drawn at
    const std::uint64_t drawStart = SDL_GetPerformanceCounter();
    const double now = world.time().RealTime();
    // Compared with the same `now` as the loop below, so the renderer is told of a screenshot in
    // the frame that is due to save it.
    const bool screenshotDue = std::any_of(screenshots_.begin(), screenshots_.end(),
                                           [&](const Screenshot& shot) { return shot.atSeconds <= now; });
    const double spent = frameStart_ == 0 ? 0
                                          : static_cast<double>(drawStart - frameStart_) /
                                                static_cast<double>(SDL_GetPerformanceFrequency());
    display_->Render(world, spent, screenshotDue);
    // A held frame is not shown, so it is not the one a screenshot shows either.
    for (size_t i = 0; i < screenshots_.size() && !display_->Held();) {
        if (screenshots_[i].atSeconds > now) {
            ++i;
            continue;
        }
        std::string error;
        if (display_->SaveScreenshot(screenshots_[i].path, error)) {
            engine::LogInfo("screenshot {} at {:.2f} s", screenshots_[i].path, now);
        } else {
            engine::LogError("{}", error);
            ++failedScreenshots_;
        }
        // Removed even after a failure, so it is not tried again each frame. The next entry moves
        // into place i, which is why i does not advance here.
        screenshots_.erase(screenshots_.begin() + static_cast<long>(i));
    }
    // Comes after the screenshots, since the back buffer's contents are undefined once swapped.
    display_->Present();
    if (!shownOnce_ && !display_->Held()) {
        shownOnce_ = true;
        timer_.FirstShown(SecondsSinceProcessStart());
    }
    // Without a ReadInput there is no start to measure from, so no sample is recorded.
    if (frameStart_ != 0) {
        const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        // The display supplies the other parts and the events; the total, which includes Present,
        // and the game's part are filled in here.
        FrameSample sample = display_->LastFrame();
        sample.seconds = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / frequency;
        sample.parts[static_cast<size_t>(FramePart::Game)] =
            static_cast<double>(drawStart - frameStart_) / frequency;
        timer_.Add(sample);
    }
}

void FrontEnd::SaveScreenshot(std::string path, double atSeconds) {
    screenshots_.push_back({std::move(path), atSeconds});
}

float FrontEnd::WaitForNextFrame(engine::World& world) {
    const int targetFps = world.time().TargetFrameRate();
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t now = SDL_GetPerformanceCounter();
    // The first call has no earlier frame to measure from, so it does not wait and returns a
    // nominal step.
    if (lastFrame_ == 0) {
        lastFrame_ = now;
        ReadEvents(world);
        return 1.0f / 60;
    }
    if (targetFps > 0 && !pacedByCaller_) {
        // Counted from when the last frame really began, so a late frame moves the later ones back
        // instead of making them hurry.
        const auto due = lastFrame_ + static_cast<std::uint64_t>(frequency / targetFps);
        // Sleep most of the wait, then spin the last millisecond: sleeps overshoot.
        while (now < due) {
            const double left = static_cast<double>(due - now) / frequency;
            // With 10.5 ms left this sleeps 9 ms; at 2 ms or less the loop only polls the counter.
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
            now = SDL_GetPerformanceCounter();
        }
    }
    const double seconds = static_cast<double>(now - lastFrame_) / frequency;
    // Set before the events are read, so the time spent on them counts towards the next frame.
    lastFrame_ = now;
    ReadEvents(world);
    // After a stall of 0.4 s the game advances 0.1 s; the rest is dropped, not carried over, as
    // lastFrame_ has already moved on.
    return static_cast<float>(std::min(seconds, 0.1));
}

}  // namespace app

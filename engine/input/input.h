#pragma once
// Pointer input: the primary pointer (mouse or first finger) as three per-frame flags and a
// position, fed by the front end, by the bot, or by a script of timed events.
//
// Pointer events are queued between frames and applied in order at the start of the next
// frame (Module::ReadInput), so every callback of a frame sees the same state. Positions are
// pixels with the origin at the bottom-left corner of the screen.
//
// The primary pointer is the one that went down while no pointer was held; it stays primary
// until it goes up. A press and a release applied in the same frame (a very quick tap) read as
// PressedThisFrame and ReleasedThisFrame both true and Held false in that frame.
//
//   auto& input = world.AddModule<engine::Input>();
//   input.FeedPointer({engine::PointerEventKind::Down, {100, 200}});
//   world.Step(1.0f / 60);        // input.PressedThisFrame() and input.Held() now read true

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/world.h"

namespace engine {

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    /// Pixels, origin bottom-left.
    glm::vec2 position{0.0f};
    /// Which finger (0 for the mouse and the first finger); only matters with several down.
    int pointerId = 0;
};

/// One step of an input script.
struct ScriptEvent {
    enum class Kind { Down, Move, Up, Click };
    /// Seconds of real time since the script started.
    double time = 0;
    Kind kind = Kind::Move;
    /// Pixels, for Down and Move (an Up releases where the pointer is).
    glm::vec2 position{0.0f};
    /// Name of the interface element a Click presses and releases at the centre of.
    std::string element;
};

/// Timed pointer events, in non-decreasing time order.
struct InputScript {
    std::vector<ScriptEvent> events;
};

/// Parses an input script from JSON lines, one event per line:
///   {"t": 0.5, "down": [x, y]}   {"t": 0.6, "move": [x, y]}   {"t": 0.7, "up": true}
///   {"t": 1.0, "click": "PlayButton"}
/// "t" is seconds of real time since the script started; times must not decrease. Blank lines
/// are skipped. Returns false with `error` naming the line ("line 3: ...") for a bad line.
bool ParseInputScript(std::string_view text, InputScript& out, std::string& error);
/// Reads and parses a script file; the error also names the file.
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);

/// A held pointer, for multi-touch.
struct Touch {
    int pointerId = 0;
    glm::vec2 position{0.0f};
};

/// Added to the World as a module, before any module that reads it (the interface).
class Input : public Module {
public:
    /// Applies the queued events and the script events now due (phase 1 of the frame).
    void ReadInput(World& world) override;

    /// The primary pointer went down in this frame.
    bool PressedThisFrame() const { return pressed_; }
    /// The primary pointer is down at the end of this frame's events.
    bool Held() const { return held_; }
    /// The primary pointer went up in this frame.
    bool ReleasedThisFrame() const { return released_; }
    /// Latest position of the primary pointer, in pixels (origin bottom-left). While nothing
    /// is held it follows every pointer's moves (a mouse hovering).
    glm::vec2 Position() const { return position_; }
    /// The primary pointer's events applied in this frame, in order (the interface replays
    /// them to find presses and releases over buttons).
    const std::vector<PointerEvent>& EventsThisFrame() const { return frameEvents_; }
    /// Pointers held at the end of this frame: all of them with multi-touch on, else only the
    /// primary one.
    const std::vector<Touch>& Touches() const { return touches_; }

    /// Queues a pointer event for the start of the next frame (front end and bot alike).
    void FeedPointer(const PointerEvent& event) { queue_.push_back(event); }
    /// Presses at `position` in the next frame and releases there in the frame after, so the
    /// press is seen on its own before the release (a bot's tap).
    void Click(glm::vec2 position);

    /// With multi-touch off (the default) pointers other than the primary one are ignored.
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    bool MultiTouchEnabled() const { return multiTouch_; }

    /// Runs `script` from the start of the next frame, replacing any script playing.
    void PlayScript(InputScript script);
    void StopScript();
    /// A script is set and has events not yet applied.
    bool ScriptPlaying() const { return script_ && nextScriptEvent_ < script_->events.size(); }

    /// Finds the centre of a named interface element, in pixels (the interface module sets it).
    using ElementResolver = std::function<std::optional<glm::vec2>(const std::string& name)>;
    void SetElementResolver(ElementResolver resolver) { resolver_ = std::move(resolver); }

private:
    void Apply(const PointerEvent& event);
    void ApplyDueScriptEvents(double now, std::vector<PointerEvent>& batch);
    void RefreshTouches();

    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    glm::vec2 position_{0.0f};
    int primaryId_ = 0;
    bool multiTouch_ = false;
    std::vector<PointerEvent> frameEvents_;
    std::vector<Touch> secondary_;  // held pointers other than the primary one
    std::vector<Touch> touches_;

    std::vector<PointerEvent> queue_;     // applied at the next frame
    std::vector<PointerEvent> deferred_;  // applied at the frame after the next one

    std::optional<InputScript> script_;
    std::optional<double> scriptStart_;  // real time of the first frame of the script
    size_t nextScriptEvent_ = 0;
    glm::vec2 scriptPosition_{0.0f};  // where the script's pointer is, for its releases
    ElementResolver resolver_;
};

}  // namespace engine

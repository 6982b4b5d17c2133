/*
 * Turns JSON-lines scripts into timed events, and merges those with fed pointer events into the
 * state the rest of a frame reads. Parsing is all or nothing: a script reaches the caller only
 * when its whole text is valid. Once a frame, ReadInput takes the queued events, appends the
 * script events now due, passes the batch one by one through Apply, then rebuilds the touch list.
 * Apply decides which pointer is primary, and both press flags and positions follow from that
 * choice.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/outside_file.h"
#include "engine/io/outside_json.h"
#include "engine/log/log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// The frame clock accumulates float frame lengths, so a frame meant to start exactly at an
// event's time may read a hair earlier; this slack keeps such events on that frame.
constexpr double kScriptTimeSlack = 1e-4;
// An hour of pointer moves at 60 a second is about 10 MB.
constexpr std::size_t kMaxScriptBytes = 64u << 20;
// Applies to each non-blank line on its own, so a 5000-byte line is refused even in a script far
// below the whole-file limit.
constexpr std::size_t kMaxScriptLineBytes = 4096;

// A point is two numbers that fit a float (1e300 does not: turning it into one is undefined).
bool ReadPoint(const Json& j, glm::vec2& out) {
    // Leaves `out` untouched unless both coordinates pass.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    const double x = j[0].get<double>();
    const double y = j[1].get<double>();
    constexpr double kLimit = std::numeric_limits<float>::max();
    // Written as a negated "within the limit" test so that a NaN, for which each comparison is
    // false, would be refused too.
    if (!(std::fabs(x) <= kLimit && std::fabs(y) <= kLimit)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Parses one non-blank line; returns an error message, empty on success.
std::string ParseLine(std::string_view line, ScriptEvent& ev) {
    // A line is one small object; nothing in it nests deeper than a point.
    OutsideJson parsed = ParseOutsideJson(line, {.maxDepth = 4, .maxBytes = kMaxScriptLineBytes});
    if (!parsed.value) return parsed.error;
    const Json& j = *parsed.value;
    if (!j.is_object()) return "expected an object such as {\"t\": 0.5, \"down\": [x, y]}";
    auto t = j.find("t");
    if (t == j.end() || !t->is_number()) return "\"t\" (seconds) is missing or not a number";
    ev.time = t->get<double>();
    // The parser has already refused numbers too large for a double, so the time is finite here.
    // Zero is accepted.
    if (ev.time < 0) return "\"t\" must not be negative";

    // Counts the keys other than "t". {"t": 1, "down": [1, 2], "up": true} reaches 2 and {"t": 1}
    // stays at 0; both are refused after the loop.
    int kinds = 0;
    for (const auto& [key, value] : j.items()) {
        if (key == "t") continue;
        ++kinds;
        if (key == "down" || key == "move") {
            ev.kind = key == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
            if (!ReadPoint(value, ev.position)) return fmt::format("\"{}\" expects [x, y] in pixels", key);
        } else if (key == "up") {
            ev.kind = ScriptEvent::Kind::Up;
            // Only the literal true passes; false, 1 and "true" are refused.
            if (value != Json(true)) return "\"up\" expects true";
        } else if (key == "click") {
            ev.kind = ScriptEvent::Kind::Click;
            if (!value.is_string() || value.get<std::string>().empty()) {
                return "\"click\" expects the name of an interface element";
            }
            ev.element = value.get<std::string>();
        } else {
            return fmt::format("unknown key \"{}\" (expected down, move, up or click)", key);
        }
    }
    if (kinds != 1) return "expected exactly one of down, move, up or click";
    return {};
}

}  // namespace

// Builds into a local script and moves it to `out` at the very end, so a failure leaves the
// caller's script as it was.
bool ParseInputScript(std::string_view text, InputScript& out, std::string& error) {
    InputScript script;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Without a newline `end` is npos, and substr then takes the whole rest, so a last line
        // needs no line break.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;

        ScriptEvent ev;
        std::string problem = ParseLine(line, ev);
        // Equal times are allowed and keep their file order. Playback relies on this ordering, as
        // it stops at the first event not yet due.
        if (problem.empty() && !script.events.empty() && ev.time < script.events.back().time) {
            problem =
                fmt::format("time {} is before the previous event's {}", ev.time, script.events.back().time);
        }
        if (!problem.empty()) {
            error = fmt::format("line {}: {}", lineNumber, problem);
            return false;
        }
        script.events.push_back(std::move(ev));
    }
    out = std::move(script);
    return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
    const OutsideFile file = ReadOutsideFile(path, kMaxScriptBytes);
    if (!file.Ok()) {
        error = fmt::format("cannot read the input script: {}", file.error);
        return false;
    }
    if (!ParseInputScript(file.bytes, out, error)) {
        // The new string is complete before it replaces `error`, so the old message can be one of
        // its own arguments.
        error = fmt::format("{}: {}", path, error);
        return false;
    }
    return true;
}

void Input::Click(glm::vec2 position) {
    queue_.push_back({PointerEventKind::Down, position});
    deferred_.push_back({PointerEventKind::Up, position});
}

// Clearing the start time makes the next ReadInput the script's time zero, whenever this is
// called.
void Input::PlayScript(InputScript script) {
    script_ = std::move(script);
    scriptStart_.reset();
    nextScriptEvent_ = 0;
}

// Leaves the queues alone: a release already queued by a scripted click is still applied in the
// next frame.
void Input::StopScript() {
    script_.reset();
    scriptStart_.reset();
    nextScriptEvent_ = 0;
}

void Input::ReadInput(World& world) {
    pressed_ = false;
    released_ = false;
    frameEvents_.clear();

    std::vector<PointerEvent> batch;
    // The order of the swaps matters: the batch takes this frame's events and leaves the queue
    // empty, then the queue takes the deferred ones for the next frame. For Click this puts the
    // Down in one frame and the Up in the following one.
    batch.swap(queue_);
    queue_.swap(deferred_);

    if (script_) {
        const double now = world.time().RealTime();
        // The first frame therefore has an elapsed time of 0, and events at "t": 0 run in it.
        if (!scriptStart_) scriptStart_ = now;
        ApplyDueScriptEvents(now - *scriptStart_, batch);
    }

    for (const PointerEvent& e : batch) Apply(e);
    RefreshTouches();
}

void Input::ApplyDueScriptEvents(double now, std::vector<PointerEvent>& batch) {
    const auto& events = script_->events;
    // The index persists between frames, so each event is taken once, and a long frame catches up
    // on several. With an event at 0.5, an elapsed 0.49995 is enough, since 0.49995 + 0.0001 is
    // past 0.5.
    for (; nextScriptEvent_ < events.size() && events[nextScriptEvent_].time <= now + kScriptTimeSlack;
         ++nextScriptEvent_) {
        const ScriptEvent& ev = events[nextScriptEvent_];
        switch (ev.kind) {
            case ScriptEvent::Kind::Down:
                scriptPosition_ = ev.position;
                batch.push_back({PointerEventKind::Down, ev.position});
                break;
            case ScriptEvent::Kind::Move:
                scriptPosition_ = ev.position;
                batch.push_back({PointerEventKind::Move, ev.position});
                break;
            case ScriptEvent::Kind::Up:
                batch.push_back({PointerEventKind::Up, scriptPosition_});
                break;
            case ScriptEvent::Kind::Click: {
                // A missing resolver is treated like an unknown name: the click is logged and
                // skipped, and the script goes on with its next event.
                const std::optional<glm::vec2> centre = resolver_ ? resolver_(ev.element) : std::nullopt;
                if (!centre) {
                    LogError("input script at {:.3f} s: no active interface element named \"{}\" to click",
                             ev.time, ev.element);
                    break;
                }
                scriptPosition_ = *centre;
                batch.push_back({PointerEventKind::Down, *centre});
                // The release waits for the next frame so that frame's readers see the press alone.
                queue_.push_back({PointerEventKind::Up, *centre});
                break;
            }
        }
    }
}

void Input::Apply(const PointerEvent& e) {
    auto secondary = std::find_if(secondary_.begin(), secondary_.end(),
                                  [&](const Touch& t) { return t.pointerId == e.pointerId; });
    // primaryId_ keeps its value after a release, so it means something only while held_ is true.
    const bool isPrimary = held_ && e.pointerId == primaryId_;
    switch (e.kind) {
        case PointerEventKind::Down:
            // A secondary finger that outlives the primary is not promoted, even by a repeated
            // Down. With fingers 1 and 2 down and 1 lifted, 2 stays secondary, and a new finger 3
            // becomes primary.
            if (!held_ && secondary == secondary_.end()) {
                primaryId_ = e.pointerId;
                held_ = true;
                pressed_ = true;
                position_ = e.position;
                frameEvents_.push_back(e);
            } else if (isPrimary) {
                // A repeated down of the held pointer only moves it.
                position_ = e.position;
                frameEvents_.push_back({PointerEventKind::Move, e.position, e.pointerId});
            } else if (secondary != secondary_.end()) {
                secondary->position = e.position;
            } else if (multiTouch_) {
                secondary_.push_back({e.pointerId, e.position});
            }
            break;
        case PointerEventKind::Move:
            // With nothing held, moves count as hovering, except those of a remaining secondary
            // finger, which update only its own entry.
            if (isPrimary || (!held_ && secondary == secondary_.end())) {
                position_ = e.position;
                frameEvents_.push_back(e);
            } else if (secondary != secondary_.end()) {
                secondary->position = e.position;
            }
            break;
        case PointerEventKind::Up:
            // An Up from a pointer that is neither primary nor secondary changes nothing.
            if (isPrimary) {
                held_ = false;
                released_ = true;
                position_ = e.position;
                frameEvents_.push_back(e);
            } else if (secondary != secondary_.end()) {
                secondary_.erase(secondary);
            }
            break;
    }
}

// Runs after the whole batch, so the list shows only pointers still down, the primary first.
// Secondary pointers stay tracked while multi-touch is off but are left out here.
void Input::RefreshTouches() {
    touches_.clear();
    if (held_) touches_.push_back({primaryId_, position_});
    if (multiTouch_) touches_.insert(touches_.end(), secondary_.begin(), secondary_.end());
}

}  // namespace engine

#pragma once
// Timed routines: C++20 coroutines that run over several frames.
//
//   engine::Routine Blink(Light& light) {
//       for (int i = 0; i < 3; ++i) {
//           light.on = !light.on;
//           co_await engine::WaitSeconds{0.5f};      // scaled time
//       }
//       co_await engine::WaitRealSeconds{1.0f};      // real time, runs at time scale 0 too
//       co_await engine::WaitUntil{[&] { return light.on; }};
//       co_await engine::NextFrame{};
//       co_await engine::EndOfFrame{};
//       co_await OtherRoutine();                     // starts it and waits for its end
//   }
//   RoutineHandle h = component.StartRoutine(Blink(light));
//
// Routines are resumed by the RoutineScheduler: the frame's resume pass (after the per-frame
// callbacks) handles every wait but EndOfFrame, which resumes in the end-of-frame pass.
// A routine's first step runs inside StartRoutine. A wait always suspends until a later pass:
// WaitUntil is first tested in the next resume pass, then once per frame.
// A routine ends when its body returns, when stopped through its handle, or when its owner
// (a component) is disabled or destroyed. An exception escaping a step is logged with the
// owner's name and ends that routine.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/routine/coroutine.h"

namespace engine {

class Time;
struct RoutineState;

/// Wait for the next frame's resume pass.
struct NextFrame {};
/// Wait this many seconds of scaled time (never ends while the time scale stays 0).
struct WaitSeconds {
    float seconds;
};
/// Wait this many seconds of real time.
struct WaitRealSeconds {
    float seconds;
};
/// Wait, testing once per frame from the next pass on, until the condition holds.
/// (A constructor rather than an aggregate: g++ 12 destroys a braced aggregate temporary
/// twice when it is the operand of co_await. The same compiler also destroys a lambda written
/// in that operand twice, so a condition captures by reference or `this`, never an owning
/// value such as a shared_ptr.)
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};
/// Wait for this frame's end-of-frame pass (after drawing).
struct EndOfFrame {};

enum class RoutineStatus { Running, Finished, Stopped };

/// Handle of a started routine; safe to keep after the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    /// Running while the routine has not finished or been stopped. An empty handle reads Stopped.
    RoutineStatus Status() const;
    bool IsRunning() const { return Status() == RoutineStatus::Running; }
    explicit operator bool() const { return state_ != nullptr; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

private:
    friend class RoutineScheduler;
    friend class Routine;
    std::shared_ptr<RoutineState> state_;
};

/// The coroutine type of a routine body. Move-only; give it to StartRoutine.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : state_(std::move(other.state_)) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine();

    // Awaiting a routine inside another starts it on the same owner and waits for its end.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    static const std::shared_ptr<RoutineState>& StateOf(const RoutineHandle& h) { return h.state_; }
    std::shared_ptr<RoutineState> state_;
};

/// Awaiting a handle waits until that routine has ended (finished or stopped).
struct WaitRoutine {
    RoutineHandle handle;
};

/// Describes who owns a routine: a key (the component), its life token and a log name.
struct RoutineOwner {
    const void* key = nullptr;
    LifeWatch watch;
    std::string name;
};

class RoutineScheduler {
public:
    /// Reads the clocks of `time` to stamp and test waits.
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine and runs its first step now.
    RoutineHandle Start(Routine routine, RoutineOwner owner);
    /// Ends a routine; safe from inside the routine itself and on ended handles.
    void Stop(const RoutineHandle& handle);
    /// Ends every routine of an owner (a component being disabled or destroyed).
    void StopOwnedBy(const void* ownerKey);
    /// Ends every routine, owned or not, and frees its frame without resuming any routine
    /// waiting for another (the world's teardown; the destructor does it too).
    void StopAll();

    /// The resume pass: every routine whose wait (other than EndOfFrame) is over.
    void Resume();
    /// The end-of-frame pass: routines waiting for EndOfFrame.
    void ResumeEndOfFrame();

    /// Running routines (for tests and the frame statistics).
    size_t RunningCount() const;

private:
    friend class Routine;
    friend struct RoutineState;
    void Step(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state, RoutineStatus status);
    void Collect();

    std::vector<std::shared_ptr<RoutineState>> routines_;
    const Time* time_;
};

// --- awaitable plumbing --------------------------------------------------------------------

enum class WaitKind { None, Frame, Scaled, Real, Until, EndOfFrame, Routine };

struct RoutineState {
    std::coroutine_handle<> coroutine;
    RoutineScheduler* scheduler = nullptr;
    RoutineOwner owner;
    RoutineStatus status = RoutineStatus::Running;
    bool executing = false;
    bool stopRequested = false;
    WaitKind wait = WaitKind::None;
    long long waitFrame = 0;
    double waitUntilTime = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;  // routine this one waits for
    std::shared_ptr<RoutineState> parent;   // routine waiting for this one
    ~RoutineState();
};

struct Routine::promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception();
    std::exception_ptr error;

    struct Awaiter {
        promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealSeconds w);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(EndOfFrame);
    Awaiter await_transform(WaitRoutine w);
    Awaiter await_transform(RoutineHandle h) { return await_transform(WaitRoutine{std::move(h)}); }
    Routine&& await_transform(Routine&& nested) { return std::move(nested); }
};

}  // namespace engine

/*
 * Runs coroutines from one list, each advancing until its next wait. Start takes the first step at
 * once; a co_await records in the shared state what the routine waits for, and Resume or
 * ResumeEndOfFrame later calls Step when that wait is over. Finish ends a routine, frees its frame
 * and wakes a waiting parent, while StopAll ends them all and wakes none. Ended entries stay
 * listed until Collect runs after a pass. The scheduler keeps only a pointer to its Time, which
 * must outlive it.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {
namespace {
std::string Describe(const std::exception_ptr& error) {
    try {
        // An exception_ptr can't be inspected directly, so it is thrown again to reach its
        // message.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

RoutineStatus RoutineHandle::Status() const {
    // An empty handle, such as Start returns for an empty routine, reads as Stopped.
    return state_ ? state_->status : RoutineStatus::Stopped;
}

RoutineState::~RoutineState() {
    if (coroutine) coroutine.destroy();
}

// --- promise -------------------------------------------------------------------------------

Routine Routine::promise_type::get_return_object() {
    state->coroutine = Handle::from_promise(*this);
    return Routine(state);
}

void Routine::promise_type::unhandled_exception() {
    // Kept in the promise so that it doesn't escape from resume(); Step logs it and stops the
    // routine.
    error = std::current_exception();
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    auto& s = *state;
    s.wait = WaitKind::Frame;
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
    auto& s = *state;
    s.wait = WaitKind::Scaled;
    // The deadline is fixed when the wait begins: 1.5 seconds awaited at scaled time 2.0 ends at
    // 3.5.
    s.waitUntilTime = s.scheduler->time_->ScaledTime() + w.seconds;
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    auto& s = *state;
    s.wait = WaitKind::Real;
    s.waitUntilTime = s.scheduler->time_->RealTime() + w.seconds;
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    auto& s = *state;
    s.wait = WaitKind::Until;
    s.condition = std::move(w.condition);
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    auto& s = *state;
    s.wait = WaitKind::EndOfFrame;
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRoutine w) {
    auto& s = *state;
    s.wait = WaitKind::Routine;
    // No parent link is made here, so Finish doesn't wake this routine; Resume notices the end by
    // checking the awaited status. An empty handle counts as already ended.
    s.awaited = StateOf(w.handle);
    return {this};
}

Routine::~Routine() = default;

bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    auto parent = awaiting.promise().state;
    RoutineScheduler* scheduler = parent->scheduler;
    if (!scheduler) return false;
    // The child takes its first step inside Start, before it is linked to the parent. A child that
    // ends at once therefore can't step a parent that is still executing; returning false lets the
    // parent continue instead.
    RoutineHandle child = scheduler->Start(Routine(std::move(state_)), parent->owner);
    if (!child.IsRunning()) return false;  // finished in its first step: go straight on
    parent->wait = WaitKind::Routine;
    parent->awaited = StateOf(child);
    StateOf(child)->parent = parent;
    return true;
}

// --- scheduler -----------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const Time& time) : time_(&time) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

void RoutineScheduler::StopAll() {
    // A suspended frame holds its own state through the promise, and a waiting parent and its
    // child hold each other: each link is cut here, or the frames of routines still waiting
    // (an unowned asset load, say) would never be freed. The list is taken first: a frame's
    // locals may reach the scheduler as they go.
    const std::vector<std::shared_ptr<RoutineState>> all = std::exchange(routines_, {});
    for (const auto& r : all) {
        r->status = RoutineStatus::Stopped;
        r->wait = WaitKind::None;
        r->condition = nullptr;
        r->awaited.reset();
        r->parent.reset();
        // The handle is cleared first, so ~RoutineState doesn't destroy the same frame again.
        if (std::coroutine_handle<> frame = std::exchange(r->coroutine, nullptr)) frame.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner owner) {
    auto state = std::move(routine.state_);
    if (!state || !state->coroutine) return RoutineHandle();
    state->scheduler = this;
    state->owner = std::move(owner);
    routines_.push_back(state);
    // The routine may already have ended when the handle is returned.
    Step(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.state_ && handle.state_->status == RoutineStatus::Running)
        Finish(*handle.state_, RoutineStatus::Stopped);
}

void RoutineScheduler::StopOwnedBy(const void* ownerKey) {
    // Copy: finishing a routine may wake its parent, which may start or stop others.
    auto snapshot = routines_;
    for (auto& r : snapshot) {
        if (r->status == RoutineStatus::Running && r->owner.key == ownerKey)
            Finish(*r, RoutineStatus::Stopped);
    }
}

void RoutineScheduler::Finish(RoutineState& state, RoutineStatus status) {
    if (state.status != RoutineStatus::Running) return;
    state.status = status;
    state.wait = WaitKind::None;
    state.condition = nullptr;
    state.awaited.reset();
    // A routine can be stopped from within its own step, and destroying a frame that is still
    // executing is undefined behaviour, so only a flag is set.
    if (state.executing) {
        state.stopRequested = true;  // freed after it suspends; see Step
    } else if (state.coroutine) {
        state.coroutine.destroy();
        state.coroutine = nullptr;
    }
    // A parent waiting for this routine goes on in the same pass.
    if (auto parent = std::move(state.parent);
        parent && parent->status == RoutineStatus::Running && parent->wait == WaitKind::Routine) {
        parent->wait = WaitKind::None;
        parent->awaited.reset();
        Step(parent);
    }
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineState>& state) {
    if (state->status != RoutineStatus::Running) return;
    // An owner that has gone stops the routine before any more of its code runs; a null key means
    // there is no owner to check.
    if (state->owner.key && state->owner.watch.expired()) {
        Finish(*state, RoutineStatus::Stopped);
        return;
    }
    state->wait = WaitKind::None;
    auto handle = Routine::Handle::from_address(state->coroutine.address());
    state->executing = true;
    handle.resume();
    state->executing = false;

    auto& promise = handle.promise();
    if (promise.error) {
        LogError("routine on '{}' failed: {}", state->owner.name.empty() ? "?" : state->owner.name,
                 Describe(promise.error));
        // The promise lives inside the frame, so it must not be touched after Finish, which may
        // destroy that frame.
        promise.error = nullptr;
        Finish(*state, RoutineStatus::Stopped);
    } else if (state->stopRequested) {
        state->stopRequested = false;
    } else if (handle.done()) {
        Finish(*state, RoutineStatus::Finished);
    }
    // Frees the frame of a routine that was stopped during its own step, now that it has
    // suspended. After the other endings the handle is already null.
    if (state->status != RoutineStatus::Running && state->coroutine) {
        state->coroutine.destroy();
        state->coroutine = nullptr;
    }
    if (state->status == RoutineStatus::Running && state->wait == WaitKind::Frame) {
        // A routine that waits in frame 7 is due once the count reaches 8, so it can't run twice
        // in one frame through this wait.
        state->waitFrame = time_->FrameCount();
    }
}

void RoutineScheduler::Resume() {
    const Time& time = *time_;
    // Index loop: routines started during the pass are appended and checked in this pass too,
    // but their waits were stamped now, so only a zero-length wait ends at once.
    for (size_t i = 0; i < routines_.size(); ++i) {
        // A copy of the pointer, because a step may start routines and reallocate the list.
        auto state = routines_[i];
        if (state->status != RoutineStatus::Running) continue;
        bool due = false;
        switch (state->wait) {
            case WaitKind::None:
                due = false;
                break;  // running inside a step, or a parent's step
            case WaitKind::Frame:
                due = time.FrameCount() > state->waitFrame;
                break;
            case WaitKind::Scaled:
                // The margin absorbs rounding: a deadline of 3.5 is met at 3.4999999995.
                due = time.ScaledTime() >= state->waitUntilTime - 1e-9;
                break;
            case WaitKind::Real:
                due = time.RealTime() >= state->waitUntilTime - 1e-9;
                break;
            case WaitKind::Until: {
                try {
                    // Polled on each pass; an unset condition is never due. After a
                    // std::exception, due stays false, so the stopped routine isn't stepped.
                    due = state->condition && state->condition();
                } catch (const std::exception& e) {
                    LogError("routine condition on '{}' failed: {}", state->owner.name, e.what());
                    Finish(*state, RoutineStatus::Stopped);
                }
                break;
            }
            // Left for ResumeEndOfFrame.
            case WaitKind::EndOfFrame:
                due = false;
                break;
            case WaitKind::Routine:
                due = !state->awaited || state->awaited->status != RoutineStatus::Running;
                break;
        }
        if (due) Step(state);
    }
    Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t count = routines_.size();  // routines that start waiting now wait for the next frame's end
    // The size is tested again in case a step shortens the list.
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        auto state = routines_[i];
        if (state->status == RoutineStatus::Running && state->wait == WaitKind::EndOfFrame) Step(state);
    }
    Collect();
}

size_t RoutineScheduler::RunningCount() const {
    // Counted by status, since ended routines remain listed until Collect.
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) {
        return r->status == RoutineStatus::Running;
    }));
}

void RoutineScheduler::Collect() {
    // Called after the loops, not within them, because erasing would shift entries under the
    // index. A handle still held keeps its state, and so its final status, readable.
    std::erase_if(routines_, [](const auto& r) { return r->status != RoutineStatus::Running; });
}

}  // namespace engine

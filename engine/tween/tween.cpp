/*
 * Runs tweens from creation to release. New cores wait in added_ until TweenEngine::Update moves
 * them to tweens_ and advances each by its clock; parts of a sequence are instead driven by Seek.
 * Both routes call Begin once to read the starting value, then Split the elapsed time into a loop
 * and a local time, and Render that through the ease and the setter. User code runs inside
 * Guarded, which raises the engine's busy_ count, and a finished core keeps its callbacks until
 * Update sweeps it out.
 */
#include "engine/tween/tween.h"

#include "engine/log/log.h"
#include "engine/tween/internal/path.h"
#include "engine/tween/internal/tween_core.h"

#include <glm/ext/quaternion_exponential.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace detail {

// ---------------------------------------------------------------------------------------------
// TweenCore

double TweenCore::FullDuration() const {
    const double loop = LoopDuration();
    // Tested before the loop count, so an endless tween with zero-length loops totals 0 and
    // finishes at once instead of running forever.
    if (loop <= 0) return 0;
    return loops_ < 0 ? std::numeric_limits<double>::infinity() : loop * loops_;
}

// The subtraction is a remainder by 2 on doubles: pass 3 gives 3 - 2 = 1 and runs backward, pass 4
// gives 0 and runs forward.
bool TweenCore::IsBackward(double loop) const {
    return loopType_ == LoopType::Yoyo && loop - 2 * std::floor(loop / 2) == 1;
}

// With 3 loops of 2 s, elapsed 2 gives loop 1 at local 0, while elapsed 6 has index 3 and is
// pulled back to loop 2 at local 2. Zero-length loops go straight to the last loop, which also
// avoids dividing by zero.
LoopPosition TweenCore::Split(double elapsed) const {
    const double loop = LoopDuration();
    const double last = loops_ > 0 ? loops_ - 1.0 : 0.0;
    if (loop <= 0) return {last, 0};
    const double index = std::floor(elapsed / loop);
    // The very end of the last loop belongs to that loop, not to the start of one more.
    if (loops_ > 0 && index > last) return {last, loop};
    return {index, elapsed - index * loop};
}

// An exception from user code stops here, so one failing tween does not break the update of the
// others. The tween and its parts end as Killed, and OnKill does not run.
template <typename Body>
void TweenCore::Guarded(Body&& body) {
    TweenEngine* engine = engine_;
    // The engine refuses an Update while any callback runs (it would free running callbacks).
    if (engine) ++engine->busy_;
    try {
        body();
    } catch (const std::exception& e) {
        // phase_ is set just before each kind of user code is called, so the log can name the one
        // that threw.
        LogError("{}: {} threw: {}", Describe(), phase_, e.what());
        state_ = TweenState::Killed;
        SettleParts(TweenState::Killed);
    } catch (...) {
        LogError("{}: {} threw an unknown exception", Describe(), phase_);
        state_ = TweenState::Killed;
        SettleParts(TweenState::Killed);
    }
    if (engine) --engine->busy_;
}

std::string TweenCore::Describe() const {
    // Without an engine (after DetachEngine) or a description hook, the generic name is used.
    if (engine_ && engine_->describeTarget) {
        try {
            return engine_->describeTarget(target_);
        } catch (...) {
            // A failing description must not hide the error being reported.
        }
    }
    return "tween";
}

// Runs when the delay is over, not at creation, so the starting value is the one current at that
// moment.
void TweenCore::Begin() {
    started_ = true;
    phase_ = "getter";
    Start();
}

void TweenCore::Render(LoopPosition at) {
    phase_ = "setter";
    RenderAt(at);
    // The setter, or a part's callback in a sequence, may have ended this tween; OnUpdate must not
    // follow that.
    if (!IsActive()) return;
    // Seek relies on this flag to know whether there is anything to rewind and whether an
    // unchanged position can be skipped.
    rendered_ = true;
    if (onUpdate_) {
        phase_ = "OnUpdate";
        onUpdate_();
    }
}

void TweenCore::RenderAt(LoopPosition at) {
    const double loop = LoopDuration();
    float progress = loop > 0 ? static_cast<float>(at.local / loop) : 1.0f;
    // Mirrored before easing, so the way back retraces the same curve: a quarter into a backward
    // pass eases 0.75. A zero-length Yoyo tween with 2 loops gets 1 - 1 = 0 and ends on its start
    // value.
    if (IsBackward(at.loop)) progress = 1 - progress;
    float eased = 0;
    if (customEase_) {
        phase_ = "ease curve";
        eased = customEase_(progress);
        phase_ = "setter";
    } else {
        eased = ApplyEase(ease_, progress);
    }
    // Only Incremental passes the loop number on; the other types get 0 and so no shift per loop.
    Apply(eased, loopType_ == LoopType::Incremental ? at.loop : 0);
}

// Shared by Finish and Seek. As part of a looping sequence, a tween can come through here once per
// pass.
void TweenCore::RunEndCallbacks() {
    if (action_) {
        phase_ = "callback";
        action_();
    }
    if (onComplete_) {
        phase_ = "OnComplete";
        onComplete_();
    }
}

void TweenCore::Finish(TweenState how) {
    // The state changes before any callback runs, so a Kill or Complete made from inside the
    // callback finds the tween inactive and returns.
    Settle(how);
    if (how == TweenState::Completed) {
        RunEndCallbacks();
    } else if (onKill_) {
        phase_ = "OnKill";
        onKill_();
    }
}

// Ends the tween without running callbacks. The first end wins: a later call cannot turn Completed
// into Killed.
void TweenCore::Settle(TweenState how) {
    if (!IsActive()) return;
    state_ = how;
    SettleParts(how);
}

void TweenCore::Advance(float seconds) {
    if (!IsActive() || paused_) return;
    // The watched object is gone, so neither the setter nor OnKill may run; they could reach into
    // it.
    if (Expired()) {
        Settle(TweenState::Killed);
        return;
    }
    Guarded([&] {
        double step = std::max(seconds, 0.0f);
        if (delayElapsed_ < delay_) {
            // Time left over from the delay goes to the tween: with a delay of 0.5, 0.4 already
            // waited and a step of 0.3, the wait is 0.1 and the tween advances 0.2.
            const double wait = delay_ - delayElapsed_;
            if (step < wait) {
                delayElapsed_ += step;
                return;
            }
            step -= wait;
            delayElapsed_ = delay_;
        }
        if (!started_) {
            Begin();
            if (!IsActive()) return;
        } else if (step == 0 && rendered_) {
            // With no time passing, for example on a stopped clock, the setter and OnUpdate are
            // not called again. The first render still happens, even with a step of 0.
            return;
        }
        const double full = FullDuration();
        // Time beyond the end is dropped, so the last render lands exactly on the end; for endless
        // tweens the limit is infinity.
        elapsed_ = std::min(elapsed_ + step, full);
        Render(Split(elapsed_));
        if (IsActive() && elapsed_ >= full) Finish(TweenState::Completed);
    });
}

// Drives a part from its sequence. The time counts from the part's start, includes its delay, and
// may go backward or be negative. Unlike Advance, reaching the end does not settle the part, since
// a later pass may play it again.
void TweenCore::Seek(double seconds) {
    if (!IsActive()) return;
    if (Expired()) {
        Settle(TweenState::Killed);
        return;
    }
    Guarded([&] {
        const double played = seconds - delay_;
        if (played < 0) {
            // Before its own start a part returns to its starting state, but only if it has
            // rendered; otherwise there is nothing to undo. Clearing the flags lets the next
            // forward pass render and run the end callbacks again.
            if (started_ && rendered_) {
                phase_ = "setter";
                Rewind();
                rendered_ = false;
                reachedEnd_ = false;
                elapsed_ = 0;
            }
            return;
        }
        if (!started_) {
            Begin();
            if (!IsActive()) return;
        }
        const double full = FullDuration();
        const double at = std::min(played, full);
        // A part already resting at its end gets the same clamped time on every later seek and
        // stops here, so it does not keep overwriting a value that another part now drives.
        if (rendered_ && at == elapsed_) return;
        elapsed_ = at;
        Render(Split(at));
        if (!IsActive()) return;
        // A part's end callbacks run each time a pass reaches its end, not on every seek there.
        if (at < full) {
            reachedEnd_ = false;
        } else if (!reachedEnd_) {
            reachedEnd_ = true;
            RunEndCallbacks();
        }
    });
}

void TweenCore::Complete() {
    if (!IsActive()) return;
    if (parent_) {
        LogWarning("{}: Complete on a part of a sequence ignored; control the sequence", Describe());
        return;
    }
    if (Expired()) {
        Settle(TweenState::Killed);
        return;
    }
    Guarded([&] {
        // Completing also skips whatever is left of the delay.
        delayElapsed_ = delay_;
        if (!started_) {
            Begin();
            if (!IsActive()) return;
        }
        LoopPosition end{};
        // An endless tween with zero-length loops has a finite end after all, and belongs in this
        // branch.
        if (loops_ >= 0 || FullDuration() == 0) {
            elapsed_ = FullDuration();
            end = Split(elapsed_);
        } else {
            // An endless tween has no last loop, so it finishes the current one, and a backward
            // Yoyo pass moves on to the next forward end. With 1 s loops and 1.3 s elapsed, loop 1
            // is backward, so it ends at loop 2 with 3 s elapsed.
            double loop = Split(elapsed_).loop;
            if (IsBackward(loop)) loop += 1;
            end = {loop, LoopDuration()};
            elapsed_ = (loop + 1) * LoopDuration();
        }
        Render(end);
        if (IsActive()) Finish(TweenState::Completed);
    });
}

void TweenCore::Kill(bool complete) {
    if (!IsActive()) return;
    if (parent_) {
        LogWarning("{}: Kill on a part of a sequence ignored; control the sequence", Describe());
        return;
    }
    // Complete does its own checks and guarding, so it is called outside Guarded here.
    if (complete) {
        Complete();
    } else if (Expired()) {
        Settle(TweenState::Killed);
    } else {
        Guarded([&] { Finish(TweenState::Killed); });
    }
}

// Captured objects are freed even while handles still hold the core. A callback that captures its
// own tween's handle forms a cycle that only this breaks. It must not run while one of these
// functions is executing.
void TweenCore::ReleaseCallbacks() {
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
    onKill_ = nullptr;
    action_ = nullptr;
    customEase_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Value tweens

namespace {

template <typename T>
T Interpolate(const T& a, const T& b, float t) {
    // This form lands exactly on both ends.
    return a * (1 - t) + b * t;
}
// Rotations follow the arc, since a plain weighted sum would not keep unit length. The ends are
// returned as given to stay exact.
template <>
glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return glm::slerp(a, b, t);
}

template <typename T>
T Offset(const T& start, const T& by) {
    return start + by;
}
// The offset multiplies from the left, so it turns about the axes of the surrounding space, not
// those of the start rotation.
template <>
glm::quat Offset(const glm::quat& start, const glm::quat& by) {
    return glm::normalize(by * start);
}

/// `value` moved `loops` times by the change from `from` to `to` (Incremental loops).
template <typename T>
T Repeat(const T& value, const T& from, const T& to, double loops) {
    // From 2 to 5 on loop 2, a value of 3 becomes 3 + 3 * 2 = 9.
    return value + (to - from) * static_cast<float>(loops);
}
template <>
glm::quat Repeat(const glm::quat& value, const glm::quat& from, const glm::quat& to, double loops) {
    // This is the rotation that takes `from` to `to`; raising it to a power repeats it. For a 30
    // degree turn on loop 2, a value at 15 degrees becomes 60 + 15 = 75.
    const glm::quat change = to * glm::inverse(from);
    return glm::normalize(glm::pow(change, static_cast<float>(loops)) * value);
}

// A tween that reads and writes its value through a getter and a setter, which it lets go of
// with the other callbacks; relative ends are measured from the value read at the start.
template <typename T>
class AccessorCore : public TweenCore {
public:
    AccessorCore(TweenEngine* engine, std::function<T()> getter, std::function<void(const T&)> setter)
        : TweenCore(engine), getter_(std::move(getter)), setter_(std::move(setter)) {}

    bool SetRelative(bool relative) override {
        relative_ = relative;
        // True reports that the option is supported; Tween::SetRelative logs a warning on false.
        return true;
    }
    void ReleaseCallbacks() override {
        TweenCore::ReleaseCallbacks();
        getter_ = nullptr;
        setter_ = nullptr;
    }

protected:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    bool relative_ = false;
};

// Interpolates between two ends that are fixed in Start from the value given at creation and the
// value read there.
template <TweenValue T>
class ValueCore : public AccessorCore<T> {
public:
    ValueCore(TweenEngine* engine, std::function<T()> getter, std::function<void(const T&)> setter,
              const T& end)
        : AccessorCore<T>(engine, std::move(getter), std::move(setter)), given_(end) {}

    bool SetFrom() override {
        from_ = true;
        return true;
    }

protected:
    void Start() override {
        const T current = getter_();
        // With a current value of 10 and a given 3, a relative tween runs from 10 to 13, and From
        // swaps the ends to run from 13 to 10.
        const T given = relative_ ? Offset(current, given_) : given_;
        start_ = from_ ? given : current;
        end_ = from_ ? current : given;
    }
    void Apply(float eased, double loop) override {
        T value = Interpolate(start_, end_, eased);
        // Skipped on loop 0, where the value needs no shift.
        if (loop > 0) value = Repeat(value, start_, end_, loop);
        setter_(value);
    }

private:
    using AccessorCore<T>::getter_;
    using AccessorCore<T>::setter_;
    using AccessorCore<T>::relative_;

    T given_;
    T start_{};
    T end_{};
    bool from_ = false;
};

// Follows a curve whose first point is read from the getter, so the curve can be built only in
// Start. It does not override SetFrom.
class PathCore : public AccessorCore<glm::vec3> {
public:
    PathCore(TweenEngine* engine, std::function<glm::vec3()> getter,
             std::function<void(const glm::vec3&)> setter, std::vector<glm::vec3> points, int resolution)
        : AccessorCore(engine, std::move(getter), std::move(setter)),
          points_(std::move(points)),
          resolution_(resolution) {}

protected:
    void Start() override {
        const glm::vec3 start = getter_();
        std::vector<glm::vec3> through;
        through.reserve(points_.size() + 1);
        through.push_back(start);
        // Relative points are each measured from the start, not from the point before.
        for (const glm::vec3& p : points_) through.push_back(relative_ ? start + p : p);
        // Must be taken before `through` is moved into the path. Incremental loops add this
        // start-to-end distance once per loop, so each pass begins where the last one ended.
        shift_ = through.back() - start;
        path_.emplace(std::move(through), resolution_);
    }
    void Apply(float eased, double loop) override {
        // At clamps to the ends of the path, so an ease that overshoots 0 or 1 stops there instead
        // of leaving the curve.
        setter_(path_->At(eased) + shift_ * static_cast<float>(loop));
    }

private:
    std::vector<glm::vec3> points_;
    int resolution_;
    std::optional<CatmullRomPath> path_;
    glm::vec3 shift_{0};
};

}  // namespace

template <TweenValue T>
std::shared_ptr<TweenCore> MakeValueCore(TweenEngine* engine, std::function<T()> getter,
                                         std::function<void(const T&)> setter, const T& end) {
    return std::make_shared<ValueCore<T>>(engine, std::move(getter), std::move(setter), end);
}

// The template body is in this source file, so every value type used elsewhere needs an
// instantiation here.
template std::shared_ptr<TweenCore> MakeValueCore<float>(TweenEngine*, std::function<float()>,
                                                         std::function<void(const float&)>, const float&);
template std::shared_ptr<TweenCore> MakeValueCore<glm::vec2>(TweenEngine*, std::function<glm::vec2()>,
                                                             std::function<void(const glm::vec2&)>,
                                                             const glm::vec2&);
template std::shared_ptr<TweenCore> MakeValueCore<glm::vec3>(TweenEngine*, std::function<glm::vec3()>,
                                                             std::function<void(const glm::vec3&)>,
                                                             const glm::vec3&);
template std::shared_ptr<TweenCore> MakeValueCore<glm::vec4>(TweenEngine*, std::function<glm::vec4()>,
                                                             std::function<void(const glm::vec4&)>,
                                                             const glm::vec4&);
template std::shared_ptr<TweenCore> MakeValueCore<glm::quat>(TweenEngine*, std::function<glm::quat()>,
                                                             std::function<void(const glm::quat&)>,
                                                             const glm::quat&);

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Handles

template <typename Self>
Self& TweenControls<Self>::SetLoops(int count, LoopType type) {
    if (core_) {
        // Any negative count is stored as -1, meaning endless, and 0 is raised to 1.
        core_->loops_ = count < 0 ? -1 : std::max(count, 1);
        core_->loopType_ = type;
    }
    return self();
}

template <typename Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    if (core_) core_->delay_ = std::max(seconds, 0.0f);
    return self();
}

template <typename Self>
Self& TweenControls<Self>::SetClock(TweenClock clock) {
    if (core_) core_->clock_ = clock;
    return self();
}

template <typename Self>
Self& TweenControls<Self>::SetTarget(const void* key) {
    if (core_) core_->target_ = key;
    return self();
}

template <typename Self>
Self& TweenControls<Self>::SetLifeWatch(LifeWatch watch) {
    if (core_) {
        core_->watch_ = std::move(watch);
        core_->hasWatch_ = true;
    }
    return self();
}

template <typename Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete_ = std::move(fn);
    return self();
}

template <typename Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate_ = std::move(fn);
    return self();
}

template <typename Self>
Self& TweenControls<Self>::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill_ = std::move(fn);
    return self();
}

template <typename Self>
Self& TweenControls<Self>::Pause() {
    // A part follows its sequence's time, so pausing it alone is refused. Pausing a finished tween
    // does nothing.
    if (core_ && core_->parent_) {
        LogWarning("Pause on a part of a sequence ignored; control the sequence");
    } else if (core_ && core_->IsActive()) {
        core_->paused_ = true;
    }
    return self();
}

template <typename Self>
Self& TweenControls<Self>::Play() {
    if (core_) core_->paused_ = false;
    return self();
}

template <typename Self>
void TweenControls<Self>::Complete() {
    if (core_) core_->Complete();
}

template <typename Self>
void TweenControls<Self>::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}

template <typename Self>
TweenState TweenControls<Self>::State() const {
    // An empty handle reads as Killed, which lets callers skip a null check.
    return core_ ? core_->State() : TweenState::Killed;
}

template <typename Self>
bool TweenControls<Self>::IsActive() const {
    return core_ && core_->IsActive();
}

template <typename Self>
float TweenControls<Self>::Elapsed() const {
    return core_ ? static_cast<float>(core_->Elapsed()) : 0.0f;
}

template <typename Self>
float TweenControls<Self>::Duration() const {
    return core_ ? static_cast<float>(core_->LoopDuration()) : 0.0f;
}

template <typename Self>
const void* TweenControls<Self>::Target() const {
    return core_ ? core_->target_ : nullptr;
}

// The member bodies are defined in this file, so both handle types are instantiated here.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

Tween& Tween::SetDuration(float seconds) {
    if (core_) core_->duration_ = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        core_->ease_ = ease;
        // RenderAt prefers a custom curve whenever one is set, so it has to be cleared for the
        // named ease to take effect.
        core_->customEase_ = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
    // An empty curve makes RenderAt fall back to the named ease set before.
    if (core_) core_->customEase_ = std::move(curve);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (core_ && !core_->SetRelative(relative))
        LogWarning("SetRelative ignored: this tween has no end value");
    return *this;
}

Tween& Tween::From() {
    if (core_ && !core_->SetFrom())
        LogWarning("From ignored: only value tweens can start from the given value");
    return *this;
}

// ---------------------------------------------------------------------------------------------
// TweenEngine

TweenEngine::TweenEngine() : describeTarget([](const void*) { return std::string("tween"); }) {}

TweenEngine::~TweenEngine() {
    // Everything is settled before anything is released, so code that runs while captures are
    // destroyed sees inactive tweens. Handles may outlive the engine, hence the detaching.
    for (auto* list : {&tweens_, &added_}) {
        for (const auto& core : *list) core->Settle(TweenState::Killed);
    }
    for (auto* list : {&tweens_, &added_}) {
        for (const auto& core : *list) {
            // Must come before ReleaseCallbacks, which empties a sequence's part list; its parts
            // would otherwise keep their engine pointer.
            core->DetachEngine();
            core->ReleaseCallbacks();
        }
    }
}

Tween TweenEngine::Adopt(std::shared_ptr<detail::TweenCore> core) {
    // New tweens go to added_ because this may be called from a callback while Update is iterating
    // over tweens_.
    added_.push_back(core);
    return Tween(std::move(core));
}

void TweenEngine::Update(float scaledSeconds, float realSeconds) {
    if (busy_ > 0) {
        LogError("TweenEngine::Update called from inside a tween callback; ignored");
        return;
    }
    ++busy_;
    for (auto& core : added_) {
        // Tweens placed in a sequence since the last update are left behind and dropped by the
        // clear below; their sequence keeps them alive.
        if (!core->parent_) tweens_.push_back(std::move(core));
    }
    added_.clear();
    // Tweens created by callbacks go to added_, so tweens_ keeps its size and order here.
    for (const auto& core : tweens_) {
        // Checked again because a tween still waiting out its delay can be placed in a sequence by
        // a callback earlier in this same loop.
        if (!core->parent_) core->Advance(core->clock_ == TweenClock::Real ? realSeconds : scaledSeconds);
    }
    // Parts of sequences are driven (and kept) by their sequence. Finished cores drop their
    // callbacks here rather than when they finish, because a core can finish from inside one of
    // its own callbacks.
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& core) {
        if (core->parent_) return true;
        if (core->IsActive()) return false;
        core->ReleaseCallbacks();
        return true;
    });
    --busy_;
}

// Covers tweens not yet picked up by Update as well. Parts of sequences are skipped and not
// counted, since Kill on them is refused.
template <typename Match>
int TweenEngine::KillWhere(Match match, bool complete) {
    int count = 0;
    for (auto* list : {&tweens_, &added_}) {
        // Index loop with a copied pointer: kill callbacks may add tweens to added_.
        const size_t size = list->size();
        for (size_t i = 0; i < size; ++i) {
            const std::shared_ptr<detail::TweenCore> core = (*list)[i];
            if (core->parent_ || !core->IsActive() || !match(*core)) continue;
            core->Kill(complete);
            ++count;
        }
    }
    return count;
}

int TweenEngine::KillTarget(const void* key, bool complete) {
    return KillWhere([key](const detail::TweenCore& core) { return core.target_ == key; }, complete);
}

int TweenEngine::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

// Paused, delayed and newly added tweens count as active; a sequence counts as one, whatever it
// holds.
int TweenEngine::ActiveCount() const {
    int count = 0;
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& core : *list) count += !core->parent_ && core->IsActive();
    }
    return count;
}

Tween TweenEngine::Path(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                        std::vector<glm::vec3> points, float duration, int resolution) {
    return Adopt(std::make_shared<detail::PathCore>(this, std::move(getter), std::move(setter),
                                                    std::move(points), resolution))
        .SetDuration(duration);
}

// The wait is stored as the duration rather than the delay, so the function runs when the tween
// finishes and Elapsed shows the progress. With 0 seconds it runs in the next Update that advances
// it, not during this call.
Tween TweenEngine::DelayedCall(float seconds, std::function<void()> fn, TweenClock clock) {
    auto core = std::make_shared<detail::TweenCore>(this);
    core->action_ = std::move(fn);
    core->clock_ = clock;
    return Adopt(std::move(core)).SetDuration(seconds);
}

}  // namespace engine

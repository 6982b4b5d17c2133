#pragma once
// Internal to engine/tween: the state behind Tween and Sequence handles.
//
// A core's timeline is its delay followed by its loops. Top-level cores are moved along it by
// Advance (a step of time); parts of a sequence are placed on it by Seek (a position), so a
// sequence can move its parts forwards, backwards (Yoyo) and back to the start (Restart).

#include "engine/tween/tween.h"

#include <limits>
#include <string>

namespace engine::detail {

/// A point in a timeline: which loop (0-based; a double so endless tweens never overflow) and
/// seconds into it.
struct LoopPosition {
    double loop;
    double local;
};

class TweenCore {
public:
    explicit TweenCore(TweenEngine* engine) : engine_(engine) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings, written through the handles.
    float duration_ = 0;
    float delay_ = 0;
    int loops_ = 1;  ///< Negative: forever.
    LoopType loopType_ = LoopType::Restart;
    TweenClock clock_ = TweenClock::Scaled;
    Ease ease_ = Ease::OutQuad;
    EaseCurve customEase_;
    const void* target_ = nullptr;
    LifeWatch watch_;
    bool hasWatch_ = false;
    bool paused_ = false;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    std::function<void()> onKill_;
    /// Runs on reaching the end, before OnComplete: the body of delayed calls and sequence callbacks.
    std::function<void()> action_;

    /// Null once the engine is destroyed.
    TweenEngine* engine_;
    /// The sequence this core is a part of, if any.
    SequenceCore* parent_ = nullptr;

    TweenState State() const {
        return state_ == TweenState::Running && paused_ ? TweenState::Paused : state_;
    }
    bool IsActive() const { return state_ == TweenState::Running; }
    bool HasStarted() const { return started_; }
    /// Seconds played after the delay.
    double Elapsed() const { return elapsed_; }

    /// Seconds of one loop.
    virtual double LoopDuration() const { return duration_; }
    /// Seconds of all loops; infinite for a tween that loops forever (unless its loop is empty).
    double FullDuration() const;
    /// Delay plus all loops: the room the core takes in a sequence.
    double Span() const { return delay_ + FullDuration(); }

    /// Value options; false where the kind of tween has none.
    virtual bool SetRelative(bool) { return false; }
    virtual bool SetFrom() { return false; }

    /// Moves a top-level core on by `seconds` of its clock.
    void Advance(float seconds);
    /// Places a sequence part at `seconds` from the start of its slot in the sequence (delay
    /// included). Negative positions hold it at (or return it to) its start values.
    void Seek(double seconds);
    void Complete();
    void Kill(bool complete);
    /// Ends the core as `how` without callbacks (dead targets, engine shutdown, sequence ends).
    void Settle(TweenState how);

    /// Drops every callable, so captured handles and targets are released once the core is done.
    virtual void ReleaseCallbacks();
    virtual void DetachEngine() { engine_ = nullptr; }

protected:
    /// Reads start values; runs when the delay has passed.
    virtual void Start() {}
    /// Shows the timeline position `at`. The default eases the progress and calls Apply.
    virtual void RenderAt(LoopPosition at);
    /// Sets the value for eased progress `eased` in loop `loop` (0 unless Incremental).
    virtual void Apply(float /*eased*/, double /*loop*/) {}
    /// Goes back to the start values.
    virtual void Rewind() { Apply(0.0f, 0); }
    virtual void SettleParts(TweenState /*how*/) {}

    bool IsBackward(double loop) const;
    LoopPosition Split(double elapsed) const;

    /// What the core is calling, for the error message if it throws.
    const char* phase_ = "update";

private:
    /// Runs `body`; if it throws, logs the error and kills the core.
    template <typename Body>
    void Guarded(Body&& body);
    void Begin();
    void Render(LoopPosition at);
    /// Sets the final state and runs the matching callbacks.
    void Finish(TweenState how);
    void RunEndCallbacks();
    bool Expired() const { return hasWatch_ && watch_.expired(); }
    std::string Describe() const;

    TweenState state_ = TweenState::Running;
    bool started_ = false;
    bool rendered_ = false;
    /// Inside a sequence: the part is at its end in the current pass (its callbacks have run).
    bool reachedEnd_ = false;
    double delayElapsed_ = 0;
    double elapsed_ = 0;
};

/// A timeline of parts played as one tween.
class SequenceCore : public TweenCore {
public:
    using TweenCore::TweenCore;
    ~SequenceCore() override;

    double LoopDuration() const override { return end_; }
    /// Adds `child` at `at` seconds; a `join` point records it for later Joins. Logs and ignores
    /// children that cannot be added.
    void Place(const std::shared_ptr<TweenCore>& child, double at, bool join);
    void Extend(double seconds);
    double End() const { return end_; }
    double LastStart() const { return lastStart_; }

    void ReleaseCallbacks() override;
    void DetachEngine() override;

protected:
    void RenderAt(LoopPosition at) override;
    void Rewind() override;
    void SettleParts(TweenState how) override;

private:
    struct Part {
        std::shared_ptr<TweenCore> core;
        double start;
    };

    bool CanChange(const char* what) const;
    /// Seeks every part to timeline position `t`, in timeline order when moving forwards and
    /// in reverse when moving backwards, so each part starts from where the one before left off.
    void SeekParts(double t);
    double PassStart(double loop) const { return IsBackward(loop) ? end_ : 0; }
    double PassEnd(double loop) const { return IsBackward(loop) ? 0 : end_; }

    std::vector<Part> parts_;  ///< Sorted by start; equal starts in the order they were added.
    double end_ = 0;
    double lastStart_ = 0;
    double position_ = -std::numeric_limits<double>::infinity();
    double loop_ = 0;
};

}  // namespace engine::detail

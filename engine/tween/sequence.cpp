/*
 * Plays a list of tweens on one timeline, sorted by start time, and can run that timeline forward
 * or backward. The builder calls on the handle go through Place or Extend, which accept changes
 * until the sequence starts. RenderAt then turns a loop position into a timeline position, and
 * SeekParts passes it to each part as that part's own time. Parts are owned by the sequence and
 * point back through a raw parent_, which is cleared when the link ends.
 */
#include "engine/log/log.h"
#include "engine/tween/internal/tween_core.h"
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace detail {
namespace {

// When more whole passes than this go by in one step (a huge step through a long loop count),
// the ones in between are skipped: the end state is the same, but their callbacks do not run.
constexpr double kMaxPassesPerStep = 64;

}  // namespace

// Handles can keep a part alive longer than its sequence, so the raw back pointer must not
// survive.
SequenceCore::~SequenceCore() {
    for (const Part& part : parts_) part.core->parent_ = nullptr;
}

bool SequenceCore::CanChange(const char* what) const {
    if (IsActive() && !HasStarted()) return true;
    LogWarning("Sequence: {} ignored, the sequence has already started", what);
    return false;
}

void SequenceCore::Place(const std::shared_ptr<TweenCore>& child, double at, bool join) {
    if (!CanChange("adding a part")) return;
    const char* refusal = nullptr;
    if (!child) {
        refusal = "the tween handle is empty";
    } else if (child->engine_ != engine_) {
        refusal = "the tween belongs to another engine";
    } else if (child->parent_) {
        refusal = "the tween is already part of a sequence";
    } else if (child->HasStarted() || !child->IsActive()) {
        refusal = "the tween has already started or finished";
    } else {
        // Walks up from this sequence: if outer holds inner, adding outer to inner meets outer at
        // the second step. Such a cycle of shared pointers would never be freed.
        for (const TweenCore* s = this; s; s = s->parent_) {
            if (s == child.get()) refusal = "a sequence cannot contain itself";
        }
    }
    if (refusal) {
        LogWarning("Sequence: part ignored, {}", refusal);
        return;
    }
    if (child->loops_ < 0) {
        LogWarning("Sequence: a part that loops forever plays one loop");
        child->loops_ = 1;
    }
    child->parent_ = this;
    child->paused_ = false;
    at = std::max(at, 0.0);
    // upper_bound puts a part after those with an equal start, so parts that start together are
    // sought in the order they were added.
    const auto next = std::upper_bound(parts_.begin(), parts_.end(), at,
                                       [](double t, const Part& p) { return t < p.start; });
    parts_.insert(next, Part{child, at});
    // A part from 2 lasting 1.5 moves an end of 3 to 3.5; one that finishes earlier leaves it
    // alone.
    end_ = std::max(end_, at + child->Span());
    if (join) lastStart_ = at;
}

void SequenceCore::Extend(double seconds) {
    if (CanChange("adding an interval")) end_ += std::max(seconds, 0.0);
}

void SequenceCore::SeekParts(double t) {
    if (t == position_) return;
    const bool forward = t > position_;
    // Set first: a part's callback may complete this sequence, which seeks again.
    position_ = t;
    if (forward) {
        for (size_t i = 0; i < parts_.size() && IsActive(); ++i) parts_[i].core->Seek(t - parts_[i].start);
    } else {
        // Going back, later parts rewind first, so where two parts drive one value the earlier
        // part writes last.
        for (size_t i = parts_.size(); i > 0 && IsActive(); --i)
            parts_[i - 1].core->Seek(t - parts_[i - 1].start);
    }
}

void SequenceCore::RenderAt(LoopPosition at) {
    // Each pass passed through is finished, then the next one set up: Restart rewinds the
    // parts, Yoyo plays on from the end the last pass reached.
    while (loop_ != at.loop && IsActive()) {
        const bool ahead = loop_ < at.loop;
        SeekParts(ahead ? PassEnd(loop_) : PassStart(loop_));
        // A step from pass 0 to 200 finishes pass 0 and jumps to 200; one from 0 to 64 still walks
        // every pass.
        if (std::abs(at.loop - loop_) > kMaxPassesPerStep) {
            loop_ = at.loop;
        } else {
            loop_ += ahead ? 1 : -1;
        }
        SeekParts(ahead ? PassStart(loop_) : PassEnd(loop_));
    }
    // On a backward pass local time is mirrored: with an end of 3, local 1 seeks to 2.
    if (IsActive()) SeekParts(IsBackward(at.loop) ? end_ - at.local : at.local);
}

void SequenceCore::Rewind() {
    // Minus infinity lies before every start and delay, so each part that has rendered rewinds.
    SeekParts(-std::numeric_limits<double>::infinity());
    loop_ = 0;
}

void SequenceCore::SettleParts(TweenState how) {
    for (const Part& part : parts_) part.core->Settle(how);
}

void SequenceCore::ReleaseCallbacks() {
    TweenCore::ReleaseCallbacks();
    for (const Part& part : parts_) {
        part.core->ReleaseCallbacks();
        part.core->parent_ = nullptr;
    }
    parts_.clear();
}

void SequenceCore::DetachEngine() {
    TweenCore::DetachEngine();
    for (const Part& part : parts_) part.core->DetachEngine();
}

}  // namespace detail

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenControls(std::move(core)) {}

detail::SequenceCore* Sequence::Core() const {
    return static_cast<detail::SequenceCore*>(core_.get());
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* core = Core()) core->Place(tween.core_, core->End(), true);
    return *this;
}

// After appending parts of 2 s and 1 s, a joined part starts at 2, beside the second.
Sequence& Sequence::Join(const Tween& tween) {
    if (auto* core = Core()) core->Place(tween.core_, core->LastStart(), true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (auto* core = Core()) core->Place(tween.core_, atSeconds, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* core = Core()) core->Extend(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* core = Core()) {
        auto call = std::make_shared<detail::TweenCore>(core->engine_);
        call->action_ = std::move(fn);
        // Passing false keeps the last start, so a later Join still lines up with the previous
        // tween, not with this callback.
        core->Place(call, core->End(), false);
    }
    return *this;
}

engine::Sequence TweenEngine::Sequence() {
    auto core = std::make_shared<detail::SequenceCore>(this);
    added_.push_back(core);
    return engine::Sequence(std::move(core));
}

}  // namespace engine

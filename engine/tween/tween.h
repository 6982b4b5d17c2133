#pragma once
// Tweens: values that move from where they are to a given end over time.
//
// A TweenEngine owns every tween and advances them all in Update (the World calls it once per
// frame, after the per-frame callbacks). Factories return a Tween handle, a small copyable
// reference; settings are chained on it:
//
//   engine::TweenEngine tweens;
//   float alpha = 1;
//   tweens.To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f)
//       .SetEase(engine::Ease::InQuad)
//       .SetDelay(1)
//       .OnComplete([] { engine::LogInfo("faded"); });
//
// Life cycle. A new tween first advances on the next Update. It waits out its delay, then
// reads its start value from the getter and sets a value through the setter on every update
// until it reaches the end, where it runs OnComplete and reads Completed. Kill stops it early
// (Killed, OnKill runs). Each tween ends with exactly one of OnComplete or OnKill, except when
// its LifeWatch expires or a callback throws: then it is killed quietly, without touching its
// target again. Handles stay valid after the end (and after the engine is gone); operations on
// a finished tween do nothing.
//
// Time. Each tween runs on scaled time (the default) or real time and consumes exactly the
// seconds it is given: time that passes its end carries into the next loop or the next part of
// its sequence, so one huge step finishes everything, loops included. Zero-duration tweens
// complete on their first update.
//
// Callbacks (setters, getters, OnUpdate, OnComplete, OnKill, delayed calls, custom ease curves)
// may create, kill or complete tweens; tweens created during Update first advance on the next
// one. A callback that throws is logged with engine::LogError, naming the tween's target through
// describeTarget, and only the tween that threw is killed.

#include "engine/object/ref.h"
#include "engine/tween/ease.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class TweenEngine;
class Tween;
class Sequence;

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

/// Which clock a tween runs on: the scaled game clock (stops at time scale 0) or real time.
enum class TweenClock { Scaled, Real };

/// How a tween with several loops starts each loop after the first: from the start again
/// (Restart), by playing the previous loop backwards (Yoyo), or from where the previous loop
/// ended, moving by the same amount again (Incremental; sequences treat it as Restart).
enum class LoopType { Restart, Yoyo, Incremental };

/// Running covers waiting out the delay and playing; Completed means the end value was
/// reached; Killed means stopped before the end (by a kill, a dead target or a throwing callback).
enum class TweenState { Running, Paused, Completed, Killed };

/// Types a tween can move: quaternions interpolate by spherical interpolation along the
/// shorter arc, the others component by component. Colours are RGBA glm::vec4.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

/// Settings and controls shared by tweens and sequences. Settings return the handle for
/// chaining. Every operation on an empty handle does nothing (and reads as Killed).
/// A tween inside a sequence is driven by the sequence: its clock and pause state do not
/// matter, and controls on it (Pause, Play, Complete, Kill) are refused with a warning.
template <typename Self>
class TweenControls {
public:
    /// Number of loops; -1 (any negative value) loops forever, 0 counts as 1. Default: 1.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Seconds to wait, on the tween's clock, before it starts (and reads its start value).
    Self& SetDelay(float seconds);
    /// Default: TweenClock::Scaled.
    Self& SetClock(TweenClock clock);
    /// Key that KillTarget matches; any address (transform tweens use the transform's).
    Self& SetTarget(const void* key);
    /// Once `watch` expires the tween is killed without touching its target or running callbacks
    /// (an empty watch counts as expired).
    Self& SetLifeWatch(LifeWatch watch);

    /// Runs once when the tween reaches its end (inside a sequence: each time its part ends).
    Self& OnComplete(std::function<void()> fn);
    /// Runs after each update that set a new value.
    Self& OnUpdate(std::function<void()> fn);
    /// Runs once when the tween is killed before reaching its end (not when its target dies).
    Self& OnKill(std::function<void()> fn);

    /// Stops advancing until Play; the current value stays.
    Self& Pause();
    /// Resumes a paused tween.
    Self& Play();
    /// Jumps to the end value and runs OnComplete, once. A tween that loops forever ends at
    /// the end of the current pass (a Yoyo tween on a backward pass plays the next forward one).
    void Complete();
    /// Stops the tween. With `complete` it first jumps to the end as Complete does (state
    /// Completed, OnComplete runs); otherwise it stays where it is (state Killed, OnKill runs).
    void Kill(bool complete = false);

    TweenState State() const;
    /// Running or Paused.
    bool IsActive() const;
    /// Seconds played since the delay ended, all loops included.
    float Elapsed() const;
    /// Seconds of one loop (a sequence: from its start to the end of its last part).
    float Duration() const;
    const void* Target() const;

    explicit operator bool() const { return core_ != nullptr; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    Self& self() { return static_cast<Self&>(*this); }

    std::shared_ptr<detail::TweenCore> core_;
};

/// Handle to a single tween or delayed call.
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}

    /// Seconds of one loop; 0 completes on the first update.
    Tween& SetDuration(float seconds);
    /// Default: Ease::OutQuad.
    Tween& SetEase(Ease ease);
    /// Replaces the named curve with `curve` (an empty function restores the named one).
    Tween& SetEase(EaseCurve curve);
    /// The given end value is an offset from the start value (for rotations: a rotation applied
    /// after the start rotation; for paths: every point is an offset from the start).
    Tween& SetRelative(bool relative = true);
    /// Swaps the ends: the tween jumps to the given value when it starts and moves back to the
    /// value the getter read. Not available for paths and delayed calls (refused with a warning).
    Tween& From();

private:
    friend class Sequence;
};

/// Handle to a sequence: a timeline of tweens, intervals and callbacks played as one tween.
/// Parts are added before the sequence first advances (later additions are refused with a
/// warning); a tween's span in the timeline is its delay plus duration times loops, taken when
/// it is added, so set those first. A tween that loops forever plays one loop inside a sequence.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    /// Adds `tween` at the current end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Adds `tween` at the start of the tween added last, so both run together.
    Sequence& Join(const Tween& tween);
    /// Adds `tween` at `atSeconds` from the start of the sequence; later Joins run with it.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Extends the timeline by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    /// Adds a call at the current end of the timeline; it runs each time a forward pass reaches it.
    Sequence& AppendCallback(std::function<void()> fn);

    /// The sequence as a tween, so it can be a part of another sequence. Duration, ease and
    /// value settings set through it do not apply to a sequence.
    operator Tween() const { return Tween(core_); }

private:
    detail::SequenceCore* Core() const;
};

extern template class TweenControls<Tween>;
extern template class TweenControls<Sequence>;

namespace detail {
template <TweenValue T>
std::shared_ptr<TweenCore> MakeValueCore(TweenEngine* engine, std::function<T()> getter,
                                         std::function<void(const T&)> setter, const T& end);
extern template std::shared_ptr<TweenCore> MakeValueCore<float>(TweenEngine*, std::function<float()>,
                                                                std::function<void(const float&)>,
                                                                const float&);
extern template std::shared_ptr<TweenCore> MakeValueCore<glm::vec2>(TweenEngine*, std::function<glm::vec2()>,
                                                                    std::function<void(const glm::vec2&)>,
                                                                    const glm::vec2&);
extern template std::shared_ptr<TweenCore> MakeValueCore<glm::vec3>(TweenEngine*, std::function<glm::vec3()>,
                                                                    std::function<void(const glm::vec3&)>,
                                                                    const glm::vec3&);
extern template std::shared_ptr<TweenCore> MakeValueCore<glm::vec4>(TweenEngine*, std::function<glm::vec4()>,
                                                                    std::function<void(const glm::vec4&)>,
                                                                    const glm::vec4&);
extern template std::shared_ptr<TweenCore> MakeValueCore<glm::quat>(TweenEngine*, std::function<glm::quat()>,
                                                                    std::function<void(const glm::quat&)>,
                                                                    const glm::quat&);
}  // namespace detail

class TweenEngine {
public:
    TweenEngine();
    /// Kills every tween quietly (no callbacks); handles read Killed afterwards.
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// Advances every tween by the frame length of its clock, in seconds (negative counts as
    /// 0), then drops finished ones. Calling it from inside a tween callback is refused.
    void Update(float scaledSeconds, float realSeconds);

    /// Tweens a value from what `getter` returns when the tween starts to `end` over `duration`
    /// seconds, passing each step to `setter`. The value type follows `end` (float, glm::vec2,
    /// glm::vec3, glm::vec4 or glm::quat).
    template <TweenValue T, typename Getter, typename Setter>
    requires std::is_invocable_r_v<T, Getter&> && std::is_invocable_v<Setter&, const T&> Tween
    To(Getter getter, Setter setter, const T& end, float duration) {
        return Adopt(detail::MakeValueCore<T>(this, std::function<T()>(std::move(getter)),
                                              std::function<void(const T&)>(std::move(setter)), end))
            .SetDuration(duration);
    }

    /// Tweens a property of `target` through `getter` and `setter`, each a member function or a
    /// callable taking the target first. The target's address becomes the target key and, if
    /// the target is Trackable, its life watch guards the tween. This is the one-line way for
    /// other modules to offer tweens of their own properties, for example:
    ///   Tween FadeTo(TweenEngine& e, Image& i, float a, float s) {
    ///       return e.ToProperty(i, &Image::Alpha, &Image::SetAlpha, a, s); }
    template <typename Owner, typename Getter, typename Setter, TweenValue T>
    Tween ToProperty(Owner& target, Getter getter, Setter setter, const T& end, float duration) {
        Tween tween = To([&target, getter] { return T(std::invoke(getter, target)); },
                         [&target, setter](const T& v) { std::invoke(setter, target, v); }, end, duration);
        tween.SetTarget(&target);
        if constexpr (std::is_base_of_v<Trackable, Owner>) tween.SetLifeWatch(target.Watch());
        return tween;
    }

    /// Moves a point along a Catmull-Rom curve that starts at the value `getter` returns when
    /// the tween starts and then passes through `points` in order, at even speed along the
    /// curve (before easing). `resolution` is the number of samples per segment used to measure
    /// it. Overshooting eases (Back, Elastic) stop at the ends of the path.
    Tween Path(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               std::vector<glm::vec3> points, float duration, int resolution = 10);

    /// Calls `fn` once after `seconds` on `clock`. The handle is a tween of that duration.
    Tween DelayedCall(float seconds, std::function<void()> fn, TweenClock clock = TweenClock::Scaled);

    /// A new, empty sequence.
    engine::Sequence Sequence();

    /// Kills every tween and sequence whose target is `key` (see Kill); returns how many.
    /// Tweens inside sequences are part of their sequence and are not matched on their own.
    int KillTarget(const void* key, bool complete = false);
    /// Kills every tween and sequence; returns how many.
    int KillAll(bool complete = false);

    /// Number of tweens and sequences not yet finished (parts of sequences not counted).
    int ActiveCount() const;

    /// Describes a target key for error messages. Default: "tween".
    std::function<std::string(const void* targetKey)> describeTarget;

private:
    friend class detail::TweenCore;

    Tween Adopt(std::shared_ptr<detail::TweenCore> core);
    /// Kills every top-level core for which `match(core)` holds; returns how many.
    template <typename Match>
    int KillWhere(Match match, bool complete);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    /// Tweens created since the last Update started; they join tweens_ at the next one.
    std::vector<std::shared_ptr<detail::TweenCore>> added_;
    /// Depth of Update and callback calls in progress; Update runs only at depth 0.
    int busy_ = 0;
};

}  // namespace engine

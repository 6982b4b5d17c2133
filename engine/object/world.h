#pragma once
// The World: every scene object, the clocks, the routines, the tweens and the engine modules,
// and the frame loop that drives them.
//
// One frame (Step):
//   1. modules read input (pointer; interface clicks are delivered here)
//   2. the clocks advance (scaled = real × time scale); a pending async scene load advances
//   3. the physics steps now due: each runs every FixedUpdate, then the modules' physics step
//      (the physics module steps its world and reports contacts)
//   4. components enabled since the last frame Start
//   5. every Update
//   6. routines whose wait is over resume; tweens and delayed calls advance on both clocks
//   7. every LateUpdate, then the modules' after-update work (audio clocks, render data)
//   8. the modules draw (windowed front end only)
//   9. end-of-frame routines; destruction marked this frame (or due now) happens
// Objects created during a walk are not visited by that walk until they have started;
// destruction during a walk is deferred, so walks never see freed memory.
// An exception escaping any hook, handler, routine step or tween callback is logged as an
// error with the object's name, and the frame goes on.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/routine/routine.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace engine {

class World;

/// A platform service plugged into the frame (physics, input, interface, audio, front end).
class Module {
public:
    virtual ~Module() = default;
    /// Phase 1: read the pointer and deliver interface clicks.
    virtual void ReadInput(World&) {}
    /// Phase 3, once per physics step after the FixedUpdate callbacks; `seconds` is scaled.
    virtual void PhysicsStep(World&, float /*seconds*/) {}
    /// Phase 7, after every LateUpdate.
    virtual void AfterUpdate(World&) {}
    /// Phase 8.
    virtual void Draw(World&) {}
};

/// Work of building one scene, done in slices so it can spread over frames.
class ScenePreparation {
public:
    virtual ~ScenePreparation() = default;
    /// Does one slice of work; returns progress in [0, 1]. Called until Ready().
    virtual float Advance() = 0;
    virtual bool Ready() const = 0;
    /// True, with `error` set, when the preparation found the scene broken (unreadable, not
    /// parseable); the current scene then stays as it is.
    virtual bool Failed(std::string& /*error*/) const { return false; }
    /// Creates the scene's objects in `world` (they join the world's active scene).
    /// Returns false with `error` set when the scene cannot be built.
    virtual bool Build(World& world, std::string& error) = 0;
};

/// Where scenes come from (the asset module serves them from JSON files).
using SceneSource =
    std::function<std::unique_ptr<ScenePreparation>(const std::string& name, std::string& error)>;

/// Progress of an asynchronous scene load, shared with the caller.
struct SceneLoad {
    std::string sceneName;
    float progress = 0;  ///< fraction of the preparation done, in [0, 1]
    bool done = false;
    bool failed = false;
    std::string error;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world most recently constructed and still alive (game code reaches the engine here).
    static World& Current();
    static bool HasCurrent();

    Time& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    TweenEngine& tweens() { return tweens_; }

    // --- objects ----------------------------------------------------------------------------

    /// Creates an empty, active object in the active scene (or under `parent`, in its scene).
    Object& CreateObject(std::string name = "Object", Object* parent = nullptr);
    /// Creates an empty, active root object in `scene` (the asset module builds loaded
    /// templates in kTemplateScene this way).
    Object& CreateObjectInScene(std::string name, SceneId scene);
    /// Marks an object (and its children) for destruction at the end of this frame, or after
    /// `delaySeconds` of scaled time. OnDisable and OnDestroy run then.
    void Destroy(Object& object, float delaySeconds = 0);
    /// Marks one component for destruction at the end of this frame.
    void Destroy(Component& component);
    /// Runs OnDisable and OnDestroy for the object's tree now; Refs to it read empty from
    /// here on. The memory is released at the end of the frame.
    void DestroyImmediate(Object& object);
    /// Keeps the object's whole tree (from its root) across scene changes.
    void KeepAcrossScenes(Object& object);

    /// First object active in the hierarchy with this name, or nullptr.
    Object* Find(std::string_view name) const;
    /// First active object with this tag, or nullptr.
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    /// First T on an active object (enabled or not), or nullptr.
    template <typename T>
    T* FindComponent() const;
    template <typename T>
    std::vector<T*> FindComponents() const;

    /// Every object not destroyed, in creation order (templates included; filter by Scene()).
    std::vector<Object*> Objects() const;
    /// Every live component in creation order.
    const std::vector<Component*>& LiveComponents() const { return live_; }

    // --- scenes -----------------------------------------------------------------------------

    void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    /// Name of the active scene ("" before any load).
    const std::string& ActiveSceneName() const { return activeSceneName_; }
    SceneId ActiveScene() const { return activeScene_; }
    /// Replaces the active scene now: every object not kept is destroyed, the new one built.
    /// Returns false with `error` set (and nothing changed) when the scene is unknown or found
    /// broken while preparing; a scene that fails while being built is reported the same way,
    /// but the old scene is gone by then. An asynchronous load still preparing is abandoned
    /// (its record reads done and failed).
    bool LoadScene(const std::string& name, std::string* error = nullptr);
    /// Starts replacing the active scene over the coming frames. A failure to start is
    /// reported in the returned record (failed, error) at once.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);

    // --- modules ----------------------------------------------------------------------------

    // Modules live as long as the world and go in the reverse order of their adding, so each
    // may still use those added before it while it is destroyed.

    template <typename M, typename... Args>
    M& AddModule(Args&&... args);
    template <typename M>
    M* GetModule() const;
    /// The module of type M, added (default-built) when the world has none yet: state kept per
    /// world that game code shares across its components, made on first use and gone with the world.
    template <typename M>
    M& GetOrAddModule();

    // --- frame ------------------------------------------------------------------------------

    /// Runs one frame of `realSeconds` (see the order above).
    void Step(float realSeconds);

    /// Runs `fn`, logging any exception as an error naming `what` and the object.
    template <typename Fn>
    void Guard(const Object* object, std::string_view what, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogGuarded(object, what, e.what());
        } catch (...) {
            LogGuarded(object, what, nullptr);
        }
    }

private:
    friend class Object;
    friend class Component;

    void Register(Component& c);
    void Awaken(Component& c);
    void NotifyEnabled(Component& c);
    void NotifyDisabled(Component& c);
    void DestroyTreeNow(Object& object);
    void DestroyComponentNow(Component& c);
    void ReleaseDestroyed();
    void AdvanceAsyncLoad();
    bool SwitchTo(const std::string& name, ScenePreparation& prep, std::string& error);
    /// Calls `hook` on every component of `walk` (started ones that override it) that is enabled
    /// and active.
    void ForEachEnabled(const std::vector<Component*>& walk, void (Component::*hook)(),
                        std::string_view what);
    /// Phase 4: Start for every component enabled and not yet started.
    void StartEnabled();
    template <typename Fn>
    void ForEachModule(std::string_view what, const Fn& fn) {
        // Index loop: a module may be added from inside a pass (a component creating one on demand).
        for (size_t i = 0; i < modules_.size(); ++i) {
            Module& m = *modules_[i];
            Guard(nullptr, what, [&] { fn(m); });
        }
    }
    /// Logs an exception that escaped `what` of `object`; `message` is null for one that is
    /// not a std::exception.
    static void LogGuarded(const Object* object, std::string_view what, const char* message);

    Time time_;
    RoutineScheduler routines_{time_};
    TweenEngine tweens_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> live_;
    std::uint64_t nextSerial_ = 1;
    /// Started components that override FixedUpdate, Update and LateUpdate, each in order of
    /// joining: what the per-frame hooks walk.
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    struct BySerial {
        bool operator()(const Component* a, const Component* b) const { return a->serial_ < b->serial_; }
    };
    /// Components enabled since they joined and not yet started, in order of joining.
    std::set<Component*, BySerial> toStart_;
    std::uint64_t nextObjectSerial_ = 1;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    /// Destroyed since the last release: freed at the end of the frame.
    std::vector<Component*> released_;
    std::vector<Object*> releasedObjects_;
    struct TimedDestroy {
        Ref<Object> object;
        double atScaledTime;
    };
    std::vector<TimedDestroy> timedDestroys_;

    SceneSource sceneSource_;
    std::string activeSceneName_;
    SceneId activeScene_ = 0;
    SceneId nextSceneId_ = 1;
    struct AsyncLoad {
        std::shared_ptr<SceneLoad> record;
        std::unique_ptr<ScenePreparation> prep;
    };
    std::optional<AsyncLoad> asyncLoad_;

    std::vector<std::unique_ptr<Module>> modules_;
    World* previousCurrent_ = nullptr;
};

template <typename T>
T* World::FindComponent() const {
    for (Component* c : live_) {
        if (c->destroyed_ || !c->object().ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> World::FindComponents() const {
    std::vector<T*> out;
    for (Component* c : live_) {
        if (c->destroyed_ || !c->object().ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <typename M, typename... Args>
M& World::AddModule(Args&&... args) {
    auto m = std::make_unique<M>(std::forward<Args>(args)...);
    M& ref = *m;
    modules_.push_back(std::move(m));
    return ref;
}

template <typename M>
M* World::GetModule() const {
    for (const auto& m : modules_) {
        if (auto* t = dynamic_cast<M*>(m.get())) return t;
    }
    return nullptr;
}

template <typename M>
M& World::GetOrAddModule() {
    if (M* m = GetModule<M>()) return *m;
    return AddModule<M>();
}

}  // namespace engine

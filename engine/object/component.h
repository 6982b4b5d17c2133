#pragma once
// Components: the behaviour attached to scene objects.
//
// The World calls a component's hooks in a fixed order (see world.h for the frame):
//   Awake       once, when the component first exists on an object active in the hierarchy
//   OnEnable    each time it becomes enabled and active (after Awake the first time)
//   Start       once, before its first Update, in the frame after it was enabled
//   FixedUpdate every physics step while enabled
//   Update      every frame while enabled
//   LateUpdate  every frame after all Updates, routines and tweens
//   OnTrigger*/OnCollision*  contact reports from the physics module
//   OnDisable   when disabled, deactivated or destroyed (if it was enabled)
//   OnDestroy   once, when it or its object is destroyed (if Awake ran)
// An exception escaping a hook is caught by the World and logged with the object's name.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/object/ref.h"
#include "engine/routine/routine.h"

namespace engine {

class Object;
class Transform;
class World;
class Collider;
struct Collision;

/// The per-frame hooks (bits of Component::FrameHooks).
enum FrameHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    /// Name of the owning object (for logs).
    const std::string& ObjectName() const;

    /// The component's own flag. A disabled component gets no Update and no contacts.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    /// Rises with the order components joined their world: of two, the one that joined first
    /// has the smaller number.
    std::uint64_t JoinOrder() const { return serial_; }

    /// Starts a routine owned by this component. Its first step runs inside this call.
    /// It ends when finished, when stopped, or when this component is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    /// The per-frame hooks the World calls on this component: all of them unless narrowed to
    /// the ones its type overrides (FrameHooksOf), as AddComponent<T> and the asset registry's
    /// factories do. Narrowing only saves the calls of hooks that do nothing. The World reads
    /// it when the component starts.
    std::uint8_t FrameHooks() const { return frameHooks_; }
    void NarrowFrameHooks(std::uint8_t hooks) { frameHooks_ = hooks & kAllFrameHooks; }

    /// Hooks; all optional. See the order above.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    std::uint64_t serial_ = 0;  // order of joining the world: the order of every walk
    std::uint8_t frameHooks_ = kAllFrameHooks;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
};

namespace component_detail {
// Whether the hook `member` names for T is one T or a base between T and Component declares.
// A hook T cannot name (private, overloaded) counts as declared.
template <typename Member>
constexpr bool Declared() {
    return !std::is_same_v<Member, void (Component::*)()>;
}
}  // namespace component_detail

/// The per-frame hooks type T overrides (bits of FrameHook).
template <typename T>
requires std::is_base_of_v<Component, T>
constexpr std::uint8_t FrameHooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (component_detail::Declared<decltype(&T::FixedUpdate)>()) hooks |= kFixedUpdateHook;
    } else {
        hooks |= kFixedUpdateHook;
    }
    if constexpr (requires { &T::Update; }) {
        if (component_detail::Declared<decltype(&T::Update)>()) hooks |= kUpdateHook;
    } else {
        hooks |= kUpdateHook;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (component_detail::Declared<decltype(&T::LateUpdate)>()) hooks |= kLateUpdateHook;
    } else {
        hooks |= kLateUpdateHook;
    }
    return hooks;
}

}  // namespace engine

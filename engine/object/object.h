#pragma once
// Scene objects.
//
// An Object has a name, a tag, a layer, an active flag, a transform (which also gives the
// parent and children) and a list of components. Objects are created and owned by the World;
// game code holds them by reference within a frame and by Ref<Object> across frames.
//
// Active state: an object is active in the hierarchy when it and every ancestor are active.
// Deactivating an object disables its components and those of its children (OnDisable, and
// their routines end); activating brings them back (Awake on the first activation, OnEnable).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/object/transform.h"

namespace engine {

class Component;
class World;

/// Scene an object belongs to; objects kept across scene changes use kKeptScene.
using SceneId = int;
constexpr SceneId kKeptScene = -1;
/// Objects of loaded templates live here: never active, never updated, only cloned.
constexpr SceneId kTemplateScene = -2;

/// Layer whose colliders ray casts skip.
constexpr int kIgnoreRaycastLayer = 2;

class Object final : public Trackable {
public:
    Object(World& world, std::string name, SceneId scene);
    ~Object() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// The object's own flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// True when this object and all its ancestors are active (and it is not a template).
    /// Kept up to date on every change, so reading it costs nothing.
    bool ActiveInHierarchy() const { return !destroyed_ && scene_ != kTemplateScene && chainActive_; }
    /// Sets the own flag; enables or disables the components of this subtree as needed.
    void SetActive(bool active);

    /// Parent object, or nullptr for a root.
    Object* Parent() const { return parent_; }
    const std::vector<Object*>& Children() const { return children_; }
    /// Re-parents; with keepWorldPosition the world pose stays, else the local pose stays.
    void SetParent(Object* parent, bool keepWorldPosition = true);
    /// Depth-first search of the descendants by name (not this object itself).
    Object* FindChild(std::string_view name) const;

    /// Creates a component of type T on this object. Awake and OnEnable run at once when the
    /// object is active in the hierarchy.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    /// Adds a component made elsewhere (the asset loader); same calls as AddComponent.
    Component& AddComponent(std::unique_ptr<Component> component);

    /// First component of type T (or derived) on this object, or nullptr.
    template <typename T>
    T* GetComponent() const;
    /// All components of type T on this object.
    template <typename T>
    std::vector<T*> GetComponents() const;
    /// First T on this object or a descendant (depth first); inactive ones only if asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    SceneId Scene() const { return scene_; }
    /// True once Destroy ran its OnDestroy calls; the memory goes at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class World;
    friend class Component;
    void RefreshActiveState();
    void SetSceneRecursive(SceneId scene);
    /// Recomputes chainActive_ here and below after this object's own flag or parent changed.
    void UpdateChainActive();

    World& world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool chainActive_ = true;  // activeSelf_ of this object and of every ancestor
    bool wasActive_ = false;   // ActiveInHierarchy as last propagated to the components
    bool destroyed_ = false;
    bool destroyPending_ = false;
    SceneId scene_;
    std::uint64_t serial_ = 0;  // order of creation: the order of the World's list
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/object/component.h"

namespace engine {

template <typename T, typename... Args>
T& Object::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->NarrowFrameHooks(FrameHooksOf<T>());
    T& ref = *c;
    AddComponent(std::unique_ptr<Component>(std::move(c)));
    return ref;
}

template <typename T>
T* Object::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Object* child : children_) {
        if (child->destroyed_) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Object* child : children_) {
        if (child->destroyed_) continue;
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

/// True when `object` refers to a live object that is active in the hierarchy (shown).
inline bool IsActiveInHierarchy(const Ref<Object>& object) {
    return object && object->ActiveInHierarchy();
}

template <typename T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine

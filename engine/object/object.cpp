/*
 * Maintains the object tree and carries changes of active state to the components.
 * UpdateChainActive first rewrites chainActive_ down the subtree; RefreshActiveState then compares
 * each object with its wasActive_ and has the World wake, enable or disable its components.
 * SetActive and SetParent both run the two in that order.
 */
#include "engine/object/object.h"

#include <algorithm>

#include "engine/object/world.h"

namespace engine {

Object::Object(World& world, std::string name, SceneId scene)
    : world_(world), transform_(*this), name_(std::move(name)), scene_(scene) {}

Object::~Object() = default;

void Object::UpdateChainActive() {
    const bool now = activeSelf_ && (!parent_ || parent_->chainActive_);
    // An unchanged value ends the walk, because children derive theirs from it: activating an
    // object under an inactive parent leaves chainActive_ false and touches nothing below.
    if (now == chainActive_) return;
    // The whole subtree is updated before any hook runs, so every hook reads the new state.
    chainActive_ = now;
    for (Object* child : children_) child->UpdateChainActive();
}

void Object::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateChainActive();
    RefreshActiveState();
}

void Object::RefreshActiveState() {
    const bool now = ActiveInHierarchy();
    if (now != wasActive_) {
        wasActive_ = now;
        // Index loops: a hook may add components or children; those are handled by their own
        // creation path, and the list is not shortened until the end of the frame.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            if (now) {
                world_.Awaken(c);
                // Both conditions are read after Awaken, since an Awake hook may disable the
                // component or deactivate the object.
                if (c.enabled_ && ActiveInHierarchy()) world_.NotifyEnabled(c);
            } else if (c.enabledNotified_) {
                world_.NotifyDisabled(c);
            }
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]->destroyed_) children_[i]->RefreshActiveState();
    }
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    for (Object* p = parent; p; p = p->parent_) {
        if (p == this) {
            LogError("cannot parent '{}' under its own descendant '{}'", name_, parent->name_);
            return;
        }
    }
    // The world pose has to be read before parent_ changes, because it depends on the current
    // parent.
    const glm::vec3 pos = transform_.Position();
    const glm::quat rot = transform_.Rotation();
    const glm::vec3 scale = transform_.LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // The subtree follows its new parent's scene; an object made a root keeps the scene it
        // had.
        if (parent_->scene_ != scene_) SetSceneRecursive(parent_->scene_);
    }
    transform_.Changed();
    UpdateChainActive();
    if (keepWorldPosition) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        const glm::vec3 parentScale = parent_ ? parent_->transform_.LossyScale() : glm::vec3(1);
        transform_.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    RefreshActiveState();
}

Object* Object::FindChild(std::string_view name) const {
    for (Object* c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c;
        // A match deep below an earlier child wins over a later direct child. Skipping a destroyed
        // child skips its descendants too.
        if (Object* found = c->FindChild(name)) return found;
    }
    return nullptr;
}

Component& Object::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before Register and the hooks, because transform(), world() and ObjectName() go through
    // this pointer.
    c.object_ = this;
    components_.push_back(std::move(component));
    world_.Register(c);
    if (ActiveInHierarchy()) {
        world_.Awaken(c);
        if (c.enabled_ && !c.destroyed_ && ActiveInHierarchy()) world_.NotifyEnabled(c);
    }
    return c;
}

void Object::SetSceneRecursive(SceneId scene) {
    scene_ = scene;
    for (Object* c : children_) c->SetSceneRecursive(scene);
}

}  // namespace engine

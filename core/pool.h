#pragma once
// Pool: reusable instances of one template object, and PoolableElement, the component every
// pooled instance carries.
//
// Every instance the pool made is in the full list and in exactly one of the handed-out list and
// the ready list, and it is active exactly while handed out. Instances are children of the pool's
// object, named "Pooled_<template name>_<n>" with n the number of instances the pool made before
// this one (so the first is 0). Counting every instance ever made, rather than those the full
// list still holds, keeps names unique after an instance was removed or destroyed elsewhere.
// The pool never shrinks and has no upper bound.
//
// An instance destroyed by someone else is dropped from the lists when the pool next meets it
// (handing out, giving back or removing everything), so the pool goes on reusing its other
// ready instances.

#include <functional>
#include <string>
#include <vector>

#include "core/i_pool.h"
#include "engine/assets/fields_fwd.h"
#include "engine/event/event.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace AppCore {

class Pool : public engine::Component, public IPool {
public:
    /// Set-up fields: _prefab, _initialCount.
    static void Describe(engine::FieldTable<Pool>& t);

    /// Makes a root object named `goName` with a new Pool for `prefab`, holding
    /// max(initialCount, 0) ready (inactive) instances.
    static Pool& Create(engine::Object& prefab, int initialCount, const std::string& goName);

    /// Calls `action` with the first component of type T on `go`, if it has one.
    template <typename T>
    static void CallOn(engine::Object& go, const std::function<void(T&)>& action) {
        if (T* component = go.GetComponent<T>()) action(*component);
    }

    /// The template instances are made from (nullptr when unset or destroyed).
    engine::Object* Prefab() const { return _prefab.Get(); }

    using IPool::Get;
    engine::Object* Get() override;
    bool Return(engine::Object& go) override;
    void ReturnAll() override;
    bool Remove(engine::Object& go) override;
    void RemoveAll() override;

    /// Every instance made and not removed, in order of making.
    const std::vector<engine::Ref<engine::Object>>& AllItems() const { return _allItemsList; }
    /// Instances handed out and not yet given back.
    const std::vector<engine::Ref<engine::Object>>& ActiveItems() const { return _activeItemsList; }
    /// Instances ready to be handed out; the last one goes first.
    const std::vector<engine::Ref<engine::Object>>& InactiveItems() const { return _inactiveItemsList; }

    engine::Ref<engine::Object> _prefab;
    /// How many instances Create makes in advance. A pool placed in a scene makes none: it starts
    /// empty and grows on demand.
    int _initialCount = 0;

private:
    // Copies the template under the pool's object; null (logged) when there is no template.
    engine::Object* MakeInstance(bool active);
    // Drops entries whose object was destroyed by someone else from every list.
    void ForgetDestroyed();

    std::vector<engine::Ref<engine::Object>> _allItemsList;
    std::vector<engine::Ref<engine::Object>> _activeItemsList;
    std::vector<engine::Ref<engine::Object>> _inactiveItemsList;
    // Instances made so far, removed and destroyed ones included: the next instance's number.
    int madeCount_ = 0;
};

class PoolableElement : public engine::Component, public IPoolable {
public:
    static void Describe(engine::FieldTable<PoolableElement>&) {}

    /// The pool that last handed this instance out (set on every get), or nullptr.
    IPool* Pool() const;
    /// `pool` must be a component (as AppCore::Pool is); it is held by a safe reference.
    void SetPool(IPool* pool);

    /// Return / Remove on the pool that handed this instance out, with its own object. An
    /// instance no pool has handed out yet logs an error and answers false.
    bool Return() override;
    bool Remove() override;
    void _OnActivated() override { OnActivatedEvent.Raise(); }
    void _OnDeactivated() override { OnDeactivatedEvent.Raise(); }

    /// Raised when the instance is handed out (it is already active).
    engine::Event<> OnActivatedEvent;
    /// Raised when the instance is given back (it is already inactive).
    engine::Event<> OnDeactivatedEvent;

private:
    engine::Ref<engine::Component> pool_;
};

}  // namespace AppCore

/*
 * Keeps instances of one template in three lists and moves them between the handed-out and the
 * ready list instead of making and destroying them. Get takes from the ready list or makes a new
 * instance, then tells its element which pool it belongs to; the element uses that link to send
 * its own Return and Remove back here. Membership in the lists decides whether a call is valid, so
 * foreign objects are refused without being changed.
 */
#include "core/pool.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/log/log.h"
#include "engine/object/world.h"

namespace AppCore {

namespace {

using ObjectList = std::vector<engine::Ref<engine::Object>>;

// Removes the first entry that is `go`; returns whether there was one.
bool EraseFirst(ObjectList& list, const engine::Object& go) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == &go; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void EraseDestroyed(ObjectList& list) {
    std::erase_if(list, [](const auto& ref) { return !ref; });
}

// Live copy of a list, so that handlers which change the pool do not disturb the walk.
std::vector<engine::Object*> Snapshot(const ObjectList& list) {
    std::vector<engine::Object*> out;
    for (const auto& ref : list) {
        if (engine::Object* o = ref.Get()) out.push_back(o);
    }
    return out;
}

}  // namespace

void Pool::Describe(engine::FieldTable<Pool>& t) {
    t.Field("_prefab", &Pool::_prefab).Field("_initialCount", &Pool::_initialCount);
}

Pool& Pool::Create(engine::Object& prefab, int initialCount, const std::string& goName) {
    Pool& pool = prefab.world().CreateObject(goName).AddComponent<Pool>();
    pool._prefab = prefab;
    pool._initialCount = initialCount;
    // The size is cast to int so that the subtraction stays signed: an initial count of -2 gives
    // max(-2 - 0, 0) = 0 and no instances.
    const int count = std::max(pool._initialCount - static_cast<int>(pool._allItemsList.size()), 0);
    for (int i = 0; i < count; ++i) pool.MakeInstance(false);
    return pool;
}

engine::Object* Pool::MakeInstance(bool active) {
    engine::Object* prefab = _prefab.Get();
    if (!prefab) {
        engine::LogError("Pool '{}' has no template to make an instance of", ObjectName());
        return nullptr;
    }
    engine::Object* instance = engine::Instantiate(*prefab, &object());
    if (!instance) return nullptr;
    // The number is used up only once the copy exists, so a failed copy leaves no gap in the
    // names.
    instance->SetName(fmt::format("Pooled_{}_{}", prefab->Name(), madeCount_++));
    // A template that is itself a pooled copy already carries an element; one is enough.
    if (!instance->GetComponent<PoolableElement>()) instance->AddComponent<PoolableElement>();
    // Both lists are filled before the active state changes, so code run by that change already
    // finds the instance listed.
    _allItemsList.emplace_back(instance);
    (active ? _activeItemsList : _inactiveItemsList).emplace_back(instance);
    if (instance->ActiveSelf() != active) instance->SetActive(active);
    return instance;
}

void Pool::ForgetDestroyed() {
    EraseDestroyed(_allItemsList);
    EraseDestroyed(_activeItemsList);
    EraseDestroyed(_inactiveItemsList);
}

// Only the last ready entry is tested for destruction. With ready entries A, destroyed, B, the
// first call hands out B; the second meets the destroyed entry, purges the lists and hands out A.
engine::Object* Pool::Get() {
    // Without this, a destroyed instance at the end of the ready list would make every later get
    // allocate a new one.
    if (!_inactiveItemsList.empty() && !_inactiveItemsList.back()) ForgetDestroyed();

    engine::Object* instance = nullptr;
    if (!_inactiveItemsList.empty()) {
        instance = _inactiveItemsList.back().Get();
        _inactiveItemsList.pop_back();
        _activeItemsList.emplace_back(instance);
        instance->SetActive(true);
    } else {
        instance = MakeInstance(true);
        if (!instance) return nullptr;
    }
    if (auto* element = instance->GetComponent<PoolableElement>()) {
        // The pool is set before the event, so an activation handler can already give the instance
        // back.
        element->SetPool(this);
        element->_OnActivated();
    }
    return instance;
}

bool Pool::Return(engine::Object& go) {
    // Finding it in the handed-out list is the whole check: a second return of the same instance
    // answers false and can not put it in the ready list twice.
    if (!EraseFirst(_activeItemsList, go)) return false;
    _inactiveItemsList.emplace_back(&go);
    go.SetActive(false);
    CallOn<IPoolable>(go, [](IPoolable& poolable) { poolable._OnDeactivated(); });
    return true;
}

void Pool::ReturnAll() {
    ForgetDestroyed();
    for (engine::Object* go : Snapshot(_activeItemsList)) Return(*go);
}

bool Pool::Remove(engine::Object& go) {
    // Leaving the full list first makes a nested Remove from a deactivation handler answer false.
    // Return then moves a handed-out instance to the ready list, and does nothing for one already
    // there, so a single erase from that list covers both cases.
    if (!EraseFirst(_allItemsList, go)) return false;
    Return(go);
    EraseFirst(_inactiveItemsList, go);
    world().Destroy(go);
    return true;
}

void Pool::RemoveAll() {
    ForgetDestroyed();
    for (engine::Object* go : Snapshot(_allItemsList)) Remove(*go);
}

IPool* PoolableElement::Pool() const {
    // A cast across the class: the reference is held as a component, and Pool derives from both
    // Component and IPool.
    return dynamic_cast<IPool*>(pool_.Get());
}

void PoolableElement::SetPool(IPool* pool) {
    pool_ = dynamic_cast<engine::Component*>(pool);
}

bool PoolableElement::Return() {
    IPool* pool = Pool();
    if (!pool) {
        engine::LogError("'{}' can not be given back: no pool has handed it out", ObjectName());
        return false;
    }
    return pool->Return(object());
}

bool PoolableElement::Remove() {
    IPool* pool = Pool();
    if (!pool) {
        engine::LogError("'{}' can not be removed from a pool: no pool has handed it out", ObjectName());
        return false;
    }
    return pool->Remove(object());
}

}  // namespace AppCore

/*
 * Builds one pool per usable template at wake-up and afterwards routes each request to a pool by
 * type string. Requests by string throw when the type is unknown, while requests by object read
 * the type from the object itself and answer false when no pool fits. The pools live on objects of
 * their own and are held by references, so one may be destroyed while its key stays in the list.
 */
#include "core/pools_manager.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"

namespace AppCore {

void PoolsManager::Describe(engine::FieldTable<PoolsManager>& t) {
    t.Field("_gameObjectsForPooling", &PoolsManager::_gameObjectsForPooling)
        .Field("_initialCountPerType", &PoolsManager::_initialCountPerType);
}

void PoolsManager::Awake() {
    if (!object().Children().empty()) {
        SetEnabled(false);
        engine::LogError("Remove all children from this game object: {}", ObjectName());
        return;
    }
    _pools.clear();
    for (size_t i = 0; i < _gameObjectsForPooling.size(); ++i) {
        engine::Object* prefab = _gameObjectsForPooling[i].Get();
        if (!prefab) {
            engine::LogError("PoolsManager '{}': template slot {} is empty and gets no pool", ObjectName(),
                             i);
            continue;
        }
        const std::string& name = prefab->Name();
        // The keys are type strings, so this compares a template's name with the types taken so
        // far. After a template named Coin of type Coin, another named Coin stops here, while one
        // named Coin2 of type Coin passes and is refused by the type test below.
        if (FindPool(name)) {
            engine::LogError("GameObject duplicate detected '{}'", name);
            continue;
        }
        const auto* typed = prefab->GetComponent<ITypedElement>();
        if (!typed || FindPool(typed->TypeAsString())) {
            engine::LogError("No type found on prefab '{}'", name);
            continue;
        }
        _pools.emplace_back(typed->TypeAsString(), &Pool::Create(*prefab, _initialCountPerType, "Pool"));
    }
}

std::vector<std::string> PoolsManager::AvailableTypeStrings() const {
    // Lists keys without looking at the pools, so a type whose pool was destroyed is still named.
    std::vector<std::string> keys;
    keys.reserve(_pools.size());
    for (const auto& [key, pool] : _pools) keys.push_back(key);
    return keys;
}

Pool* PoolsManager::FindPool(const std::string& typeAsString) const {
    for (const auto& [key, pool] : _pools) {
        if (key == typeAsString) return pool.Get();
    }
    return nullptr;
}

Pool& PoolsManager::PoolAt(const std::string& typeAsString) const {
    for (const auto& [key, pool] : _pools) {
        if (key == typeAsString) return *pool;  // a pool destroyed with its scene throws StaleReference
    }
    throw std::out_of_range("PoolsManager '" + ObjectName() + "' has no pool for type '" + typeAsString +
                            "'");
}

Pool* PoolsManager::PoolOf(const engine::Object& go) const {
    const auto* typed = go.GetComponent<ITypedElement>();
    // The type only picks the pool; that pool's own lists then decide. An object of a known type
    // that the pool did not make is therefore still refused by Return and Remove.
    return typed ? FindPool(typed->TypeAsString()) : nullptr;
}

engine::Object* PoolsManager::Get(const std::string& typeAsString) {
    return PoolAt(typeAsString).Get();
}

engine::Object* PoolsManager::GetPrefab(const std::string& typeAsString) const {
    return PoolAt(typeAsString).Prefab();
}

bool PoolsManager::Remove(engine::Object& go) {
    Pool* pool = PoolOf(go);
    return pool && pool->Remove(go);
}

void PoolsManager::RemoveAll() {
    for (const auto& [key, pool] : _pools) {
        // A destroyed pool is skipped here, where PoolAt would throw, so the remaining pools are
        // still emptied.
        if (Pool* p = pool.Get()) p->RemoveAll();
    }
}

bool PoolsManager::Return(engine::Object& go) {
    Pool* pool = PoolOf(go);
    return pool && pool->Return(go);
}

void PoolsManager::ReturnAll() {
    for (const auto& [key, pool] : _pools) {
        if (Pool* p = pool.Get()) p->ReturnAll();
    }
}

}  // namespace AppCore

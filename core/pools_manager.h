#pragma once
// PoolsManager: one pool per template of a set-up list, looked up by the type string each
// template supplies through ITypedElement.

#include <string>
#include <utility>
#include <vector>

#include "core/i_pool.h"
#include "core/pool.h"
#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace AppCore {

class PoolsManager : public engine::Component, public IPoolsManager {
public:
    /// Set-up fields: _gameObjectsForPooling, _initialCountPerType.
    static void Describe(engine::FieldTable<PoolsManager>& t);

    /// Builds the pools. Its own object must have no children: otherwise it disables itself,
    /// logs "Remove all children from this game object: <name>" and builds nothing. For each
    /// template in order: one whose name is already a key is reported as
    /// "GameObject duplicate detected '<name>'"; one without an ITypedElement, or whose type
    /// string already has a pool, as "No type found on prefab '<name>'" (and gets no pool, so no
    /// pool object is made for it); an empty slot is logged and skipped. The others get a root
    /// object "Pool" made by Pool::Create with _initialCountPerType ready instances.
    void Awake() override;

    std::vector<std::string> AvailableTypeStrings() const override;
    using IPoolsManager::Get;
    engine::Object* Get(const std::string& typeAsString) override;
    engine::Object* GetPrefab(const std::string& typeAsString) const override;
    bool Remove(engine::Object& go) override;
    void RemoveAll() override;
    bool Return(engine::Object& go) override;
    void ReturnAll() override;

    std::vector<engine::Ref<engine::Object>> _gameObjectsForPooling;
    int _initialCountPerType = 4;

private:
    // The pool under `typeAsString`, or nullptr.
    Pool* FindPool(const std::string& typeAsString) const;
    // As FindPool, but a missing key throws std::out_of_range.
    Pool& PoolAt(const std::string& typeAsString) const;
    // The pool named by `go`'s own type string, or nullptr.
    Pool* PoolOf(const engine::Object& go) const;

    // In the order the pools were made.
    std::vector<std::pair<std::string, engine::Ref<Pool>>> _pools;
};

}  // namespace AppCore

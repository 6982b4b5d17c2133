#pragma once
// Object pools: interfaces of a pool, of the element every pooled instance carries, of the
// templates' type strings and of the manager that keeps one pool per type string.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/object.h"

namespace AppCore {

/// A pool of instances of one template object. Handing an instance out activates it; giving it
/// back deactivates it. Instances are reused last in, first out.
class IPool {
public:
    virtual ~IPool() = default;

    /// An instance, active: the most recently given back one, or a new one when none is ready.
    /// Its PoolableElement raises OnActivatedEvent before this returns. Null (logged) only when
    /// the pool has no template to copy.
    virtual engine::Object* Get() = 0;

    /// The first component of type T on the instance Get() hands out, or nullptr when it has none
    /// (the instance is handed out all the same).
    template <typename T>
    T* Get() {
        engine::Object* instance = Get();
        return instance ? instance->GetComponent<T>() : nullptr;
    }

    /// Gives `go` back: it is deactivated and its PoolableElement raises OnDeactivatedEvent.
    /// False, and nothing changes, when `go` is not handed out by this pool.
    virtual bool Return(engine::Object& go) = 0;
    /// Gives back every instance that is handed out when the call begins.
    virtual void ReturnAll() = 0;
    /// Takes `go` out of the pool for good: gives it back if handed out, then destroys it (at the
    /// end of the frame). False, and nothing changes, when the pool does not hold `go`.
    virtual bool Remove(engine::Object& go) = 0;
    /// Removes every instance.
    virtual void RemoveAll() = 0;
};

/// What a pooled instance can do about its own pool.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// Gives this instance back to the pool that handed it out.
    virtual bool Return() = 0;
    /// Removes this instance from the pool that handed it out.
    virtual bool Remove() = 0;
    /// Called by the pool once the instance is handed out and active.
    virtual void _OnActivated() = 0;
    /// Called by the pool once the instance is given back and inactive.
    virtual void _OnDeactivated() = 0;
};

/// Implemented by a component on each template used with a pools manager: the key of its pool.
class ITypedElement {
public:
    virtual ~ITypedElement() = default;
    virtual std::string TypeAsString() const = 0;
};

/// The text of a pool key: a string as itself, an enumeration value as its name (through the
/// ToString next to the enumeration), a number in decimal.
template <typename TType>
std::string PoolTypeText(const TType& type) {
    if constexpr (std::is_convertible_v<const TType&, std::string_view>) {
        return std::string(std::string_view(type));
    } else if constexpr (requires { ToString(type); }) {
        return std::string(ToString(type));
    } else {
        static_assert(std::is_arithmetic_v<TType>,
                      "a pool key is a string, an enumeration with ToString, or a number");
        return std::to_string(type);
    }
}

/// Pools by type string.
class IPoolsManager {
public:
    virtual ~IPoolsManager() = default;

    /// The type strings that have a pool, in the order the pools were made.
    virtual std::vector<std::string> AvailableTypeStrings() const = 0;
    /// The Get() of the pool for `typeAsString`; throws std::out_of_range when there is none.
    virtual engine::Object* Get(const std::string& typeAsString) = 0;
    /// The Get<T>() of the pool for `typeAsString`; throws std::out_of_range when there is none.
    template <typename T>
    T* Get(const std::string& typeAsString) {
        engine::Object* instance = Get(typeAsString);
        return instance ? instance->GetComponent<T>() : nullptr;
    }
    /// Get<T> with the text of `type` (see PoolTypeText).
    template <typename T, typename TType>
    T* Get(const TType& type) {
        return Get<T>(PoolTypeText(type));
    }
    /// The template of the pool for `typeAsString`; throws std::out_of_range when there is none.
    virtual engine::Object* GetPrefab(const std::string& typeAsString) const = 0;

    /// Remove on the pool named by `go`'s own type string; false when `go` has no ITypedElement
    /// or no pool has its type string.
    virtual bool Remove(engine::Object& go) = 0;
    /// RemoveAll on every pool.
    virtual void RemoveAll() = 0;
    /// Return on the pool named by `go`'s own type string; false as for Remove.
    virtual bool Return(engine::Object& go) = 0;
    /// ReturnAll on every pool.
    virtual void ReturnAll() = 0;
};

}  // namespace AppCore

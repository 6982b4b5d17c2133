#pragma once
// Safe references to scene objects and components.
//
// Every Object and Component owns a LifeToken. A Ref<T> remembers the pointer and a weak
// reference to that token; once the target is destroyed the Ref reads as empty (false, null),
// and dereferencing an empty Ref throws StaleReference instead of touching freed memory.
// Routines, tweens, events and components hold Ref<T> for anything that may go away.

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

/// Shared marker whose lifetime is the lifetime of a scene object or component.
struct LifeToken {};
using LifeTokenPtr = std::shared_ptr<LifeToken>;
using LifeWatch = std::weak_ptr<LifeToken>;

class StaleReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Anything with a life token: Object and Component derive from it.
class Trackable {
public:
    Trackable() : token_(std::make_shared<LifeToken>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    /// Weak view of the life token; expires when the owner is destroyed.
    LifeWatch Watch() const { return token_; }
    bool IsAlive() const { return token_ != nullptr; }

protected:
    /// Called by the engine when the owner is destroyed: every Ref to it goes empty.
    void EndLife() { token_.reset(); }

private:
    LifeTokenPtr token_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), watch_(target ? target->Watch() : LifeWatch{}) {}
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr once it is destroyed (or if the Ref was never set).
    T* Get() const { return watch_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }

    /// True if the Ref was set to something that has since been destroyed.
    bool IsStale() const { return ptr_ != nullptr && watch_.expired(); }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) throw StaleReference(ptr_ ? "reference to a destroyed object" : "reference is not set");
        return p;
    }

    T* ptr_ = nullptr;
    LifeWatch watch_;
};

}  // namespace engine

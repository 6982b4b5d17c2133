#pragma once
// An ordered multicast event.
//
// A handler is a subscriber and one of its member functions; two handlers are equal when both
// match. Subscribe appends (the same handler twice is called twice), Unsubscribe removes the
// last equal handler, Raise calls a snapshot of the list in subscription order, so handlers
// that subscribe or unsubscribe during a raise change only later raises (the list is copied
// only then). Raising an event with no handlers does nothing. Free functions and lambdas
// subscribe with a key of the caller's choosing (any pointer) that Unsubscribe then names.
//
//   engine::Event<float> OnTimescaleChanged;
//   OnTimescaleChanged.Subscribe(this, &Hud::OnTimescale);
//   OnTimescaleChanged.Raise(0.1f);
//   OnTimescaleChanged.Unsubscribe(this, &Hud::OnTimescale);

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    template <typename T, typename R>
    void Subscribe(T* subscriber, R (T::*method)(Args...)) {
        Edit().push_back({subscriber, MethodKey(method),
                          [subscriber, method](Args... a) { (subscriber->*method)(a...); }});
    }

    template <typename T, typename R>
    void Unsubscribe(T* subscriber, R (T::*method)(Args...)) {
        RemoveLast(subscriber, MethodKey(method));
    }

    /// Subscribes a callable under `key`; UnsubscribeKey(key) removes the last one with it.
    void SubscribeKey(const void* key, std::function<void(Args...)> fn) {
        Edit().push_back({key, {}, std::move(fn)});
    }
    void UnsubscribeKey(const void* key) { RemoveLast(key, {}); }

    /// Calls every handler subscribed at the moment of the call, in order.
    void Raise(Args... args) const {
        if (handlers_->empty()) return;
        // The list as it is now; a change made while it is walked goes to a copy (Edit).
        const std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        for (const auto& h : *snapshot) h.fn(args...);
    }

    size_t HandlerCount() const { return handlers_->size(); }
    void Clear() { Edit().clear(); }

private:
    // Member-function pointers are compared by their bytes: equal pointers to the same
    // member have the same representation. Unused bytes stay zero.
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <typename M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "a member-function pointer this large has no key");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    struct Handler {
        const void* subscriber;
        Key method;
        std::function<void(Args...)> fn;
    };

    void RemoveLast(const void* subscriber, const Key& method) {
        const auto& h = *handlers_;
        for (auto it = h.rbegin(); it != h.rend(); ++it) {
            if (it->subscriber == subscriber && it->method == method) {
                const auto at = std::next(it).base() - h.begin();
                auto& list = Edit();
                list.erase(list.begin() + at);
                return;
            }
        }
    }

    // The list to change: the current one, or a copy of it while a Raise walks it.
    std::vector<Handler>& Edit() {
        if (handlers_.use_count() > 1) handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);
        return *handlers_;
    }

    // Held by pointer so an Event can be moved without invalidating anything, and shared with
    // the raises walking it.
    std::shared_ptr<std::vector<Handler>> handlers_ = std::make_shared<std::vector<Handler>>();
};

}  // namespace engine

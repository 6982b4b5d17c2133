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
// A subscriber that is Trackable (every Object and Component) is held by its life token as well:
// once it is destroyed its handlers are skipped, never called, even if it forgot to unsubscribe.
// The first raise that meets such a handler logs one error naming the subscriber's type and
// drops the handler, so a forgotten Unsubscribe is reported once instead of reading freed memory.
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
#include <typeinfo>
#include <vector>

#include "engine/object/ref.h"

namespace engine {

/// Logs that a subscriber of type `subscriber` was destroyed while still subscribed.
void ReportDestroyedSubscriber(const std::type_info& subscriber);

template <typename... Args>
class Event {
public:
    template <typename T, typename R>
    void Subscribe(T* subscriber, R (T::*method)(Args...)) {
        Handler handler{subscriber, MethodKey(method),
                        [subscriber, method](Args... a) { (subscriber->*method)(a...); }};
        if constexpr (std::is_base_of_v<Trackable, T>) {
            handler.life = subscriber->Watch();
            handler.subscriberType = &typeid(*subscriber);
        }
        Edit().push_back(std::move(handler));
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
    /// Handlers of destroyed subscribers are skipped, reported and dropped (see above).
    void Raise(Args... args) const {
        if (handlers_->empty()) return;
        // The list as it is now; a change made while it is walked goes to a copy (Edit).
        const std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        bool metDestroyed = false;
        for (const auto& h : *snapshot) {
            if (h.SubscriberDestroyed()) {
                metDestroyed = true;
                continue;
            }
            h.fn(args...);
        }
        if (metDestroyed) DropDestroyed();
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
        // Set for Trackable subscribers only.
        LifeWatch life;
        const std::type_info* subscriberType = nullptr;

        bool SubscriberDestroyed() const { return subscriberType && life.expired(); }
    };

    // Reports and removes every handler whose subscriber is gone; a handler already dropped by
    // a nested raise is not met again, so each is reported once.
    void DropDestroyed() const {
        auto& list = Edit();
        std::erase_if(list, [](const Handler& h) {
            if (!h.SubscriberDestroyed()) return false;
            ReportDestroyedSubscriber(*h.subscriberType);
            return true;
        });
    }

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

    // The list to change: the current one, or a copy of it while a Raise walks it. Const so
    // that Raise can drop the handlers of destroyed subscribers.
    std::vector<Handler>& Edit() const {
        if (handlers_.use_count() > 1) handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);
        return *handlers_;
    }

    // Held by pointer so an Event can be moved without invalidating anything, and shared with
    // the raises walking it. Mutable only for Raise's dropping of destroyed subscribers.
    mutable std::shared_ptr<std::vector<Handler>> handlers_ = std::make_shared<std::vector<Handler>>();
};

}  // namespace engine

/*
 * Handlers record their calls in a list or a counter, and the tests compare that record after each
 * raise. Together they pin down the order of calls, which of several equal handlers is removed,
 * what a change made during a raise affects, and what happens to handlers whose subscriber has
 * ended. Subscribers are held by address, so they are locals that stay in place while the event is
 * raised.
 */
#include "engine/event/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/ref.h"

namespace {

// Several listeners share one calls list, which is what makes the order between them visible. The
// "-other" suffix tells the two handlers of one listener apart.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int v) { calls->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { calls->push_back(name + "-other:" + std::to_string(v)); }
};

TEST(Event, RaisesInSubscriptionOrderAndRemovesTheLastEqualHandler) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Event<int> e;
    e.Raise(0);  // no handlers: nothing happens
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnOther);
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:1", "a-other:1"}));

    calls.clear();
    e.Unsubscribe(&a, &Listener::OnValue);  // the second a:OnValue goes, not the first
    e.Unsubscribe(&b, &Listener::OnOther);  // not subscribed: no change
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2", "a-other:2"}));
}

TEST(Event, ChangesDuringARaiseAffectOnlyLaterRaises) {
    std::vector<std::string> calls;
    engine::Event<int> e;
    Listener b{&calls, "b"}, c{&calls, "c"};
    // Swaps the victim's handler from inside a raise, covering a removal and an addition in one
    // call.
    struct Remover {
        engine::Event<int>* e;
        Listener* victim;
        std::vector<std::string>* calls;
        void OnValue(int) {
            calls->push_back("remover");
            e->Unsubscribe(victim, &Listener::OnValue);
            e->Subscribe(victim, &Listener::OnOther);
        }
    } remover{&e, &b, &calls};
    e.Subscribe(&remover, &Remover::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&c, &Listener::OnValue);
    e.Raise(1);
    // b was removed mid-raise but is still in this raise's snapshot; c is neither skipped nor repeated.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "b:1", "c:1"}));
    calls.clear();
    // The remover goes first, or it would swap the handlers again. OnOther was added after c's
    // handler, so c is now called before b.
    e.Unsubscribe(&remover, &Remover::OnValue);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:2", "b-other:2"}));
}

TEST(Event, KeyedCallables) {
    int total = 0;
    int key = 0;
    engine::Event<int> e;
    // Lambdas cannot be compared, so the address of key identifies them. Both share it, and
    // removing by key takes the later one: the total goes from 1 + 10 = 11 to 12, where removing
    // the first would give 21.
    e.SubscribeKey(&key, [&](int v) { total += v; });
    e.SubscribeKey(&key, [&](int v) { total += 10 * v; });
    e.Raise(1);
    EXPECT_EQ(total, 11);
    e.UnsubscribeKey(&key);
    e.Raise(1);
    EXPECT_EQ(total, 12);
}

// A subscriber with a life token, as every object and component has; Destroy ends its life the
// way the World does when it destroys one.
struct TrackedListener : engine::Trackable {
    int calls = 0;
    TrackedListener* victim = nullptr;
    void OnValue(int) {
        ++calls;
        // The victim is not unsubscribed, only ended. With two raises this runs twice on the same
        // victim.
        if (victim) victim->Destroy();
    }
    void Destroy() { EndLife(); }
};

TEST(Event, AHandlerOfADestroyedSubscriberIsSkippedAndReportedOnce) {
    std::vector<std::string> errors;
    const engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    TrackedListener forgotten, kept, destroyedMidRaise;
    kept.victim = &destroyedMidRaise;
    engine::Event<int> e;
    e.Subscribe(&forgotten, &TrackedListener::OnValue);
    e.Subscribe(&kept, &TrackedListener::OnValue);
    e.Subscribe(&destroyedMidRaise, &TrackedListener::OnValue);
    // Ended while still subscribed, before any raise; the other victim ends during the first one.
    forgotten.Destroy();

    e.Raise(1);
    e.Raise(2);
    EXPECT_EQ(forgotten.calls, 0);
    EXPECT_EQ(destroyedMidRaise.calls, 0) << "destroyed by an earlier handler of the same raise";
    EXPECT_EQ(kept.calls, 2);
    // Both dead handlers have been dropped from the event, which is why the second raise adds no
    // further reports.
    EXPECT_EQ(e.HandlerCount(), 1u);
    ASSERT_EQ(errors.size(), 2u) << "one report per forgotten handler, however often raised";
    EXPECT_NE(errors[0].find("TrackedListener"), std::string::npos) << errors[0];
}

}  // namespace

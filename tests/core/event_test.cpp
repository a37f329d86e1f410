// Multicast events: order, changes while raising, nesting, unsubscribe and clear; scoped
// subscriptions: ownership, moves, and events that die first.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Handlers made by the two helpers append their name and the raised value to calls_, so a call of
// "a" with 1 reads "a1". Comparing that one list checks who ran, in what order and with which
// argument. Handlers capture the fixture itself, and each test gets a fresh one, so neither event
// nor record carries over between tests.
class EventTest : public ::testing::Test {
protected:
    cv::Event<int> event_;
    Calls calls_;

    // The returned handle doesn't own the subscription: tests that discard it still see the
    // handler called. The name is captured by value because the argument is often a temporary that
    // is gone before the first raise.
    cv::Subscription add(const std::string& name) {
        return event_.subscribe([this, name](int v) { calls_.push_back(name + std::to_string(v)); });
    }
    // Here the result does own the subscription, so the caller has to keep it in a variable; a
    // discarded one would unsubscribe at once.
    cv::ScopedSubscription listen(const std::string& name) {
        return event_.listen([this, name](int v) { calls_.push_back(name + std::to_string(v)); });
    }
};

TEST_F(EventTest, CallsSubscribersInSubscriptionOrderWithTheArguments) {
    cv::Subscription a = add("a");
    cv::Subscription b = add("b");
    cv::Subscription c = add("c");
    EXPECT_TRUE(a && b && c);
    EXPECT_EQ(event_.subscriber_count(), 3u);
    event_.raise(1);
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"a1", "b1", "c1", "a2", "b2", "c2"}));
}

TEST_F(EventTest, RaisingWithNoSubscribersDoesNothing) {
    EXPECT_TRUE(event_.empty());
    event_.raise(1);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(EventTest, SubscriberAddedDuringARaiseIsFirstCalledByTheNextRaise) {
    cv::Subscription late;
    (void)event_.subscribe([&](int v) {
        calls_.push_back("first" + std::to_string(v));
        // The check makes this happen in the first raise only. In the second one late is already
        // set, so the list stays at three subscribers.
        if (!late) late = add("late");
    });
    (void)add("second");
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"first1", "second1"}));
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"first1", "second1", "first2", "second2", "late2"}));
}

TEST_F(EventTest, SubscriberRemovedDuringARaiseIsNotCalled) {
    // Declared before the handler because it captures them by reference: c is still empty when a
    // subscribes, but filled by the time of the raise.
    cv::Subscription a, b, c;
    a = event_.subscribe([&](int v) {
        calls_.push_back("a" + std::to_string(v));
        event_.unsubscribe(c);  // later in the list
        event_.unsubscribe(a);  // itself
    });
    b = add("b");
    c = add("c");
    event_.raise(1);
    // b sits between the two removed subscribers and must still run: a removal at the current
    // position may not shift the walk past the next one.
    EXPECT_EQ(calls_, (Calls{"a1", "b1"}));
    // Unsubscribing also empties the handle passed in.
    EXPECT_FALSE(a);
    EXPECT_FALSE(c);
    EXPECT_EQ(event_.subscriber_count(), 1u);
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"a1", "b1", "b2"}));
}

TEST_F(EventTest, SubscriberAddedAndRemovedInTheSameRaise) {
    cv::Subscription temp;
    (void)event_.subscribe([&](int) {
        // Both raises add and remove a new subscriber. None is called, neither by the raise that
        // added it nor by the following one, and the count stays at the outer handler alone.
        temp = add("temp");
        event_.unsubscribe(temp);
    });
    event_.raise(1);
    event_.raise(2);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(event_.subscriber_count(), 1u);
}

TEST_F(EventTest, NestedRaiseCallsEveryoneAndTheOuterRaiseGoesOn) {
    int depth = 0;
    (void)event_.subscribe([&](int v) {
        calls_.push_back("a" + std::to_string(v));
        // The post-increment lets just the first call nest; without it the handler would raise
        // without end. Order: a1, then raise(11) runs a11 and b11 in full, then the outer raise
        // goes on with b1.
        if (depth++ == 0) event_.raise(v + 10);
    });
    (void)add("b");
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"a1", "a11", "b11", "b1"}));
}

TEST_F(EventTest, RemovalDuringANestedRaiseHoldsForTheOuterOne) {
    cv::Subscription a, b;
    int depth = 0;
    a = event_.subscribe([&](int v) {
        calls_.push_back("a" + std::to_string(v));
        if (depth++ == 0) event_.raise(v + 10);
    });
    b = event_.subscribe([&](int v) {
        calls_.push_back("b" + std::to_string(v));
        // b is first reached by the inner raise, as b11, and removes itself there. The outer raise
        // had not got to b yet, so a "b1" would mean that it still used the list as it was at its
        // start.
        event_.unsubscribe(b);
    });
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"a1", "a11", "b11"}));
    EXPECT_EQ(event_.subscriber_count(), 1u);
}

TEST_F(EventTest, UnsubscribingTwiceOrEmptyIsHarmless) {
    cv::Subscription a = add("a");
    cv::Subscription copy = a;
    (void)add("b");
    // Stale and empty handles must match nobody: b is the one subscriber they could take by
    // mistake, and the count and the raise below show that it stays.
    event_.unsubscribe(a);
    event_.unsubscribe(a);
    event_.unsubscribe(copy);  // the same subscription, already gone
    cv::Subscription none;
    event_.unsubscribe(none);
    EXPECT_EQ(event_.subscriber_count(), 1u);
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"b1"}));
}

TEST_F(EventTest, UnsubscribingOneOfTwoEqualHandlersLeavesTheOther) {
    cv::Subscription x = add("x");
    // Same name and same behaviour as x, so removal has to go by the subscription and not by what
    // the handler does.
    cv::Subscription y = add("x");
    event_.unsubscribe(x);
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"x1"}));
    EXPECT_TRUE(y);
}

TEST_F(EventTest, ClearRemovesEveryoneEvenDuringARaise) {
    cv::Subscription a = event_.subscribe([&](int v) {
        calls_.push_back("a" + std::to_string(v));
        // b was subscribed when this raise began, yet it must not be called after the clear.
        event_.clear();
    });
    (void)add("b");
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"a1"}));
    EXPECT_TRUE(event_.empty());
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"a1"}));
    (void)add("c");
    // A cleared event stays usable: c subscribes and is called as on a new one.
    event_.raise(3);
    EXPECT_EQ(calls_, (Calls{"a1", "c3"}));
    event_.unsubscribe(a);  // cleared before: harmless
    // The one left is c: a handle from before the clear must not match a subscriber added after
    // it.
    EXPECT_EQ(event_.subscriber_count(), 1u);
}

TEST(EventArgsTest, NoArgumentsAndSeveralArguments) {
    cv::Event<> ping;
    int pings = 0;
    (void)ping.subscribe([&] { ++pings; });
    ping.raise();
    ping.raise();
    EXPECT_EQ(pings, 2);

    cv::Event<const std::string&, float> scored;
    std::string who;
    float points = 0;
    (void)scored.subscribe([&](const std::string& w, float f) {
        // The literal passed to raise becomes a temporary string that ends with the call, so the
        // handler copies it instead of keeping the reference.
        who = w;
        points = f;
    });
    scored.raise("user", 3.0f);
    EXPECT_EQ(who, "user");
    EXPECT_EQ(points, 3.0f);
}

TEST_F(EventTest, ManyChangesKeepOrder) {
    std::vector<cv::Subscription> subs;
    for (int i = 0; i < 20; ++i) subs.push_back(add(std::string(1, static_cast<char>('a' + i))));
    // Removes indices 0, 3, ... 18, seven of the twenty, including the first in the list. The
    // thirteen others must keep their relative order, with z after them.
    for (int i = 0; i < 20; i += 3) event_.unsubscribe(subs[static_cast<std::size_t>(i)]);
    (void)add("z");
    event_.raise(0);
    Calls expected;
    for (int i = 0; i < 20; ++i) {
        if (i % 3 != 0) expected.push_back(std::string(1, static_cast<char>('a' + i)) + "0");
    }
    expected.push_back("z0");
    EXPECT_EQ(calls_, expected);
}

// --- Scoped subscriptions.

TEST_F(EventTest, ScopedSubscriptionsShareTheOrderOfBareOnes) {
    cv::ScopedSubscription a = listen("a");
    (void)add("b");
    cv::ScopedSubscription c = listen("c");
    EXPECT_TRUE(a && c);
    EXPECT_EQ(event_.subscriber_count(), 3u);
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"a1", "b1", "c1"}));
}

TEST_F(EventTest, AScopedSubscriptionEndsWithResetOrItsScope) {
    cv::ScopedSubscription kept = listen("kept");
    {
        // Called by raise(1) and gone by raise(2), because its destructor at the closing brace
        // unsubscribes it.
        cv::ScopedSubscription scoped = listen("scoped");
        cv::ScopedSubscription reset = listen("reset");
        reset.reset();
        EXPECT_FALSE(reset);
        reset.reset();  // twice: harmless
        event_.raise(1);
    }
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"kept1", "scoped1", "kept2"}));
    EXPECT_EQ(event_.subscriber_count(), 1u);
}

TEST_F(EventTest, MovingAScopedSubscriptionMovesTheOwnership) {
    cv::ScopedSubscription target;
    {
        cv::ScopedSubscription source = listen("a");
        cv::ScopedSubscription middle(std::move(source));
        EXPECT_FALSE(source);  // a moved-from subscription is empty
        target = std::move(middle);
    }  // the moved-from ones end here and must leave the subscriber
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"a1"}));

    // Assigning over a live subscription ends the old one; the new one goes to the end.
    (void)add("b");
    target = listen("c");
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"a1", "b2", "c2"}));
    EXPECT_EQ(event_.subscriber_count(), 2u);

    // Going through a reference keeps compilers from warning about a plain self-move. An
    // assignment that ended the target's subscription before taking the source's would lose c
    // here.
    cv::ScopedSubscription& alias = target;
    target = std::move(alias);  // onto itself: still subscribed
    event_.raise(3);
    EXPECT_EQ(calls_, (Calls{"a1", "b2", "c2", "b3", "c3"}));
}

TEST_F(EventTest, AScopedSubscriptionResetDuringARaiseIsNotCalled) {
    cv::ScopedSubscription first, later;
    first = event_.listen([&](int v) {
        calls_.push_back("first" + std::to_string(v));
        later.reset();  // later in the list
        first.reset();  // itself, while it runs
    });
    later = listen("later");
    cv::ScopedSubscription last = listen("last");
    // The first raise runs first, skips later and still reaches last; the second finds last alone.
    event_.raise(1);
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"first1", "last1", "last2"}));
    EXPECT_EQ(event_.subscriber_count(), 1u);
}

TEST_F(EventTest, AScopedSubscriptionOutlivesAClearedEvent) {
    cv::ScopedSubscription cleared = listen("cleared");
    event_.clear();
    cv::ScopedSubscription after = listen("after");
    cleared.reset();  // its id is gone and never given again: the newer subscriber stays
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"after1"}));
}

// A component's subscription to another component's event (a button's click) may outlive the
// event. A new event in the same storage starts its ids afresh, so a subscription that still
// reached for the old address would take the newcomer's subscriber with it.
TEST(ScopedSubscriptionLifetime, AnEventThatDiesFirstLeavesItsSubscriptionsHarmless) {
    // An optional keeps its value inside itself, so the second emplace builds the new event at the
    // address of the old one.
    std::optional<cv::Event<int>> event;
    event.emplace();
    int oldCalls = 0;
    int newCalls = 0;
    // Held by pointer so that the test can destroy it at a chosen moment, while the second event
    // is alive.
    auto outlived = std::make_unique<cv::ScopedSubscription>(event->listen([&](int) { ++oldCalls; }));
    cv::ScopedSubscription movedAfterDeath = event->listen([&](int) { ++oldCalls; });
    event->raise(0);
    EXPECT_EQ(oldCalls, 2);

    event.reset();
    event.emplace();
    // Two newcomers face two old subscriptions, so a wrong removal by either old one would show in
    // the count.
    cv::ScopedSubscription newcomer = event->listen([&](int) { ++newCalls; });
    cv::ScopedSubscription second = event->listen([&](int) { ++newCalls; });
    EXPECT_TRUE(*outlived) << "it still holds its id; only the event is gone";
    // This ends the subscription held by the object; the next line destroys the object itself.
    // Both have to leave the new event alone.
    outlived->reset();
    outlived.reset();
    // Moving after the event's death must carry over the knowledge that it is gone, or the reset
    // below would reach for the new one.
    cv::ScopedSubscription moved(std::move(movedAfterDeath));
    moved.reset();

    event->raise(0);
    EXPECT_EQ(newCalls, 2);
    EXPECT_EQ(oldCalls, 2);
    EXPECT_EQ(event->subscriber_count(), 2u);
}

}  // namespace

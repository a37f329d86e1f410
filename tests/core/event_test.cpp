// Multicast events: order, changes while raising, nesting, unsubscribe and clear.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class EventTest : public ::testing::Test {
protected:
    cv::Event<int> event_;
    Calls calls_;

    cv::Subscription add(const std::string& name) {
        return event_.subscribe([this, name](int v) { calls_.push_back(name + std::to_string(v)); });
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
        if (!late) late = add("late");
    });
    (void)add("second");
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"first1", "second1"}));
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"first1", "second1", "first2", "second2", "late2"}));
}

TEST_F(EventTest, SubscriberRemovedDuringARaiseIsNotCalled) {
    cv::Subscription a, b, c;
    a = event_.subscribe([&](int v) {
        calls_.push_back("a" + std::to_string(v));
        event_.unsubscribe(c);  // later in the list
        event_.unsubscribe(a);  // itself
    });
    b = add("b");
    c = add("c");
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"a1", "b1"}));
    EXPECT_FALSE(a);
    EXPECT_FALSE(c);
    EXPECT_EQ(event_.subscriber_count(), 1u);
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"a1", "b1", "b2"}));
}

TEST_F(EventTest, SubscriberAddedAndRemovedInTheSameRaise) {
    cv::Subscription temp;
    (void)event_.subscribe([&](int) {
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
    cv::Subscription y = add("x");
    event_.unsubscribe(x);
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"x1"}));
    EXPECT_TRUE(y);
}

TEST_F(EventTest, ClearRemovesEveryoneEvenDuringARaise) {
    cv::Subscription a = event_.subscribe([&](int v) {
        calls_.push_back("a" + std::to_string(v));
        event_.clear();
    });
    (void)add("b");
    event_.raise(1);
    EXPECT_EQ(calls_, (Calls{"a1"}));
    EXPECT_TRUE(event_.empty());
    event_.raise(2);
    EXPECT_EQ(calls_, (Calls{"a1"}));
    (void)add("c");
    event_.raise(3);
    EXPECT_EQ(calls_, (Calls{"a1", "c3"}));
    event_.unsubscribe(a);  // cleared before: harmless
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

}  // namespace

// The event asset, and the value assets that carry more than a plain field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/AnimationCurveAsset.h"
#include "game/services/BraskProjectConfig.h"
#include "game/services/EventVar.h"

namespace {

// Checks the listener rules of the event asset, then the defaults and special cases of two value
// assets. Adding a listener returns a handle, and that handle, not the callable, is what
// RemoveListener works on. The listeners capture locals of their test by reference, so an event
// must not be invoked after those locals are gone.
TEST(EventVar, InvokingWithoutListenersIsSafe) {
    EventVar fresh;
    fresh.Invoke();
    EXPECT_EQ(fresh.ListenerCount(), 0u);

    int calls = 0;
    auto sub = fresh.AddListener([&] { ++calls; });
    fresh.Clear();
    fresh.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(fresh.ListenerCount(), 0u);
    fresh.RemoveListener(sub);  // dropped by Clear already: harmless
    fresh.Invoke();
}

TEST(EventVar, CallsListenersInSubscriptionOrder) {
    EventVar event;
    std::vector<std::string> calls;
    auto a = event.AddListener([&] { calls.push_back("a"); });
    auto b = event.AddListener([&] { calls.push_back("b"); });
    auto c = event.AddListener([&] { calls.push_back("c"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));

    calls.clear();
    event.RemoveListener(b);
    // RemoveListener empties the handle it is given, which is why removing twice with one handle
    // does no harm.
    EXPECT_FALSE(b);
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    event.RemoveListener(a);
    event.RemoveListener(c);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

// The same callable added twice makes two listeners with a handle each. The second removal gets an
// empty handle and must not take the other listener instead.
TEST(EventVar, RemovingTakesAwayOneOccurrence) {
    EventVar event;
    int calls = 0;
    const auto action = [&] { ++calls; };
    auto first = event.AddListener(action);
    auto second = event.AddListener(action);
    event.RemoveListener(first);
    event.RemoveListener(first);  // twice: still only one removed
    event.Invoke();
    EXPECT_EQ(calls, 1);
    event.RemoveListener(second);
}

TEST(EventVar, ListenersChangedDuringInvokeTakeEffectAsTheEngineEventsDo) {
    EventVar event;
    std::vector<std::string> calls;
    // Both handles are declared before the first listener because it captures them by reference,
    // while `second` can be filled only later: it has to be subscribed after `first` to come
    // behind it in the order.
    cv::ScopedSubscription late;
    cv::ScopedSubscription second;
    auto first = event.AddListener([&] {
        calls.push_back("first");
        // `first` runs in both passes; without this check the second pass would add another late
        // listener.
        if (!late) late = event.AddListener([&] { calls.push_back("late"); });
        event.RemoveListener(second);
    });
    second = event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});  // second removed, late not yet called
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
    event.RemoveListener(first);
    event.RemoveListener(late);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(AnimationCurveAsset, EvaluatesItsCurve) {
    AnimationCurveAsset asset;
    EXPECT_FLOAT_EQ(asset.Evaluate(0.25f), 0.25f);  // linear until authored
    asset.Curve = [](float t) { return t * t; };
    EXPECT_FLOAT_EQ(asset.Evaluate(0.5f), 0.25f);
    // An empty curve evaluates to 0 and does not fall back to the linear default, which would give
    // 0.5.
    asset.Curve = nullptr;
    EXPECT_FLOAT_EQ(asset.Evaluate(0.5f), 0.0f);
}

TEST(BraskProjectConfig, DefaultsOfTheBuildTools) {
    const BraskProjectConfig config;
    // A C string, so it is compared by content and not by address.
    EXPECT_STREQ(BraskProjectConfig::ResourcesPath, "CommonActionsConfig");
    EXPECT_EQ(config.CompanyName, "corvanta");
    EXPECT_EQ(config.AndroidBuildTargetName, "android");
    EXPECT_EQ(config.IosBuildTargetName, "ios");
    EXPECT_EQ(config.ProjectVersion, "0.0.1");
}

}  // namespace

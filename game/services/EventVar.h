#pragma once
// A shared event without arguments: components that point at the same asset raise and hear the
// same event.
//
// AddListener returns the owning subscription that RemoveListener ends, as its destruction does
// (an action has no identity of its own to remove it by); adding the same action twice gives two
// subscriptions, each removed once. Listeners are called in subscription order. Like every engine
// event: a listener added during Invoke is first called by the next Invoke, one removed during
// Invoke is not called any more. Invoking an asset without listeners, fresh or cleared, does
// nothing.
#include <cstddef>
#include <functional>

#include "platform/core/event.h"

class EventVar {
public:
    using Action = std::function<void()>;

    // The subscribed actions.
    cv::Event<> Value;

    [[nodiscard]] cv::ScopedSubscription AddListener(Action action);
    // Harmless for an empty or already removed subscription; clears it.
    void RemoveListener(cv::ScopedSubscription& subscription);
    void Invoke();
    // Drops every listener.
    void Clear();

    std::size_t ListenerCount() const { return Value.subscriber_count(); }
};

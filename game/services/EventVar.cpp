/*
 * Forwards every call to the shared event, where the subscription, not the action, identifies a
 * listener to remove.
 */
#include "game/services/EventVar.h"

#include <utility>

cv::ScopedSubscription EventVar::AddListener(Action action) {
    return Value.listen(std::move(action));
}

void EventVar::RemoveListener(cv::ScopedSubscription& subscription) {
    subscription.reset();
}

void EventVar::Invoke() {
    Value.raise();
}

void EventVar::Clear() {
    Value.clear();
}

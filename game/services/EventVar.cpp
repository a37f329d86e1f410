#include "game/services/EventVar.h"

#include <utility>

cv::Subscription EventVar::AddListener(Action action) {
    return Value.subscribe(std::move(action));
}

void EventVar::RemoveListener(cv::Subscription& subscription) {
    Value.unsubscribe(subscription);
}

void EventVar::Invoke() {
    Value.raise();
}

void EventVar::Clear() {
    Value.clear();
}

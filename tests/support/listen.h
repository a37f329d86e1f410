#pragma once
// A subscription that ends with its scope.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/event.h"

namespace test_support {

template <typename... Args>
class Listen {
public:
    // The handler does not take part in deduction, so `Listen l(event, [] {...})` works.
    Listen(cv::Event<Args...>& event, std::type_identity_t<std::function<void(Args...)>> handler)
        : event_(&event), sub_(event.subscribe(std::move(handler))) {}
    ~Listen() { event_->unsubscribe(sub_); }
    Listen(const Listen&) = delete;
    Listen& operator=(const Listen&) = delete;

private:
    cv::Event<Args...>* event_;
    cv::Subscription sub_;
};

}  // namespace test_support

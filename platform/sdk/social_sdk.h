#pragma once
// The social SDK stand-in (service "social" in events.jsonl).
//
//     initialise       kind "init", name "initialise", parameters {"initialised"}
//     activate_app     kind "app", name "activate"
//     log_app_event    kind "app_event", name = event name, parameters = the bag,
//                      then "value": the value to sum (null when none)
//
// is_initialised() is a question, not a call to the service, and writes nothing. Whether the
// initialisation succeeds is `options.initialises`; its completion callback runs before
// initialise() returns, and the hide callback is kept but never called (there is no overlay of
// the SDK's own to hide the game). Main thread only.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/sdk/event_log.h"
#include "platform/sdk/parameter_bag.h"

namespace cv::sdk {

struct SocialSdkOptions {
    bool initialises = true;
};

class SocialSdk {
public:
    static constexpr std::string_view SERVICE = "social";
    using OnInitialised = std::function<void()>;
    // Called with false when the SDK's overlay would hide the game, true when it shows it again.
    using OnHideUnity = std::function<void(bool is_game_shown)>;

    explicit SocialSdk(EventLog& log) : log_(&log) {}

    SocialSdkOptions options;

    bool is_initialised() const { return initialised_; }
    void initialise(OnInitialised on_initialised, OnHideUnity on_hide_unity);
    void activate_app();
    void log_app_event(std::string_view name, std::optional<float> value_to_sum,
                       const ParameterBag& parameters);

    // Default options, not initialised.
    void reset();

private:
    EventLog* log_;
    bool initialised_ = false;
    OnHideUnity on_hide_unity_;
};

}  // namespace cv::sdk

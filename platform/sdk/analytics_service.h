#pragma once
// The analytics service stand-in (service "analytics" in events.jsonl). Every call the game makes
// is one line of the event log:
//
//     custom event      kind "custom",      name = event name, parameters = the bag (or {}),
//                       plus "custom_data" after the parameters when the bag has some
//     level events      kind "level",       name "started" | "failed" | "completed", parameters {}
//     transaction       kind "transaction", name = type ("Money", "Earn"),
//                       parameters {"amount", "final_amount", "source"}
//
// The service's own notifications are events the game subscribes to; the app raises them when it
// brings the service up (the game never starts the service itself).
#include <cstdint>
#include <string_view>

#include "platform/core/event.h"
#include "platform/sdk/event_log.h"
#include "platform/sdk/parameter_bag.h"

namespace cv::sdk {

class AnalyticsService {
public:
    static constexpr std::string_view SERVICE = "analytics";

    explicit AnalyticsService(EventLog& log) : log_(&log) {}

    void custom_event(std::string_view name, std::int32_t level);
    void custom_event(std::string_view name, std::int32_t level, const ParameterBag& parameters);

    void level_started(std::int32_t level);
    void level_failed(std::int32_t level);
    void level_completed(std::int32_t level);

    void transaction(std::string_view type, std::int32_t level, std::int64_t amount,
                     std::int64_t final_amount, std::string_view source);

    // The service is up.
    Event<> on_initialised;
    // The open call's result: whether a privacy consent dialog is required.
    Event<bool> on_open_result;
    // The remote configuration has arrived (RemoteConfigService holds it).
    Event<> on_remote_config_loaded;

private:
    EventLog* log_;
};

}  // namespace cv::sdk

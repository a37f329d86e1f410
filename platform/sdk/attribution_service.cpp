/*
 * Keeps one configuration and a started flag, and logs the start and the events tracked after it.
 * start must come before track_event, which otherwise drops its event with a warning; reset clears
 * both, so a later start is accepted.
 */
#include "platform/sdk/attribution_service.h"

#include "platform/core/log.h"

namespace cv::sdk {

void AttributionService::start(const AttributionConfig& config) {
    if (started_) {
        log::warn("attribution: start called again; the first configuration stays in force");
        return;
    }
    // The copy is adjusted before it is logged: level 7 without the switch becomes 6, and 6 is
    // what config() and the start line then show.
    config_ = config;
    // Without the switch the quietest level the service accepts is assert.
    if (config_.log_level == SUPPRESS_LOG_LEVEL && !config_.allow_suppress_log_level)
        config_.log_level = SUPPRESS_LOG_LEVEL - 1;
    started_ = true;
    if (config_.app_token.empty())
        log::info("attribution: started without an app token; installs are not attributed");

    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["app_token_set"] = !config_.app_token.empty();
    parameters["environment"] = config_.environment;
    parameters["log_level"] = config_.log_level;
    parameters["allow_suppress_log_level"] = config_.allow_suppress_log_level;
    log_->append(SERVICE, "start", "start", std::nullopt, parameters);
}

void AttributionService::track_event(std::string_view event_token, std::string_view label,
                                     std::optional<std::int32_t> level) {
    if (!started_) {
        log::warn("attribution: event {} tracked before the service started; dropped", label);
        return;
    }
    // The token is only tested for being empty; the appended line carries the label instead, which
    // keeps the token out of the event log.
    if (event_token.empty()) {
        log::warn("attribution: event {} has no token in the build settings; dropped", label);
        return;
    }
    log_->append(SERVICE, "event", label, level, nlohmann::ordered_json::object());
}

void AttributionService::reset() {
    config_ = AttributionConfig{};
    started_ = false;
}

}  // namespace cv::sdk

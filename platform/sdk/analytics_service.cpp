/*
 * Turns each analytics call into one append to the event log, with no state kept here besides the
 * log pointer. The calls differ in the kind and name they pass, and the level goes along as given.
 */
#include "platform/sdk/analytics_service.h"

namespace cv::sdk {

void AnalyticsService::custom_event(std::string_view name, std::int32_t level) {
    log_->append(SERVICE, "custom", name, level, nlohmann::ordered_json::object());
}

void AnalyticsService::custom_event(std::string_view name, std::int32_t level,
                                    const ParameterBag& parameters) {
    auto extra = nlohmann::ordered_json::object();
    // The custom data travels in a separate object beside the parameters. Its key is left out when
    // the bag has none, so such a bag passes an empty extra object rather than an empty
    // "custom_data".
    if (!parameters.custom_data().empty()) extra["custom_data"] = parameters.custom_data();
    log_->append(SERVICE, "custom", name, level, parameters.to_json(), extra);
}

void AnalyticsService::level_started(std::int32_t level) {
    log_->append(SERVICE, "level", "started", level, nlohmann::ordered_json::object());
}

void AnalyticsService::level_failed(std::int32_t level) {
    log_->append(SERVICE, "level", "failed", level, nlohmann::ordered_json::object());
}

void AnalyticsService::level_completed(std::int32_t level) {
    log_->append(SERVICE, "level", "completed", level, nlohmann::ordered_json::object());
}

void AnalyticsService::transaction(std::string_view type, std::int32_t level, std::int64_t amount,
                                   std::int64_t final_amount, std::string_view source) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["amount"] = amount;
    parameters["final_amount"] = final_amount;
    parameters["source"] = std::string(source);
    log_->append(SERVICE, "transaction", type, level, parameters);
}

}  // namespace cv::sdk

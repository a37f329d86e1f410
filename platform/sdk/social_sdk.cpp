/*
 * Records social SDK calls as event log lines and keeps the initialised state that the options
 * dictate.
 */
#include "platform/sdk/social_sdk.h"

#include <utility>

namespace cv::sdk {

void SocialSdk::initialise(OnInitialised on_initialised, OnHideUnity on_hide_unity) {
    initialised_ = options.initialises;
    on_hide_unity_ = std::move(on_hide_unity);
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["initialised"] = initialised_;
    log_->append(SERVICE, "init", "initialise", std::nullopt, parameters);
    // Called last, once the state is set and logged. It receives no result, so a callback learns
    // the outcome from is_initialised().
    if (on_initialised) on_initialised();
}

void SocialSdk::activate_app() {
    log_->append(SERVICE, "app", "activate", std::nullopt, nlohmann::ordered_json::object());
}

void SocialSdk::log_app_event(std::string_view name, std::optional<float> value_to_sum,
                              const ParameterBag& parameters) {
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    extra["value"] = value_to_sum ? nlohmann::ordered_json(*value_to_sum) : nlohmann::ordered_json(nullptr);
    // The sum travels as an extra member, so it lands beside "parameters" and cannot clash with a
    // bag key called "value".
    log_->append(SERVICE, "app_event", name, std::nullopt, parameters.to_json(), extra);
}

void SocialSdk::reset() {
    options = SocialSdkOptions{};
    initialised_ = false;
    on_hide_unity_ = nullptr;
}

}  // namespace cv::sdk

#include "game/services/DeviceHaptics.h"

#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/sdk/services.h"

std::string_view DeviceHaptics::FeedbackName(Feedback feedback) {
    switch (feedback) {
        case Feedback::Light:
            return "light";
        case Feedback::Medium:
            return "medium";
        case Feedback::Heavy:
            return "heavy";
        case Feedback::Success:
            return "success";
    }
    return "light";
}

void DeviceHaptics::Count(Counts& counts, Feedback feedback) {
    switch (feedback) {
        case Feedback::Light:
            ++counts.light;
            break;
        case Feedback::Medium:
            ++counts.medium;
            break;
        case Feedback::Heavy:
            ++counts.heavy;
            break;
        case Feedback::Success:
            ++counts.success;
            break;
    }
}

void DeviceHaptics::Play(Feedback feedback) {
    Count(_requested, feedback);
    if (!_tapticOn || cv::application().is_editor()) return;
    Count(_produced, feedback);
    cv::sdk::Services& services = cv::sdk::services();
    // A held meter taps every few frames: build no line for a log that records nothing, and
    // record them only when asked (most of a long run's log would be haptic lines).
    if (!services.event_log.is_open() || !services.settings.record_haptics) return;
    const std::string_view kind = feedback == Feedback::Success ? "pattern" : "impact";
    services.event_log.append(SERVICE, kind, FeedbackName(feedback), std::nullopt,
                              nlohmann::ordered_json::object());
}

void DeviceHaptics::Reset() {
    _tapticOn = true;
    _requested = {};
    _produced = {};
}

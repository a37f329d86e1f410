#pragma once
// The process-wide access point to the outside services, set up by the app before the game scene
// starts:
//
//     auto& s = cv::sdk::services();
//     s.settings = settings;                  // from --settings
//     s.remote_config = remote_config;        // from --remote-config
//     s.event_log.open(data_dir);
//     s.event_log.set_clock([&] { return engine.time_since_start(); });
//
// The object lives for the whole run, so references to its members stay valid; tests put it back
// with reset().
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/attribution_service.h"
#include "platform/sdk/build_settings.h"
#include "platform/sdk/crash_analytics_service.h"
#include "platform/sdk/event_log.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/sdk/social_sdk.h"

namespace cv::sdk {

struct Services {
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    BuildSettings settings;
    RemoteConfigService remote_config;
    EventLog event_log;
    AnalyticsService analytics{event_log};
    AttributionService attribution{event_log};
    CrashAnalyticsService crash_analytics{event_log};
    SocialSdk social{event_log};

    // Defaults again: empty remote configuration, closed event log without clock, no subscribers,
    // every stand-in back to its default options and not started.
    void reset();
};

Services& services();

}  // namespace cv::sdk

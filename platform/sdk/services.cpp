/*
 * Holds the process's one set of services, built on the first call to services(), and resets its
 * members in place.
 */
#include "platform/sdk/services.h"

#include "platform/sdk/ad_network.h"

namespace cv::sdk {

void Services::reset() {
    settings = BuildSettings{};
    // A fresh object also drops the user tag, which clear() would keep.
    remote_config = RemoteConfigService{};
    event_log.close();
    event_log.set_clock(nullptr);
    analytics.on_initialised.clear();
    analytics.on_open_result.clear();
    analytics.on_remote_config_loaded.clear();
    attribution.reset();
    crash_analytics.reset();
    social.reset();
    ad_network().reset();
}

Services& services() {
    static Services instance;
    return instance;
}

}  // namespace cv::sdk

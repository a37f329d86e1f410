#pragma once
// The attribution service stand-in (service "attribution" in events.jsonl).
//
//     start(config)       kind "start", name "start", parameters {"app_token_set", "environment",
//                         "log_level", "allow_suppress_log_level"}
//     track_event(...)    kind "event", name = the event's label, level = the given level or null
//
// App and event tokens are secrets from the build settings: they are held in memory to tell
// whether one was given and are never written to the event log or the log. An event therefore
// carries a label of its own ("milestone_10") that says which token it stands for.
//
// The environment and log level are plain integers: the game matches remote text against the
// names below and passes 0 when nothing matches, which the service takes as it comes.
// Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/event_log.h"

namespace cv::sdk {

struct AttributionName {
    std::string_view name;
    int value = 0;
};

// The service's environment names and values.
inline constexpr int ATTRIBUTION_SANDBOX = 0;
inline constexpr int ATTRIBUTION_PRODUCTION = 1;
inline constexpr std::array<AttributionName, 2> ATTRIBUTION_ENVIRONMENTS{{
    {"sandbox", ATTRIBUTION_SANDBOX},
    {"production", ATTRIBUTION_PRODUCTION},
}};

// The service's log level names and values.
inline constexpr std::array<AttributionName, 7> ATTRIBUTION_LOG_LEVELS{{
    {"verbose", 1},
    {"debug", 2},
    {"info", 3},
    {"warn", 4},
    {"error", 5},
    {"assert", 6},
    {"suppress", 7},
}};

struct AttributionConfig {
    std::string app_token;
    int environment = ATTRIBUTION_PRODUCTION;
    // The suppress level is refused unless the configuration allows it.
    bool allow_suppress_log_level = false;
    int log_level = 5;

    void set_log_level(int level) { log_level = level; }
};

class AttributionService {
public:
    static constexpr std::string_view SERVICE = "attribution";
    static constexpr int SUPPRESS_LOG_LEVEL = 7;

    explicit AttributionService(EventLog& log) : log_(&log) {}

    // Starts the service once; a second start is ignored with a warning, as the real service does.
    void start(const AttributionConfig& config);
    bool started() const { return started_; }
    // The configuration in force (tests); meaningful once started.
    const AttributionConfig& config() const { return config_; }

    // Tracks the event that `event_token` stands for, under `label`. Dropped with a warning when
    // the service has not started or the token is empty.
    void track_event(std::string_view event_token, std::string_view label,
                     std::optional<std::int32_t> level = std::nullopt);

    // Not started again, no configuration.
    void reset();

private:
    EventLog* log_;
    AttributionConfig config_;
    bool started_ = false;
};

}  // namespace cv::sdk

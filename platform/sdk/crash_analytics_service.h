#pragma once
// The crash and analytics service stand-in (service "crash" in events.jsonl).
//
//     check_and_fix_dependencies   kind "dependencies", name "check"; then, when it completes,
//                                  kind "dependencies", name "result", parameters {"status"}
//     set_analytics_collection_enabled   kind "collection", name "enabled" | "disabled"
//     default_app                  kind "app", name "default" (the first call only)
//     log_event                    kind "event", name = event name, parameters = the list in order
//
// The dependency check is asynchronous like the real one: with an engine running, its completion
// comes `options.frames_to_check` frames later in the frame's routine pass (0: at once); without
// an engine there are no frames, so it completes at once. The status it reports is
// `options.dependency_status`. A check still waiting when the service is reset never completes.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/routine.h"
#include "platform/sdk/event_log.h"

namespace cv::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "available", "unavailable_missing", ...
std::string_view dependency_status_name(DependencyStatus status);
std::optional<DependencyStatus> parse_dependency_status(std::string_view name);

// One named event parameter: text, integer or double.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

struct CrashAnalyticsOptions {
    DependencyStatus dependency_status = DependencyStatus::Available;
    int frames_to_check = 1;
};

// The service's default app instance: what the game keeps once the service is ready.
struct CrashAnalyticsApp {
    std::string name = "[DEFAULT]";
};

class CrashAnalyticsService {
public:
    static constexpr std::string_view SERVICE = "crash";
    using OnChecked = std::function<void(DependencyStatus)>;

    explicit CrashAnalyticsService(EventLog& log) : log_(&log) {}

    CrashAnalyticsOptions options;

    void check_and_fix_dependencies(OnChecked on_checked);
    void set_analytics_collection_enabled(bool enabled);
    bool analytics_collection_enabled() const { return collection_enabled_; }
    const CrashAnalyticsApp& default_app();
    void log_event(std::string_view name, const std::vector<AnalyticsParameter>& parameters);

    // Default options, collection off, and any check still waiting is dropped.
    void reset();

private:
    static Routine CompleteLater(CrashAnalyticsService* self, std::uint64_t generation, int frames,
                                 OnChecked on_checked);
    void complete(OnChecked& on_checked);

    EventLog* log_;
    CrashAnalyticsApp app_;
    bool app_obtained_ = false;
    bool collection_enabled_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace cv::sdk

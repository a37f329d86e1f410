/*
 * Records dependency checks, collection switches, default app requests and analytics events as
 * event log lines, and answers a dependency check with the status set in the options. A check logs
 * its start, then completes at once or after some frames in a routine. Both paths end in
 * complete(), which logs the result before calling back. The generation counter lets reset()
 * cancel a routine that is still waiting.
 */
#include "platform/sdk/crash_analytics_service.h"

#include <array>
#include <utility>

#include "platform/core/engine.h"

namespace cv::sdk {
namespace {

// One table serves both directions, so a written name parses back to the same status. A status
// without a row here would be written as "unavailable_other".
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> STATUS_NAMES{{
    {DependencyStatus::Available, "available"},
    {DependencyStatus::UnavailableDisabled, "unavailable_disabled"},
    {DependencyStatus::UnavailableInvalid, "unavailable_invalid"},
    {DependencyStatus::UnavailableMissing, "unavailable_missing"},
    {DependencyStatus::UnavailablePermission, "unavailable_permission"},
    {DependencyStatus::UnavailableUpdateRequired, "unavailable_update_required"},
    {DependencyStatus::UnavailableUpdating, "unavailable_updating"},
    {DependencyStatus::UnavailableOther, "unavailable_other"},
}};

}  // namespace

std::string_view dependency_status_name(DependencyStatus status) {
    for (const auto& [value, name] : STATUS_NAMES) {
        if (value == status) return name;
    }
    return "unavailable_other";
}

std::optional<DependencyStatus> parse_dependency_status(std::string_view name) {
    for (const auto& [value, text] : STATUS_NAMES) {
        if (text == name) return value;
    }
    return std::nullopt;
}

void CrashAnalyticsService::check_and_fix_dependencies(OnChecked on_checked) {
    log_->append(SERVICE, "dependencies", "check", std::nullopt, nlohmann::ordered_json::object());
    // Engine::current() is reached only once an engine is known to exist. On this early path the
    // callback runs before the function returns.
    if (options.frames_to_check <= 0 || !Engine::exists()) {
        complete(on_checked);
        return;
    }
    // No owner: the check outlives whatever component asked for it, like the real service's task.
    Engine::current().routines().start(
        nullptr, CompleteLater(this, generation_, options.frames_to_check, std::move(on_checked)));
}

Routine CrashAnalyticsService::CompleteLater(CrashAnalyticsService* self, std::uint64_t generation,
                                             int frames, OnChecked on_checked) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    // reset() raises the generation, so a check started at 0 finds 1 after its wait and ends with
    // neither a result line nor a callback. The service itself must outlive the wait, since self
    // is read here.
    if (self->generation_ == generation) self->complete(on_checked);
}

void CrashAnalyticsService::complete(OnChecked& on_checked) {
    // Read at completion, so a status changed during the wait is the one reported.
    const DependencyStatus status = options.dependency_status;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["status"] = std::string(dependency_status_name(status));
    log_->append(SERVICE, "dependencies", "result", std::nullopt, parameters);
    if (on_checked) on_checked(status);
}

void CrashAnalyticsService::set_analytics_collection_enabled(bool enabled) {
    collection_enabled_ = enabled;
    log_->append(SERVICE, "collection", enabled ? "enabled" : "disabled", std::nullopt,
                 nlohmann::ordered_json::object());
}

const CrashAnalyticsApp& CrashAnalyticsService::default_app() {
    if (!app_obtained_) {
        app_obtained_ = true;
        log_->append(SERVICE, "app", "default", std::nullopt, nlohmann::ordered_json::object());
    }
    return app_;
}

void CrashAnalyticsService::log_event(std::string_view name,
                                      const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        std::visit([&](const auto& v) { object[p.name] = v; }, p.value);
    }
    log_->append(SERVICE, "event", name, std::nullopt, object);
}

void CrashAnalyticsService::reset() {
    options = CrashAnalyticsOptions{};
    app_obtained_ = false;
    collection_enabled_ = false;
    // Counted up, not set back to 0: a number used before would let an old waiting check match
    // again.
    ++generation_;
}

}  // namespace cv::sdk

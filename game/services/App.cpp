/*
 * Starts the social, crash and attribution services and turns the level events of BraskGameManager
 * into analytics calls. The start-up work sits in static functions, so a late answer from a
 * service needs no App object. The level handlers do need one: they find the manager in the scene,
 * read its current level and pass it on, and a completed level may also send an attribution
 * milestone. Level subscriptions follow enable and disable, while the analytics log listeners last
 * until destruction.
 */
#include "game/services/App.h"

#include <span>
#include <string>

#include "game/game_flow/BraskGameManager.h"
#include "game/services/GameConstants.h"
#include "game/services/RemoteKey.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/sdk/services.h"

namespace {

// Works on ASCII letters alone, whatever the locale: 'Q' becomes 'q', and other characters pass
// through unchanged.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths are what make b[i] valid in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// The value of the name that `text` spells in any case; 0 when it spells none.
int MatchName(std::string_view text, std::span<const cv::sdk::AttributionName> names) {
    for (const cv::sdk::AttributionName& entry : names) {
        if (EqualsIgnoringCase(text, entry.name)) return entry.value;
    }
    return 0;
}

}  // namespace

void App::awake() {
    // The operating system's low-memory warning would unload unreferenced assets here; the engine
    // keeps no unloadable asset cache, so there is nothing to register yet.
    cv::sdk::SocialSdk& social = cv::sdk::services().social;
    // An SDK that is already running only needs activating; otherwise the activation waits for
    // InitCallback.
    if (social.is_initialised()) {
        social.activate_app();
    } else {
        social.initialise(&App::InitCallback, &App::OnHideUnity);
    }
    InitCrashAnalytics();
}

void App::InitCallback() {
    cv::sdk::SocialSdk& social = cv::sdk::services().social;
    // The callback carries no result, so the SDK's state is asked for again to tell success from
    // failure.
    if (social.is_initialised()) {
        social.activate_app();
    } else {
        cv::log::info("social SDK: failed to initialise");
    }
}

void App::OnHideUnity(bool /*isGameShown*/) {}

void App::InitCrashAnalytics() {
    cv::sdk::CrashAnalyticsService& crash = cv::sdk::services().crash_analytics;
    // The lambda captures nothing and fetches the service anew when it runs, so it does not depend
    // on this scene's App. The ready flag is set last, after collection is enabled and the default
    // app is requested.
    crash.check_and_fix_dependencies([](cv::sdk::DependencyStatus status) {
        cv::sdk::CrashAnalyticsService& service = cv::sdk::services().crash_analytics;
        if (status == cv::sdk::DependencyStatus::Available) {
            service.set_analytics_collection_enabled(true);
            (void)service.default_app();
            IsCrashAnalyticsReady = true;
        } else {
            cv::log::error("crash and analytics: could not resolve its dependencies ({}); it stays off",
                           cv::sdk::dependency_status_name(status));
        }
    });
}

void App::on_enable() {
    cv::sdk::AnalyticsService& analytics = cv::sdk::services().analytics;
    // Once: they stay subscribed while the app is disabled, and a second enable must not double them.
    if (!_analyticsInitialised) {
        // This one subscription stands for all three in the check above: they are made together
        // here and released together in on_destroy.
        _analyticsInitialised =
            analytics.on_initialised.listen([] { cv::log::info("analytics: initialised"); });
        _analyticsOpenResult = analytics.on_open_result.listen([](bool consentRequired) {
            cv::log::info("analytics: opened; privacy consent dialog required: {}", consentRequired);
        });
        _remoteConfigLoaded = analytics.on_remote_config_loaded.listen(
            [] { cv::log::info("analytics: remote configuration loaded"); });
    }
    // These handlers capture this and are made anew on each enable, because on_disable drops them.
    _levelStart = BraskGameManager::OnLevelStart.listen([this] { OnLevelStart(); });
    _levelFail = BraskGameManager::OnLevelFail.listen([this] { OnLevelFail(); });
    _levelComplete = BraskGameManager::OnLevelComplete.listen([this] { OnLevelComplete(); });
}

void App::start() {
    InitAttribution();
}

void App::on_disable() {
    _levelStart.reset();
    _levelFail.reset();
    _levelComplete.reset();
}

void App::on_destroy() {
    _analyticsInitialised.reset();
    _analyticsOpenResult.reset();
    _remoteConfigLoaded.reset();
}

void App::InitAttribution() {
    const cv::sdk::RemoteConfigService& remote = cv::sdk::services().remote_config;
    // Read under the member names as written, outside the remote key resolution.
    const std::string environment = remote.get_text(ADJUST_ENVIRONMENT_KEY, "production");
    const std::string logLevel = remote.get_text(ADJUST_LOG_LEVEL_KEY, "error");

    cv::sdk::AttributionConfig config;
    config.app_token = GameConstants::GetAttributionAppToken();
    // The remote text becomes a number through the SDK's name table. "Production" and "production"
    // give the same value; a word the table lacks gives 0.
    config.environment = MatchName(environment, cv::sdk::ATTRIBUTION_ENVIRONMENTS);
    config.allow_suppress_log_level = true;
    config.set_log_level(MatchName(logLevel, cv::sdk::ATTRIBUTION_LOG_LEVELS));
    cv::sdk::services().attribution.start(config);
}

// The manager found first is kept as a weak reference, so once it is gone the scene is searched
// again. Returns null when the scene has none, and the level handlers then send nothing.
BraskGameManager* App::GameManagerInScene() {
    if (!_braskGameManager) {
        if (BraskGameManager* found = scene().find_first<BraskGameManager>())
            _braskGameManager = found->weak_ref<BraskGameManager>();
    }
    return _braskGameManager.get();
}

void App::OnLevelStart() {
    if (BraskGameManager* manager = GameManagerInScene())
        cv::sdk::services().analytics.level_started(manager->GetLevel());
}

void App::OnLevelFail() {
    if (BraskGameManager* manager = GameManagerInScene())
        cv::sdk::services().analytics.level_failed(manager->GetLevel());
}

void App::OnLevelComplete() {
    BraskGameManager* manager = GameManagerInScene();
    if (!manager) return;
    // The number is already advanced when this runs.
    const int level = manager->GetLevel();
    cv::sdk::services().analytics.level_completed(level);
    for (const int milestone : MILESTONE_LEVELS) {
        // Level 20 passes over 10, sends "milestone_20" with the value 20 and passes over the
        // rest; level 21 sends nothing.
        if (level != milestone) continue;
        // The token is a secret; the log names the milestone instead.
        cv::sdk::services().attribution.track_event(GameConstants::GetAttributionMilestoneToken(level),
                                                    "milestone_" + std::to_string(level), level);
    }
}

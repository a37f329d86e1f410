/*
 * Decides when interstitial, rewarded and banner ads may appear, asks the ad network for them and
 * reports the outcome to analytics. awake() initialises the network and start() subscribes to its
 * events, which lead to the static handlers below. Interstitial and rewarded requests rest on
 * readiness queries that combine the network's state with remote switches and level gates, while a
 * banner goes through a load, loaded event, show cycle. The handlers share static state: the
 * initialised flag, the time of the last ad, the banner's loaded flag and the type of the pending
 * rewarded request.
 */
#include "game/services/AdManager.h"

#include <string>
#include <vector>

#include "game/game_flow/GameManager.h"
#include "game/presentation/CanvasContainerResizerManager.h"
#include "game/services/BannerController.h"
#include "game/services/GameConstants.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/SoundManager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/sdk/services.h"
#include "platform/tween/tweens.h"

namespace {

using cv::sdk::AdFormat;

cv::sdk::AdNetwork& Network() {
    return cv::sdk::ad_network();
}

// The ads' own remote values are read by their literal key text, without key resolution.
bool RemoteBool(const char* key, bool fallback) {
    // The result holds either a value or an error. On an error the fallback is returned every
    // time, but the log line is written only when IsNewBadValue reports the key as new.
    const auto value = cv::sdk::services().remote_config.get_bool(key, fallback);
    if (value) return value.value();
    if (RemoteConfigUtility::GetInstance().IsNewBadValue(key))
        cv::log::error("{}remote \"{}\" is not a boolean ({}); using {}", AdManager::LOG_PREFIX, key,
                       value.error(), fallback);
    return fallback;
}

int RemoteInt(const char* key, int fallback) {
    const auto value = cv::sdk::services().remote_config.get_int(key, fallback);
    if (value) return value.value();
    if (RemoteConfigUtility::GetInstance().IsNewBadValue(key))
        cv::log::error("{}remote \"{}\" is not a whole number ({}); using {}", AdManager::LOG_PREFIX, key,
                       value.error(), fallback);
    return fallback;
}

std::string RemoteText(const char* key, const char* fallback) {
    return cv::sdk::services().remote_config.get_text(key, fallback);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

void LogRequirements(bool master, bool levelOk, bool enabled) {
    cv::log::info("Ad requirements: master:{0}, level:{1}, remote_enabled:{2}", TrueFalse(master),
                  TrueFalse(levelOk), TrueFalse(enabled));
}

std::vector<std::string> Credential(GameConstants::AdType type) {
    auto units = GameConstants::GetCredential(type);
    if (!units) {
        cv::log::error("{}{}", AdManager::LOG_PREFIX, units.error());
        // A missing credential gives an empty unit list instead of stopping, so initialise() is
        // still called with the other formats' units.
        return {};
    }
    return std::move(units).value();
}

void SocialEvent(const char* name, int level, RewardType const* type) {
    cv::sdk::ParameterBag parameters;
    parameters.set_int("level", level);
    // Interstitials pass null here, so their event carries the level but no type.
    if (type) parameters.set_text("type", RewardTypeName(*type));
    cv::sdk::services().social.log_app_event(name, 1.0f, parameters);
}

void MuteAudio(bool mute) {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    if (mute)
        sound->MuteAudios();
    else
        sound->UnmuteAudios();
}

void ResizeContainers(bool bannerShown) {
    if (CanvasContainerResizerManager* resizer = CanvasContainerResizerManager::Instance()) {
        resizer->UpdateCanvasScales(bannerShown);
    }
}

}  // namespace

// --- lifecycle -----------------------------------------------------------------------------------

void AdManager::awake() {
    // Called for its side effect: the first call stores the current time.
    LastAdDisplayedAt();  // the first interstitial waits a full period from here
    Network().initialise(GameConstants::GetAdSdkKey(), Credential(GameConstants::AdType::Rewarded),
                         Credential(GameConstants::AdType::Banner),
                         Credential(GameConstants::AdType::Interstitial), false);
}

void AdManager::start() {
    cv::sdk::AdNetwork& network = Network();
    _initialised = network.on_initialised.listen([] { OnTaviskAdsSdkInitializedEvent(); });
    // Loaded and failed events matter here for banners alone; the other formats are asked for
    // readiness when they are needed.
    _loaded = network.on_loaded.listen([](const cv::sdk::AdInfo& ad) {
        if (ad.format == AdFormat::Banner) OnTaviskAdsAdLoadedEvent();
    });
    _loadFailed = network.on_load_failed.listen([](AdFormat format, const cv::sdk::AdError&) {
        if (format == AdFormat::Banner) OnTaviskAdsAdFailedEvent();
    });
    _displayed = network.on_displayed.listen([](const cv::sdk::AdInfo& ad) {
        if (ad.format == AdFormat::Interstitial) OnInterstitialAdOpenedEvent();
        if (ad.format == AdFormat::Rewarded) OnRewardedVideoAdOpenedEvent();
    });
    _hidden = network.on_hidden.listen([](const cv::sdk::AdInfo& ad) {
        if (ad.format == AdFormat::Interstitial) OnInterstitialAdClosedEvent();
        if (ad.format == AdFormat::Rewarded) OnRewardedVideoAdClosedEvent();
    });
    _result =
        network.on_rewarded_result.listen([](RewardedAdResult result) { RewardedAdResultCallback(result); });

    // Android gets false whatever the remote value is. Elsewhere the text must be exactly "true":
    // "True" or "1" also gives false.
    InterstitialBeforeLevelCompleteUi =
        cv::application().platform == cv::Platform::Android
            ? false
            : RemoteText("interstitial_before_level_complete_ui", "true") == "true";

    if (RemoteConfigUtility::GetInstance().GetRemoteBoolWithKey(RemoteKey::BANNER_LOAD_ON_OPEN, false,
                                                                true)) {
        // The link to this component's lifetime keeps the delayed call from outliving it.
        cv::tween::delayed_call(BANNER_LOAD_ON_OPEN_DELAY, [] { DisplayBanner(); }).set_link(lifetime());
    }

    _revenue = network.on_revenue_paid.listen([](const cv::sdk::AdInfo& ad) {
        switch (ad.format) {
            case AdFormat::Interstitial:
                OnImpressionTrackedEvent(ad, "Fullscreen");
                break;
            case AdFormat::Rewarded:
                OnImpressionTrackedEvent(ad, "Rewarded Video");
                break;
            case AdFormat::Banner:
                OnImpressionTrackedEvent(ad, "Banner");
                break;
        }
    });
}

void AdManager::on_destroy() {
    // Dropping the subscriptions stops the handlers. The static state is left as it is;
    // ResetStatics clears that separately.
    _initialised.reset();
    _loaded.reset();
    _loadFailed.reset();
    _displayed.reset();
    _hidden.reset();
    _result.reset();
    _revenue.reset();
}

void AdManager::ResetStatics() {
    NoAdsActive = false;
    OnRewardedAdCallback.clear();
    BannerLoaded = false;
    InterstitialBeforeLevelCompleteUi = true;
    CurrentRequestRewardedType = RewardType::None;
    // With no stored time, the next LastAdDisplayedAt call starts a fresh waiting period.
    _lastAdDisplayedAt.reset();
    _isInitialized = false;
}

// --- time and level ------------------------------------------------------------------------------

double AdManager::Now() {
    // Without an engine the clock reads 0, so the time functions can still be called.
    return cv::Engine::exists() ? cv::Time::realtime_since_startup() : 0.0;
}

double AdManager::LastAdDisplayedAt() {
    if (!_lastAdDisplayedAt) _lastAdDisplayedAt = Now();
    return *_lastAdDisplayedAt;
}

void AdManager::UpdateAdWatchDate() {
    _lastAdDisplayedAt = Now();
}

int AdManager::Level() {
    if (GameManager* game = GameManager::Instance) return game->GetLevel();
    cv::log::error("{}no GameManager in the scene; reporting level 0", LOG_PREFIX);
    // Level 0 still passes a gate whose first level is 0, the default for all three formats.
    return 0;
}

// --- policy --------------------------------------------------------------------------------------

bool AdManager::GetMasterCheck() {
    return RemoteBool("enable_ads", true);
}

bool AdManager::ShouldDisplayInterstitial(bool isBeforeIncrementingLevel) {
    const int frequency = RemoteInt("interstitial_frequency_seconds", 30);
    // With the default 30 seconds and a last ad at 100, due is 130. The comparison below is
    // strict, so an interstitial is allowed only after 130, not at it.
    const double due = LastAdDisplayedAt() + frequency;
    const bool master = GetMasterCheck();
    const bool enabled = RemoteBool("enable_interstitials", true);
    // Gates count the level just played. If the level has already been incremented to 5, the
    // effective level is 4 and a first level of 5 refuses; asked before the increment, 5 passes.
    // The clamp keeps level 0 from becoming -1 and failing a gate of 0.
    int effectiveLevel = Level() - (isBeforeIncrementingLevel ? 0 : 1);
    if (effectiveLevel < 0) effectiveLevel = 0;
    const bool levelOk = effectiveLevel >= RemoteInt("first_interstitial_level", 0);
    // The log leaves out the waiting time, the initialised flag and NoAdsActive, so three True
    // values can still end in a refusal.
    LogRequirements(master, levelOk, enabled);
    if (NoAdsActive) return false;
    return _isInitialized && master && enabled && levelOk && Now() > due;
}

bool AdManager::IsInterstitialReady(bool isBeforeIncrementingLevel) {
    // The network is asked first, so the remote reads and the requirements log are skipped while
    // no interstitial is ready.
    return _isInitialized && Network().is_interstitial_ready() &&
           ShouldDisplayInterstitial(isBeforeIncrementingLevel);
}

bool AdManager::ShouldDisplayRewarded() {
    const bool master = GetMasterCheck();
    const bool enabled = RemoteBool("enable_rewarded", true);
    const bool levelOk = Level() >= RemoteInt("first_rewarded_level", 0);
    LogRequirements(master, levelOk, enabled);
    // Neither NoAdsActive nor the waiting time counts here: rewarded videos stay available to a
    // player who has other ads turned off.
    return _isInitialized && master && levelOk && enabled;
}

bool AdManager::IsRewardedReady() {
    return _isInitialized && Network().is_rewarded_ready() && ShouldDisplayRewarded();
}

// Besides answering, each call clears GameManager's TestBanners. Banners are off unless remote
// enables them, since the fallback is false.
bool AdManager::ShouldDisplayBanner() {
    const bool master = GetMasterCheck();
    const bool enabled = RemoteBool("enable_banner", false);
    const bool levelOk = Level() >= RemoteInt("first_banner_level", 0);
    LogRequirements(master, levelOk, enabled);
    // The test switch never overrides the policy.
    if (GameManager* game = GameManager::Instance) game->TestBanners = false;
    if (GameConstants::IsChineseBuild) return false;
    return _isInitialized && levelOk && master && enabled && !NoAdsActive;
}

bool AdManager::IsBannerReady() {
    // Says nothing about a loaded banner; DisplayBanner looks at BannerLoaded itself and loads one
    // if needed.
    return ShouldDisplayBanner();
}

// --- interstitial --------------------------------------------------------------------------------

void AdManager::DisplayInterstitial() {
    cv::log::info("{}calling DisplayInterstitial method", LOG_PREFIX);
    // false means the level counts as already incremented, so the gate uses the level before the
    // current one.
    if (!IsInterstitialReady(false)) return;
    const int level = Level();
    cv::sdk::services().analytics.custom_event("int_ad_impression", level);
    SocialEvent("int_ad_impression", level, nullptr);
    Network().show_interstitial();
}

void AdManager::OnInterstitialAdOpenedEvent() {
    cv::log::info("interstitial displayed!");
    MuteAudio(true);
}

void AdManager::OnInterstitialAdClosedEvent() {
    cv::log::info("interstitial closed!");
    // The waiting period runs from closing, so time spent watching does not shorten the gap to the
    // next interstitial.
    UpdateAdWatchDate();
    MuteAudio(false);
}

// --- rewarded ------------------------------------------------------------------------------------

void AdManager::DisplayRewarded(RewardType rewardedType) {
    cv::log::info("{}calling DisplayRewarded method", LOG_PREFIX);
    // The network's result carries no reward type, so it is kept here until
    // RewardedAdResultCallback reads it. Nothing checks readiness in this method; a caller that
    // wants the policy applied must ask IsRewardedReady first.
    CurrentRequestRewardedType = rewardedType;
    const int level = Level();
    cv::sdk::services().analytics.custom_event("rw_ad_impression", level);
    SocialEvent("rw_ad_impression", level, &rewardedType);
    Network().show_rewarded();
}

void AdManager::OnRewardedVideoAdOpenedEvent() {
    cv::log::info("rewarded opened!");
    MuteAudio(true);
}

void AdManager::OnRewardedVideoAdClosedEvent() {
    cv::log::info("rewarded closed!");
    // The waiting period is not touched here, because whether it restarts depends on the result.
    MuteAudio(false);
}

void AdManager::RewardedAdResultCallback(RewardedAdResult result) {
    const int level = Level();
    const RewardType type = CurrentRequestRewardedType;
    const std::string name(RewardTypeName(type));
    // Any result other than Skipped or Finished is reported as failed.
    const char* eventName = "rw_ad_failed";
    if (result == RewardedAdResult::Skipped) eventName = "rw_ad_skipped";
    if (result == RewardedAdResult::Finished) {
        eventName = "rw_ad_finished";
        // No interstitial straight after a watched rewarded video, unless remote says otherwise.
        if (RemoteText("reset_rewarded_interstitial_counter", "false") == "false") UpdateAdWatchDate();
    }
    SocialEvent(eventName, level, &type);
    cv::sdk::ParameterBag parameters;
    parameters.set_text("rewarded_type", name);
    cv::sdk::services().analytics.custom_event(eventName, level, parameters);
    // The type also goes into the event name: eventName, an underscore, then the type's name, for
    // example "rw_ad_skipped_" plus that name.
    cv::sdk::services().analytics.custom_event(std::string(eventName) + "_" + name, level);
    cv::log::info("{}rewarded result {} for {}", LOG_PREFIX, cv::sdk::rewarded_ad_result_name(result), name);
    // Raised before the type is cleared, so listeners receive it as an argument and can still read
    // CurrentRequestRewardedType.
    OnRewardedAdCallback.raise(type, result);
    CurrentRequestRewardedType = RewardType::None;
}

// --- banner --------------------------------------------------------------------------------------

void AdManager::OnTaviskAdsSdkInitializedEvent() {
    // Must come before DisplayBanner: the banner policy refuses, and HideBanner does nothing,
    // while this flag is false.
    _isInitialized = true;
    if (RemoteConfigUtility::GetInstance().GetRemoteBoolWithKey(RemoteKey::BANNER_LOAD_ON_INIT, true, true)) {
        DisplayBanner();
    }
}

void AdManager::DisplayBanner() {
    cv::log::info("{}calling DisplayBanner method", LOG_PREFIX);
    if (GameConstants::IsChineseBuild || NoAdsActive || !GetMasterCheck() || !IsBannerReady()) {
        HideBanner();
        return;
    }
    // The first pass only loads. The loaded event then sets BannerLoaded and calls this method
    // again, which takes the show branch.
    if (BannerLoaded)
        Network().show_banner();
    else
        Network().load_banner();
}

void AdManager::OnTaviskAdsAdLoadedEvent() {
    BannerLoaded = true;
    ResizeContainers(true);
    if (BannerController* banner = BannerController::Instance) banner->Show();
    // Runs the policy again, since it may have changed during loading; a refusal now hides the
    // banner and undoes the resize above.
    DisplayBanner();
}

void AdManager::OnTaviskAdsAdFailedEvent() {
    if (BannerController* banner = BannerController::Instance) banner->Hide();
    ResizeContainers(false);
    // With the flag cleared, the next DisplayBanner requests a new load. No retry is started here.
    BannerLoaded = false;
}

void AdManager::HideBanner() {
    if (!_isInitialized) return;
    ResizeContainers(false);
    // BannerLoaded is kept, so a later DisplayBanner can show the banner without another load.
    Network().hide_banner();
    if (BannerController* banner = BannerController::Instance) banner->Hide();
}

void AdManager::ShowBanner() {
    // Only initialisation is checked; unlike DisplayBanner, this applies neither the policy nor
    // the BannerLoaded test.
    if (!_isInitialized) return;
    ResizeContainers(true);
    Network().show_banner();
    if (BannerController* banner = BannerController::Instance) banner->Show();
}

// --- revenue -------------------------------------------------------------------------------------

void AdManager::OnImpressionTrackedEvent(const cv::sdk::AdInfo& adInfo, const char* adFormat) {
    // The ad unit id names the unit the revenue came from: analytics needs it, and unlike the ad
    // SDK key it is no secret.
    const std::vector<cv::sdk::AnalyticsParameter> parameters{
        {"ad_platform", std::string(AD_PLATFORM)},
        {"ad_source", adInfo.network_name},
        {"ad_unit_name", adInfo.ad_unit_id},
        {"ad_format", std::string(adFormat)},
        {"value", adInfo.revenue},
        {"currency", std::string("USD")},
    };
    // One impression is logged under two names with the same value, so adding up both events would
    // count its revenue twice.
    cv::sdk::services().crash_analytics.log_event("ad_impression", parameters);
    cv::sdk::services().crash_analytics.log_event("custom_ad_impression", parameters);
}

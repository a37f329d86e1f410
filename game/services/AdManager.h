#pragma once
// AdManager: when each advertisement format may show, showing it through the ad network, the
// banner's lifecycle and the impression and revenue reports. The state is game-wide (static); the
// component only ties it to the scene: it initialises the network when created and subscribes to
// its notifications when it starts.
//
// Timing of the interstitial gate is unscaled time (real seconds), as the wall clock the ads run
// on: a paused or slowed game does not stretch the gap between two interstitials.
#include <optional>

#include "game/services/RewardType.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/ad_network.h"

using RewardedAdResult = cv::sdk::RewardedAdResult;

class AdManager : public cv::Component {
public:
    using RewardedCallbacks = cv::Event<RewardType, RewardedAdResult>;

    static constexpr const char* LOG_PREFIX = "[AD]: ";
    // What the crash and analytics service is told the impressions came from.
    static constexpr const char* AD_PLATFORM = "SimulatedMediation";
    static constexpr float BANNER_LOAD_ON_OPEN_DELAY = 5.0f;

    // Set only by the debug console: no interstitial and no banner (rewarded videos still show).
    inline static bool NoAdsActive = false;
    inline static RewardedCallbacks OnRewardedAdCallback;
    inline static bool BannerLoaded = false;
    inline static bool InterstitialBeforeLevelCompleteUi = true;
    inline static RewardType CurrentRequestRewardedType = RewardType::None;

    static void DisplayInterstitial();
    static void DisplayBanner();
    static void ShowBanner();
    static void HideBanner();
    // No readiness check: game code goes through AdUtility.
    static void DisplayRewarded(RewardType rewardedType);

    [[nodiscard]] static bool IsInterstitialReady(bool isBeforeIncrementingLevel = false);
    [[nodiscard]] static bool IsRewardedReady();
    [[nodiscard]] static bool IsBannerReady();
    [[nodiscard]] static bool ShouldDisplayInterstitial(bool isBeforeIncrementingLevel);
    [[nodiscard]] static bool ShouldDisplayRewarded();
    [[nodiscard]] static bool ShouldDisplayBanner();
    [[nodiscard]] static bool GetMasterCheck();

    // Restarts the interstitial timer.
    static void UpdateAdWatchDate();
    [[nodiscard]] static bool IsInitialized() { return _isInitialized; }

    // Every static back to its first value (tests; a new run in the same process).
    static void ResetStatics();

protected:
    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    static void OnTaviskAdsSdkInitializedEvent();
    static void OnTaviskAdsAdLoadedEvent();
    static void OnTaviskAdsAdFailedEvent();
    static void OnInterstitialAdOpenedEvent();
    static void OnInterstitialAdClosedEvent();
    static void OnRewardedVideoAdOpenedEvent();
    static void OnRewardedVideoAdClosedEvent();
    static void RewardedAdResultCallback(RewardedAdResult result);
    static void OnImpressionTrackedEvent(const cv::sdk::AdInfo& adInfo, const char* adFormat);

    static double Now();
    static double LastAdDisplayedAt();
    static int Level();

    inline static std::optional<double> _lastAdDisplayedAt;
    inline static bool _isInitialized = false;

    cv::ScopedSubscription _initialised, _loaded, _loadFailed, _displayed, _hidden, _result, _revenue;
};

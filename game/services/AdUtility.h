#pragma once
// AdUtility: the rewarded-video request of game code. Checks readiness (or lets the request pass
// without an advertisement when "FreeRewarded" is 1), says "AD IS NOT READY" when it must, and
// turns the ad manager's result into one of the caller's callbacks.
//
// One per scene: a second one warns and destroys itself; the first stays Instance.
#include <functional>
#include <optional>

#include "game/services/AdManager.h"
#include "game/services/RewardType.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/parameter_bag.h"

class AdUtility : public cv::Component {
public:
    using Action = std::function<void()>;

    inline static AdUtility* Instance = nullptr;
    static constexpr const char* FREE_REWARDED_PREF = "FreeRewarded";
    static constexpr const char* NOT_READY_TEXT = "AD IS NOT READY";

    // Any action may be empty. `eventParams` is copied and kept; null makes a fresh bag.
    void DisplayRewarded(RewardType rewardType, Action onStartAction, Action onAdIsNotReadyAction,
                         Action onAdFailedAction, Action onSkippedAction, Action onSuccessAction,
                         const cv::sdk::ParameterBag* eventParams = nullptr);
    // The short form: `startAction` is not used; `onAdFailedAction` also stands for not ready and
    // skipped.
    void DisplayRewardedShort(RewardType rewardType, Action startAction, Action onStartAction,
                              Action onAdFailedAction, Action onSuccessAction,
                              const cv::sdk::ParameterBag* eventParams = nullptr);
    static void DisplayInterstitial() { AdManager::DisplayInterstitial(); }

    // The bag of the latest request (tests).
    const std::optional<cv::sdk::ParameterBag>& EventParams() const { return _eventParams; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    void AdManagerOnRewardedAdCallback(RewardType type, RewardedAdResult result);

    Action _onAdFailed, _onSkipped, _onSuccess;
    std::optional<cv::sdk::ParameterBag> _eventParams;
    cv::ScopedSubscription _subscription;
};

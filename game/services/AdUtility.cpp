/*
 * Keeps the callbacks of one rewarded request at a time: DisplayRewarded stores them, and
 * AdManagerOnRewardedAdCallback later runs the one that fits the result and reports it to
 * analytics. In between, the result travels through the AdManager event, which this component
 * hears only while it is enabled. The free path skips that event and calls the same handler
 * directly, so both paths end alike.
 */
#include "game/services/AdUtility.h"

#include <string>
#include <utility>

#include "game/game_flow/GameManager.h"
#include "game/presentation/HoveringTextCanvasController.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"

namespace {

// Calling an empty std::function throws, so the optional actions go through here.
void Run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

void AdUtility::awake() {
    if (Instance && Instance != this) {
        cv::log::warn("{} is already in the scene and previous one has destroyed.", object().name());
        scene().destroy(*this);
        return;
    }
    Instance = this;
}

void AdUtility::on_enable() {
    _subscription = AdManager::OnRewardedAdCallback.listen(
        [this](RewardType type, RewardedAdResult result) { AdManagerOnRewardedAdCallback(type, result); });
}

void AdUtility::on_disable() {
    _subscription.reset();
}

void AdUtility::on_destroy() {
    // The check keeps a destroyed duplicate from clearing the first one's Instance.
    if (Instance == this) Instance = nullptr;
}

void AdUtility::DisplayRewarded(RewardType rewardType, Action onStartAction, Action onAdIsNotReadyAction,
                                Action onAdFailedAction, Action onSkippedAction, Action onSuccessAction,
                                const cv::sdk::ParameterBag* eventParams) {
    _eventParams = eventParams ? std::optional<cv::sdk::ParameterBag>(*eventParams) : std::nullopt;

    // At 1 the success callback runs inside this very call. No bag is made on this path: with null
    // eventParams, _eventParams stays empty.
    if (cv::Store::current().get_int(FREE_REWARDED_PREF, 0) == 1) {
        Run(onStartAction);
        _onAdFailed = std::move(onAdFailedAction);
        _onSkipped = std::move(onSkippedAction);
        _onSuccess = std::move(onSuccessAction);
        AdManagerOnRewardedAdCallback(rewardType, RewardedAdResult::Finished);
        return;
    }

    if (!_eventParams) _eventParams.emplace();
    _eventParams->set_custom_data(RewardTypeName(rewardType));

    if (AdManager::IsRewardedReady()) {
        Run(onStartAction);
        // Stored before the ad is requested, so a result raised during DisplayRewarded already
        // finds this request's callbacks.
        _onAdFailed = std::move(onAdFailedAction);
        _onSkipped = std::move(onSkippedAction);
        _onSuccess = std::move(onSuccessAction);
        AdManager::DisplayRewarded(rewardType);
        return;
    }
    if (HoveringTextCanvasController* text = HoveringTextCanvasController::Instance) {
        text->PlayAnimation(NOT_READY_TEXT);
    }
    Run(onAdIsNotReadyAction);
}

void AdUtility::DisplayRewardedShort(RewardType rewardType, Action /*startAction*/, Action onStartAction,
                                     Action onAdFailedAction, Action onSuccessAction,
                                     const cv::sdk::ParameterBag* eventParams) {
    Action failed = onAdFailedAction;
    DisplayRewarded(rewardType, std::move(onStartAction), failed, failed, failed, std::move(onSuccessAction),
                    eventParams);
}

void AdUtility::AdManagerOnRewardedAdCallback(RewardType type, RewardedAdResult result) {
    // The Failed case keeps this first value; the other two replace it.
    const char* suffix = "_failed";
    switch (result) {
        case RewardedAdResult::Finished:
            Run(_onSuccess);
            suffix = "_success";
            break;
        case RewardedAdResult::Skipped:
            Run(_onSkipped);
            suffix = "_skipped";
            break;
        case RewardedAdResult::Failed:
            Run(_onAdFailed);
            break;
    }
    // Read after the callback has run, so a callback that changes the level also changes the
    // number reported. Without a GameManager the level is 0.
    const int level = GameManager::Instance ? GameManager::Instance->GetLevel() : 0;
    cv::sdk::services().analytics.custom_event("rw_" + std::string(RewardTypeName(type)) + suffix, level);
}

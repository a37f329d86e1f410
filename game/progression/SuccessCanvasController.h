#pragma once
// The win screen: the score, the reward of the win (the user's category times
// DYNAMIC_BAR_LEAGUE_MULTIPLIER) and two ways to take it: the get button pays it as it is, the
// rewarded button multiplies it by the zone under the multiplier bar's needle when a rewarded
// video is watched. The leaderboard shows beside it; the user moves up one rank on every win but
// the very first.
//
// Shown by the match finish state with the skip-level action, which runs 1.5 s after the reward
// is paid, as the screen hides. Click actions are replaced on every show.
#include <functional>
#include <string>
#include <vector>

#include "game/presentation/CanvasController.h"
#include "game/progression/SourceType.h"
#include "platform/core/event.h"
#include "platform/tween/tween.h"

class LevelEndMiniGameManager;
class SuccessEffect;
namespace cv::ui {
class Button;
class Text;
}  // namespace cv::ui

class SuccessCanvasController : public CanvasController<SuccessCanvasController> {
public:
    static constexpr const char* FIRST_WIN_PREF = "first_win";
    static constexpr float DEFAULT_LEAGUE_MULTIPLIER = 100.0f;
    static constexpr float RANK_UP_DELAY = 0.5f;
    static constexpr float GET_BUTTON_DELAY = 2.0f;  // unscaled seconds
    static constexpr float REWARDED_DELAY = 0.5f;
    static constexpr float CLOSE_DELAY = 1.5f;
    static constexpr float PAY_DELAY = 1.0f;
    static constexpr const char* EARN_TRANSACTION = "Earn";

    // Scene values.
    LevelEndMiniGameManager* m_levelEndMiniGameManager = nullptr;
    cv::ui::Button* m_rewardedButton = nullptr;
    cv::ui::Button* m_getButton = nullptr;
    cv::ui::Text* m_rewardedAmountText = nullptr;  // also where the money flies from
    cv::ui::Text* m_rewardedMultiplierText = nullptr;
    cv::ui::Text* m_getButtonText = nullptr;
    cv::ui::Text* m_leftScore = nullptr;
    cv::ui::Text* m_rightScore = nullptr;
    cv::ui::Text* m_leftFGScore = nullptr;
    cv::ui::Text* m_rightFGScore = nullptr;
    // Pops where it stands when the reward is paid; may be absent.
    SuccessEffect* m_successEffect = nullptr;

    using CanvasController<SuccessCanvasController>::Show;
    // The user's and the opponent's points and field-goal percentages; onAction runs as the screen
    // closes after a claim.
    void Show(std::function<void()> onAction, int leftScore, int rightScore, int leftFg, int rightFg);
    // Hides the leaderboard, then this screen.
    void Hide() override;

    // DYNAMIC_BAR_LEAGUE_MULTIPLIER truncated toward zero; 100 for a value below 0.
    [[nodiscard]] int GetRemoteMultiplier();
    // The bar's per-frame call: the multiplier and the multiplied amount.
    void SetMultiplier(int multiplier);
    // The claims, as the two buttons run them.
    void RewardedButtonClick(std::function<void()> onAction);
    void GetButtonClick(std::function<void()> onAction);

    [[nodiscard]] int ResourceAmount() const { return _resourceAmount; }
    [[nodiscard]] bool IsComplete() const { return _isComplete; }

private:
    void DisplayRewarded(std::function<void()> onAction);
    void RewardedFailAction();
    void GiveReward(std::function<void()> onAction);
    void GiveDefault(std::function<void()> onAction);
    void ResourceUpdate(int amount, SourceType sourceType);
    void SetButtonsInteractable(bool value);
    // Tweens that die with the screen and stop at the next show.
    cv::Tween Later(float seconds, std::function<void()> fn, bool unscaled = false);

    int _resourceAmount = 0;
    bool _isComplete = false;
    bool _reportedBadMultiplier = false;
    cv::ScopedSubscription _rewardedClick;
    cv::ScopedSubscription _getClick;
    std::vector<cv::Tween> _pending;
};

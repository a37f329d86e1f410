/*
 * Takes a win from reward to payout. Show works out the base reward, fills the labels, wires the
 * two buttons and starts the needle; the player then claims either the reward times the needle's
 * multiplier, after a rewarded video, or the plain reward. Both claims meet in ResourceUpdate,
 * which plays the effects and changes the balance after a delay, and both close the screen with a
 * delayed Hide. The claims share _resourceAmount, and delayed steps go through Later, which drops
 * them once this component is gone.
 */
#include "game/progression/SuccessCanvasController.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/LeaderboardCanvasController.h"
#include "game/league/ScrollerController.h"
#include "game/league/TeamSelectionManager.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/LevelEndMiniGameManager.h"
#include "game/progression/ResourceAnimationController.h"
#include "game/progression/SuccessEffect.h"
#include "game/services/AdUtility.h"
#include "game/services/PlayerAction.h"
#include "game/services/RemoteConfigUtility.h"
#include "platform/core/log.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

constexpr std::string_view CASH = "<sprite=\"cash\" index=0>";

int UserCategory() {
    const UserPlayer* user = StateMachine::Instance ? StateMachine::Instance->UserPlayer : nullptr;
    const PlayerStats* stats = user ? user->PlayerStats() : nullptr;
    if (stats) return stats->PlayerCategory;
    // Between levels the user's player is gone; the leaderboard holds the same category.
    if (const ScrollerController* leaderboard = ScrollerController::Instance())
        return ToInt(leaderboard->GetPlayerCategory());
    // Category 1 rather than 0, since the category is a factor of the reward and 0 would wipe it
    // out.
    return ToInt(PlayerCategory::Rookie1);
}

void SetNumber(cv::ui::Text* label, int value) {
    if (label) label->set_text(std::to_string(value));
}

// a × b, held inside the int range so that a huge remote multiplier cannot wrap into a debt.
int Times(int a, int b) {
    // Multiplied in 64 bits, then clamped: 2,000,000,000 × 2 gives 2,147,483,647, and a negative
    // product gives 0.
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>(std::clamp<long long>(product, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// Runs fn after the delay, but only while this component lives, so callers may capture this
// without a check of their own.
cv::Tween SuccessCanvasController::Later(float seconds, std::function<void()> fn, bool unscaled) {
    const cv::Lifetime life = lifetime();
    return cv::tween::delayed_call(
               seconds,
               [life, run = std::move(fn)] {
                   if (!life.expired()) run();
               },
               unscaled)
        .set_link(life);
}

int SuccessCanvasController::GetRemoteMultiplier() {
    const float value = RemoteConfigUtility::GetInstance().GetRemoteFloatWithKey(
        RemoteKey::DYNAMIC_BAR_LEAGUE_MULTIPLIER, DEFAULT_LEAGUE_MULTIPLIER, true);
    // A negative reward would take money away for a win.
    if (!(value >= 0.0f)) {
        // NaN lands here as well, because the test is a negated >=. The flag limits the report to
        // one per controller, however often the screen is shown.
        if (!_reportedBadMultiplier) {
            _reportedBadMultiplier = true;
            cv::log::error("DYNAMIC_BAR_LEAGUE_MULTIPLIER is {}, below 0: using the default {}", value,
                           DEFAULT_LEAGUE_MULTIPLIER);
        }
        return static_cast<int>(DEFAULT_LEAGUE_MULTIPLIER);
    }
    // A float beyond the int range must not be cast, so the value is capped near 67.1 million
    // first. Even category 20 times that cap, 1,342,177,280, still fits an int. The fraction is
    // dropped: 2.9 counts as 2.
    constexpr float MAX = static_cast<float>(std::numeric_limits<int>::max() / 32);
    return static_cast<int>(std::trunc(std::min(value, MAX)));
}

void SuccessCanvasController::Show(std::function<void()> onAction, int leftScore, int rightScore, int leftFg,
                                   int rightFg) {
    _isComplete = false;
    // The base reward: category 12 with a remote multiplier of 10 gives 120. It is worked out anew
    // on each Show because GiveReward overwrites it.
    _resourceAmount = Times(UserCategory(), GetRemoteMultiplier());

    if (LeaderboardCanvasController* leaderboard = LeaderboardCanvasController::Instance())
        leaderboard->Show();

    Later(RANK_UP_DELAY, [] {
        cv::Store& store = cv::Store::current();
        // The preference reads 1 until the first win, which only clears it; the user moves up the
        // list from the second win on.
        if (store.get_int(FIRST_WIN_PREF, 1) == 1) {
            store.set_int(FIRST_WIN_PREF, 0);
        } else if (ScrollerController* list = ScrollerController::Instance()) {
            list->PlayerRankUp();
        }
    });

    SetNumber(m_leftScore, leftScore);
    SetNumber(m_rightScore, rightScore);
    SetNumber(m_leftFGScore, leftFg);
    SetNumber(m_rightFGScore, rightFg);
    if (m_getButtonText) m_getButtonText->set_text(fmt::format("GET {0} +{1}", CASH, _resourceAmount));

    if (m_rewardedButton) {
        // An earlier claim leaves the buttons disabled, so each Show enables them again.
        m_rewardedButton->set_interactable(true);
        _rewardedClick =
            m_rewardedButton->on_click().listen([this, onAction] { RewardedButtonClick(onAction); });
    }
    if (m_getButton) {
        cv::ui::Button* get = m_getButton;
        // The plain claim is held back for GET_BUTTON_DELAY while the rewarded one is offered at
        // once. The delay is unscaled, so a slowed or paused game does not stretch it.
        get->object().set_active(false);
        Later(
            GET_BUTTON_DELAY, [get] { get->object().set_active(true); }, true);
        get->set_interactable(true);
        _getClick = get->on_click().listen([this, onAction] { GetButtonClick(onAction); });
    }

    // The rewarded amount and multiplier labels get their text from this callback, not from Show
    // itself.
    if (m_levelEndMiniGameManager)
        m_levelEndMiniGameManager->StartMiniGame([this](int multiplier) { SetMultiplier(multiplier); });
    CanvasController::Show();
}

void SuccessCanvasController::Hide() {
    if (LeaderboardCanvasController* leaderboard = LeaderboardCanvasController::Instance())
        leaderboard->Hide();
    CanvasController::Hide();
}

void SuccessCanvasController::SetMultiplier(int multiplier) {
    if (m_rewardedMultiplierText) m_rewardedMultiplierText->set_text(fmt::format("x{}", multiplier));
    // The same clamped product as in GiveReward, so the amount shown is the amount paid.
    if (m_rewardedAmountText)
        m_rewardedAmountText->set_text(fmt::format("{0} +{1}", CASH, Times(multiplier, _resourceAmount)));
}

void SuccessCanvasController::SetButtonsInteractable(bool value) {
    if (m_rewardedButton) m_rewardedButton->set_interactable(value);
    if (m_getButton) m_getButton->set_interactable(value);
}

// ---- The rewarded claim -------------------------------------------------------------------------

void SuccessCanvasController::RewardedButtonClick(std::function<void()> onAction) {
    // Both buttons are locked during the delay and the video, so a second click cannot start
    // another claim. The needle is stopped here because GiveReward reads the multiplier from where
    // it stands.
    SetButtonsInteractable(false);
    if (m_levelEndMiniGameManager) m_levelEndMiniGameManager->StopMiniGame();
    Later(REWARDED_DELAY, [this, onAction] { DisplayRewarded(onAction); });
}

void SuccessCanvasController::DisplayRewarded(std::function<void()> onAction) {
    AdUtility* ads = AdUtility::Instance;
    if (!ads) {
        cv::log::error("the win screen finds no AdUtility; no rewarded video, the reward stays as it is");
        // Treated like a failed video: the player can try again or take the plain claim.
        RewardedFailAction();
        return;
    }
    const cv::Lifetime life = lifetime();
    // One handler serves three of the callbacks. Each callback tests the lifetime, as an answer
    // may come after the screen is gone.
    const auto fail = [this, life] {
        if (!life.expired()) RewardedFailAction();
    };
    ads->DisplayRewarded(
        RewardType::DynamicBar,
        [this, life] {
            if (!life.expired()) SetButtonsInteractable(false);
        },
        fail, fail, fail,
        [this, life, onAction] {
            if (!life.expired()) GiveReward(onAction);
        });
}

// Unlocks both claims and restarts the needle from its left end; the base reward is untouched, so
// the next try multiplies the same amount.
void SuccessCanvasController::RewardedFailAction() {
    SetButtonsInteractable(true);
    if (m_levelEndMiniGameManager)
        m_levelEndMiniGameManager->StartMiniGame([this](int multiplier) { SetMultiplier(multiplier); });
}

void SuccessCanvasController::GiveReward(std::function<void()> onAction) {
    const int multiplier = m_levelEndMiniGameManager ? m_levelEndMiniGameManager->GetMultiplier() : 1;
    // Replaces the base reward, 120 at x3 becoming 360, so this must run once per Show; a second
    // run would multiply the product again.
    _resourceAmount = Times(_resourceAmount, multiplier);
    _rewardedClick.reset();
    _isComplete = true;
    ResourceUpdate(_resourceAmount, SourceType::match_end_dynamic_rewarded);
    // The caller's action comes first, then the team's defeat, then Hide. GiveDefault reports the
    // defeat before its delay instead.
    Later(CLOSE_DELAY, [this, onAction] {
        if (onAction) onAction();
        if (TeamSelectionManager* teams = TeamSelectionManager::Instance) teams->OnTeamDefeated();
        Hide();
    });
}

// ---- The plain claim ----------------------------------------------------------------------------

void SuccessCanvasController::GetButtonClick(std::function<void()> onAction) {
    SetButtonsInteractable(false);
    // The claim goes on without waiting for the interstitial's outcome.
    if (RemoteConfigUtility::GetInstance().GetRemoteBoolWithKey(RemoteKey::INTER_MATCH_SUCCESS, true, true))
        AdUtility::DisplayInterstitial();
    // Drops the listener whose click is being handled; onAction is this method's own copy, so it
    // outlives the listener's.
    _getClick.reset();
    GiveDefault(std::move(onAction));
}

void SuccessCanvasController::GiveDefault(std::function<void()> onAction) {
    if (m_levelEndMiniGameManager) m_levelEndMiniGameManager->StopMiniGame();
    _isComplete = true;
    ResourceUpdate(_resourceAmount, SourceType::match_end_get_button);
    if (TeamSelectionManager* teams = TeamSelectionManager::Instance) teams->OnTeamDefeated();
    Later(CLOSE_DELAY, [this, onAction] {
        if (onAction) onAction();
        Hide();
    });
}

void SuccessCanvasController::ResourceUpdate(int amount, SourceType sourceType) {
    if (m_successEffect) m_successEffect->SuccessAnim({0.0f, 0.0f});
    if (ResourceAnimationController* money = ResourceAnimationController::Instance) {
        // Icons leave from the rewarded amount's label, or from the centre of the controller's
        // rectangle when there is none.
        const glm::vec3 from =
            m_rewardedAmountText ? money->PointOf(m_rewardedAmountText->transform()) : glm::vec3(0.0f);
        // The amount doubles as the icon count, which the controller cuts to its maximum.
        money->Play(from, amount, true);
    }
    Later(PAY_DELAY, [amount, sourceType] {
        CurrencyManager* currency = CurrencyManager::Instance();
        if (!currency) return;
        PlayerAction pay;
        // The plain claim also reports what it earned: once the money is stored, with the balance
        // as stored, and before the balance's own line.
        if (sourceType == SourceType::match_end_get_button) {
            // Registered ahead of UpdateMoneyAmount to keep the order of the two reports. The
            // level is read now, the balance only when the callback runs.
            const int level = GameManager::Instance ? GameManager::Instance->GetLevel() : 0;
            PlayerAction::AfterCommit([level, amount] {
                cv::sdk::services().analytics.transaction(EARN_TRANSACTION, level, amount,
                                                          CurrencyManager::GetMoneyAmount(),
                                                          SourceTypeName(SourceType::match_end_get_button));
            });
        }
        currency->UpdateMoneyAmount(amount, sourceType, true);
    });
}

/*
 * Fills in the final score, binds the two buttons and shows the screen together with the
 * leaderboard. Each button first gives the interstitial its chance, then goes its own way, and
 * both end in Close(), which unbinds them, so Show() has to bind them afresh each time.
 */
#include "game/progression/FailCanvasController.h"

#include "game/game_flow/GameManager.h"
#include "game/league/LeaderboardCanvasController.h"
#include "game/services/AdUtility.h"
#include "game/services/RemoteConfigUtility.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

void InterstitialIfWanted() {
    // Asked at the moment of the press, so the configured value at that time decides.
    if (RemoteConfigUtility::GetInstance().GetRemoteBoolWithKey(RemoteKey::INTER_MATCH_FAIL, true, true))
        AdUtility::DisplayInterstitial();
}

}  // namespace

void FailCanvasController::Show(std::function<void()> onAction, int leftScore, int rightScore, int leftFG,
                                int rightFG) {
    if (LeaderboardCanvasController* leaderboard = LeaderboardCanvasController::Instance())
        leaderboard->Show();
    // Pairs each label with its number, so one loop can skip the labels the scene leaves unset.
    const std::pair<cv::ui::Text*, int> labels[] = {{m_leftScore, leftScore},
                                                    {m_rightScore, rightScore},
                                                    {m_leftFGScore, leftFG},
                                                    {m_rightFGScore, rightFG}};
    for (const auto& [label, value] : labels) {
        if (label) label->set_text(std::to_string(value));
    }

    const cv::Lifetime life = lifetime();
    if (m_tryAgain) {
        _tryAgainClick = m_tryAgain->on_click().listen([this, life] {
            // A click may arrive after the screen is gone; nothing of `this` may be used then.
            if (life.expired()) return;
            InterstitialIfWanted();
            Close();
            // Comes after Close(), so this screen and the leaderboard are already told to hide
            // when the new match is set up.
            if (GameManager::Instance) GameManager::Instance->InitializeGameMode(false);
        });
    }
    if (m_backToTraining) {
        _backToTrainingClick = m_backToTraining->on_click().listen([this, life, onAction] {
            if (life.expired()) return;
            InterstitialIfWanted();
            // Runs before Close(), which resets the subscription this callback hangs on. The
            // action is held by copy, since the press comes long after Show() has returned.
            if (onAction) onAction();
            Close();
        });
    }
    CanvasController::Show();
}

void FailCanvasController::Close() {
    // One way on per show: a second press while the screen fades out does nothing.
    _tryAgainClick.reset();
    _backToTrainingClick.reset();
    CanvasController::Hide();
    if (LeaderboardCanvasController* leaderboard = LeaderboardCanvasController::Instance())
        leaderboard->Hide();
}

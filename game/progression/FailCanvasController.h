#pragma once
// The lose screen: the score and two ways on, with the leaderboard beside it. Try-again starts a
// new match at once; back-to-training runs the restart-level action the match finish state gave.
// Either may show an interstitial first (INTER_MATCH_FAIL). Nothing is paid.
#include <functional>

#include "game/presentation/CanvasController.h"
#include "platform/core/event.h"

namespace cv::ui {
class Button;
class Text;
}  // namespace cv::ui

class FailCanvasController : public CanvasController<FailCanvasController> {
public:
    // Scene values.
    cv::ui::Button* m_tryAgain = nullptr;
    cv::ui::Button* m_backToTraining = nullptr;
    cv::ui::Text* m_leftScore = nullptr;
    cv::ui::Text* m_rightScore = nullptr;
    cv::ui::Text* m_leftFGScore = nullptr;
    cv::ui::Text* m_rightFGScore = nullptr;

    using CanvasController<FailCanvasController>::Show;
    void Show(std::function<void()> onAction, int leftScore, int rightScore, int leftFG, int rightFG);

private:
    // Hides this screen and the leaderboard.
    void Close();

    cv::ScopedSubscription _tryAgainClick;
    cv::ScopedSubscription _backToTrainingClick;
};

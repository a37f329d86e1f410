#pragma once
// The match HUD: both scores and the match clock, which counts down from 12 : 00 to 00 : 00 and
// reads minutes first. The match state updates it every frame.
#include <string>

#include "game/presentation/CanvasController.h"

namespace cv::ui {
class Text;
}

class GameplayCanvas : public CanvasController<GameplayCanvas> {
public:
    cv::ui::Text* m_leftPoint = nullptr;
    cv::ui::Text* m_rightPoint = nullptr;
    cv::ui::Text* m_timer = nullptr;
    // The clock's two halves as last converted. The names are swapped against what they hold
    // (whole minutes in secondPart, seconds in minutePart); the timer reads secondPart first.
    std::string secondPart = "00";
    std::string minutePart = "00";

    // Full opacity, then shown.
    void Show(std::function<void()> onComplete = {}) override;
    // The user's and the opponent's points, and the clock.
    void UpdateScoreBoard(int leftPoint, int rightPoint);
    // Both halves from the match manager's clock.
    void ClockConverter();
    // Both halves from a clock in seconds; a clock that is negative or not finite reads as 0.
    void ClockConverter(float clock);
    // secondPart + " : " + minutePart.
    [[nodiscard]] std::string TimerText() const;
};

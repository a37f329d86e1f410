/*
 * Writes the scores and the match clock into whichever text fields are set; the clock is first
 * converted into two stored halves, which TimerText then joins.
 */
#include "game/presentation/GameplayCanvas.h"

#include <fmt/format.h>

#include <cmath>

#include "game/game_flow/MatchManager.h"
#include "platform/ui/text.h"

namespace {

// Invariant decimal digits, at least two.
std::string TwoDigits(int value) {
    return fmt::format("{:02d}", value);
}

}  // namespace

void GameplayCanvas::Show(std::function<void()> onComplete) {
    // Set before the base call, which reads it as the fade's target.
    TargetAlpha = 1.0f;
    CanvasController::Show(std::move(onComplete));
}

void GameplayCanvas::UpdateScoreBoard(int leftPoint, int rightPoint) {
    if (m_leftPoint) m_leftPoint->set_text(std::to_string(leftPoint));
    if (m_rightPoint) m_rightPoint->set_text(std::to_string(rightPoint));
    ClockConverter();
    if (m_timer) m_timer->set_text(TimerText());
}

void GameplayCanvas::ClockConverter() {
    // Outside a match level there is no clock: the last reading stays.
    if (const MatchManager* clock = MatchManager::Instance) ClockConverter(clock->RealMatchTimer());
}

void GameplayCanvas::ClockConverter(float clock) {
    // Screens out values that could not be cast to int meaningfully.
    const double seconds = std::isfinite(clock) && clock > 0.0f ? static_cast<double>(clock) : 0.0;
    // Both halves round down: 75.9 seconds gives 01 here and 15 below, read as 01 : 15.
    secondPart = TwoDigits(static_cast<int>(std::floor(seconds / 60.0)));
    minutePart = TwoDigits(static_cast<int>(std::floor(std::fmod(seconds, 60.0))));
}

std::string GameplayCanvas::TimerText() const {
    return secondPart + " : " + minutePart;
}

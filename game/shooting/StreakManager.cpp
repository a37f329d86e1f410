/*
 * Keeps a streak that grows with each call inside the time-out and turns it into a capped pitch.
 */
#include "game/shooting/StreakManager.h"

#include <algorithm>

#include "platform/core/time.h"

double StreakManager::Now() {
    return cv::Time::realtime_since_startup();
}

void StreakManager::awake() {
    _lastStreakTime = Now();
}

void StreakManager::IncreaseStreak() {
    const double now = Now();
    // A gap of exactly m_timeOutDuration still continues the streak.
    if (now - _lastStreakTime > static_cast<double>(m_timeOutDuration)) _streak = 0.0f;
    _streak += m_increasePerPerfect;
    _lastStreakTime = now;
}

float StreakManager::GetStreakPitch() const {
    return std::min(m_minPitch + _streak, m_maxPitch);
}

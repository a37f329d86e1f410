#pragma once
// Consecutive perfect baskets: each one within m_timeOutDuration seconds of the previous raises
// the perfect swish's pitch a little. Time here is real time (the engine's unscaled clock), not
// game time: pausing or slowing the game does not stretch the time-out. Headless runs advance it
// frame by frame, so they repeat exactly.
#include "game/presentation/Singleton.h"

class StreakManager : public Singleton<StreakManager> {
public:
    // Authored.
    float m_minPitch = 0.75f;
    float m_maxPitch = 1.3f;
    float m_increasePerPerfect = 0.05f;
    float m_timeOutDuration = 4.0f;

    [[nodiscard]] float Streak() const { return _streak; }

    // Starts over after the time-out, then grows by one perfect.
    void IncreaseStreak();
    void ResetStreak() { _streak = 0.0f; }
    // m_minPitch + the streak, at most m_maxPitch.
    [[nodiscard]] float GetStreakPitch() const;

protected:
    void awake() override;

private:
    [[nodiscard]] static double Now();

    float _streak = 0.0f;
    double _lastStreakTime = 0.0;
};

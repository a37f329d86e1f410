#pragma once
// The match clock: one 12-minute quarter (720 game-clock seconds) run down over m_levelLength real
// seconds. It lives in the match level, so a level without one has no clock. Every level-start
// event sets it back to 720 and lets it run; it moves only when MatchState advances it, once per
// unpaused frame, and when it reaches zero it stops at exactly 0, raises MatchFinished and puts
// the state machine into MatchFinishState, once.
//
// The remote MATCH_LENGTH (real seconds, versioned) overrides the authored length when the manager
// is created; a value that is not a number above 0 keeps the authored one with an error line, as
// the clock divides by it.
#include "platform/core/component.h"
#include "platform/core/event.h"

class StateMachine;

class MatchManager : public cv::Component {
public:
    // Game-clock seconds of one match.
    static constexpr int REAL_QUARTER_LENGTH = 720;

    inline static MatchManager* Instance = nullptr;
    // Raised once when the clock reaches zero, before MatchFinishState is entered.
    inline static cv::Event<> MatchFinished;

    // Authored: real seconds one match lasts (before the remote override).
    float m_levelLength = 60.0f;

    // One frame of the clock: frame time × 720 / m_levelLength off the clock while it runs.
    void SetMatchTimer();
    // 720 and running.
    void ResetTimer();
    // The user scored fewer points than the opponent (a tie is no loss).
    [[nodiscard]] static bool IsPlayerLoseTheGame(const StateMachine& machine);
    // Raises MatchFinished, then SetToFinishState.
    void OnMatchFinished();
    void SetToFinishState();

    // The clock in game-clock seconds, 720 down to 0 (the scoreboard reads it).
    [[nodiscard]] float RealMatchTimer() const { return _realMatchTimer; }
    [[nodiscard]] bool IsTimerRunning() const { return _updateTimer; }
    // The match length in force, in real seconds.
    [[nodiscard]] float LevelLength() const { return m_levelLength; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    float _realMatchTimer = static_cast<float>(REAL_QUARTER_LENGTH);
    bool _updateTimer = true;
    cv::ScopedSubscription _levelStart;
};

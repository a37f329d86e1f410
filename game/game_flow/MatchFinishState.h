#pragma once
// The buzzer has gone: a basket of the user's still in the air gets 2 s to land, then (0.5 s after
// the gameplay canvas goes) the win or the lose screen. A tie is a win. The match counts for the
// environment rotation either way, and the match result goes to analytics.
#include "game/game_flow/State.h"
#include "platform/tween/tween.h"

class MatchFinishState : public State {
public:
    // Unscaled seconds from the buzzer to the end of the match when the user's last ball scored and
    // is still in play; otherwise the match ends at once.
    static constexpr float SCORING_BALL_DELAY = 2.0f;
    // Unscaled seconds from the end of the match to the result screen.
    static constexpr float RESULT_SCREEN_DELAY = 0.5f;

    MatchFinishState() : State("MatchFinishState") {}

    void OnStateEnter(StateMachine& machine) override;
    void OnStateUpdate(StateMachine& machine) override;
    // Drops a pending finish, so a level switch before it came shows no result on the new level.
    void OnStateExit(StateMachine& machine) override;

    // The delay the last enter chose, in unscaled seconds.
    [[nodiscard]] float FinishDelay() const { return _finishDelay; }

private:
    void FinishMatch(StateMachine& machine);
    void ShowResult(StateMachine& machine);

    float _finishDelay = 0.0f;
    cv::Tween _pending;
};

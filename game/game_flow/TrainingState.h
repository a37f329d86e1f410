#pragma once
// Free shooting in training: stamina recovers between shots and, when the remote switch allows,
// an interstitial comes every so often.
#include "game/game_flow/State.h"

class TrainingState : public State {
public:
    TrainingState() : State("TrainingState") {}

    void OnStateEnter(StateMachine& machine) override;
    void OnStateUpdate(StateMachine& machine) override;
    void OnStateExit(StateMachine& machine) override;

    // App running time when the last in-training interstitial was shown; kept for the whole run.
    double LastInterTime() const { return _lastInterTime; }

private:
    double _lastInterTime = 0.0;
};

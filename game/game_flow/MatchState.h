#pragma once
// The match itself: both players shoot while the clock runs from 12:00 to 00:00. The user rests
// whenever the finger is up; the opponent shoots on its own timer (AIShootTimingController).
#include "game/game_flow/State.h"

class CameraSection;

class MatchState : public State {
public:
    MatchState() : State("MatchState") {}

    // Authored: the gameplay view (the sub-zone's camera is the one in use; no hook reads it).
    const CameraSection* m_gameplayCamSection = nullptr;

    void OnStateEnter(StateMachine& machine) override;
    void OnStateUpdate(StateMachine& machine) override;
    void OnStateExit(StateMachine& machine) override;
};

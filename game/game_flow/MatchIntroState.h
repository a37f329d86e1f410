#pragma once
// The match level's first state: the intro view, the players at a random sub-zone, maybe an
// interstitial, and after 0.8 s (unscaled) the first hold anywhere off the user interface starts
// the match (level start, which resets the clock, then MatchState).
#include <memory>

#include "game/game_flow/State.h"
#include "platform/core/routine.h"

class CameraSection;
class MouseHoldInputHandler;

class MatchIntroState : public State {
public:
    // Unscaled seconds before a hold is taken.
    static constexpr float GET_INPUT_DELAY = 0.8f;

    MatchIntroState();
    ~MatchIntroState() override;

    // Authored: the intro view.
    const CameraSection* m_introCam = nullptr;

    void OnStateEnter(StateMachine& machine) override;
    // Stops listening, so a hold after leaving by another way (a level switch) starts no match.
    void OnStateExit(StateMachine& machine) override;

private:
    cv::Routine InputRoutine(StateMachine& machine);
    void OnFirstHold(StateMachine& machine);

    std::unique_ptr<MouseHoldInputHandler> _inputHandler;
    cv::RoutineHandle _inputRoutine;
};

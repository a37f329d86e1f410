#pragma once
// Training's first state: screens shown, and after half a second the first hold anywhere starts
// training.
#include <memory>

#include "game/game_flow/State.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

class MouseHoldInputHandler;

class TrainingIntroState : public State {
public:
    TrainingIntroState();
    ~TrainingIntroState() override;

    void OnStateEnter(StateMachine& machine) override;
    // Stops listening, so a hold after leaving by another way (a level switch) starts nothing.
    void OnStateExit(StateMachine& machine) override;

private:
    cv::Routine InputRoutine(StateMachine& machine);
    void OnFirstHold(StateMachine& machine);

    float _getInputDelay = 0.5f;  // seconds
    std::unique_ptr<MouseHoldInputHandler> _inputHandler;
    cv::ScopedSubscription _firstHold;  // to the handler above, replaced with it at the next enter
    cv::RoutineHandle _inputRoutine;
};

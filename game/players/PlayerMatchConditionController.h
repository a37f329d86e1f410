#pragma once
// On a player: lets authored events end the match (no code calls it).
#include "platform/core/component.h"

class Player;
class StateMachine;

class PlayerMatchConditionController : public cv::Component {
public:
    // Puts the state machine into its match finish state.
    void SetToFinishState();

protected:
    void awake() override;

private:
    StateMachine* _stateMachine = nullptr;
    Player* _player = nullptr;
};

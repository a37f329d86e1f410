#pragma once
// Called once when a ball leaves the object's trigger.
#include "game/shooting/IInteractable.h"

class Ball;
class StateMachine;

class IInteractableExit : public virtual IInteractable {
public:
    virtual void InteractExit(StateMachine& stateMachine, Ball& ball) = 0;
};

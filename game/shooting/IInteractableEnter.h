#pragma once
// Called once when a ball starts touching the object (trigger entry or collision).
#include "game/shooting/IInteractable.h"

class Ball;
class StateMachine;

class IInteractableEnter : public virtual IInteractable {
public:
    virtual void InteractBegin(StateMachine& stateMachine, Ball& ball) = 0;
};

#pragma once
// Called every physics step while a ball stays inside the object's trigger.
#include "game/shooting/IInteractable.h"

class Ball;
class StateMachine;

class IInteractableStay : public virtual IInteractable {
public:
    virtual void InteractStay(StateMachine& stateMachine, Ball& ball) = 0;
};

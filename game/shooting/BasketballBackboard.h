#pragma once
// On the backboard: a ball knocks on it.
#include "game/shooting/IInteractableEnter.h"
#include "platform/core/component.h"

class BasketballBackboard : public cv::Component, public IInteractableEnter {
public:
    void InteractBegin(StateMachine& stateMachine, Ball& ball) override;
};

#pragma once
// On the floor: a bounce sound of random weight, quieter than full, while the ball has bounce
// sounds left.
#include "game/shooting/IInteractableEnter.h"
#include "platform/core/component.h"

class Ground : public cv::Component, public IInteractableEnter {
public:
    static constexpr float BOUNCE_VOLUME = 0.4f;

    void InteractBegin(StateMachine& stateMachine, Ball& ball) override;
};

#pragma once
// On the rim ring: a ball touching it shakes the hoop.
#include "game/shooting/IInteractableEnter.h"
#include "platform/core/component.h"

class HoopCircleDetector : public cv::Component, public IInteractableEnter {
public:
    void InteractBegin(StateMachine& stateMachine, Ball& ball) override;
};

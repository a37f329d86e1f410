#pragma once
// On each segment of the rim ring: a ball touching the rim shakes the hoop, once per throw however
// many segments it touches.
#include "game/shooting/IInteractableEnter.h"
#include "platform/core/component.h"

class HoopCircleDetector : public cv::Component, public IInteractableEnter {
public:
    void InteractBegin(StateMachine& stateMachine, Ball& ball) override;
};

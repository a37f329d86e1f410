#pragma once
// The spawned court: registers with the level root and, when it starts, puts the state machine
// into the current level's intro state.
#include "platform/core/component.h"

class Court : public cv::Component {
protected:
    void awake() override;
    void start() override;
};

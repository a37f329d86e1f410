#pragma once
// For tuning the vibration on a device: six light taps, 0.3 s apart, when it first becomes active.
#include "platform/core/component.h"
#include "platform/core/routine.h"

class TestTapticBrask : public cv::Component {
public:
    static constexpr int TAPS = 6;
    static constexpr float INTERVAL = 0.3f;

protected:
    void awake() override;

private:
    static cv::Routine Pattern();
};

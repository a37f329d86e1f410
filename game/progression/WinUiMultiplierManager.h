#pragma once
// The zones of the multiplier bar, in order.
#include <vector>

#include "platform/core/component.h"

class WinUiMultiplierController;

class WinUiMultiplierManager : public cv::Component {
public:
    std::vector<WinUiMultiplierController*> Controllers;

    // Lights the zones that hold `value` (needle degrees) and dims the others; the multiplier of
    // the last zone that holds it, or 1 when none does.
    int SetValueAndGetMultiplier(float value);
    // Every zone in its passive look.
    void InitializeControllers();

protected:
    void awake() override { InitializeControllers(); }
};

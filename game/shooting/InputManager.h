#pragma once
// The bridge to the touch input package: the state machine runs the scene's input module once per
// frame through it, after the current state's update.
#include "platform/core/component.h"

class InputModule;

class InputManager : public cv::Component {
public:
    // The module every input handler listens to; set from `module` when the component is created.
    inline static InputModule* Module = nullptr;

    InputModule* module = nullptr;  // authored

    void RunInput();

protected:
    void awake() override { Module = module; }
    void on_destroy() override {
        if (Module == module) Module = nullptr;
    }
};

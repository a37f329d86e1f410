#pragma once
// Listens to one of the input module's pointer events and raises InputDetected when it accepts an
// input. A maskable handler ignores inputs that start over the user interface.
#include <glm/glm.hpp>

#include "platform/core/event.h"

class InputModule;

class InputHandler {
public:
    explicit InputHandler(bool maskable) : _maskable(maskable) {}
    virtual ~InputHandler();
    InputHandler(const InputHandler&) = delete;
    InputHandler& operator=(const InputHandler&) = delete;

    cv::Event<> InputDetected;

    bool IsInputActive() const { return _isInputActive; }
    InputModule* GetInputModule() const;

    void StartGettingInput();
    void EndGettingInput();
    virtual void GetInput(glm::vec2 mousePos);

    bool IsInputAvoidedByMask() const;

protected:
    // The module event this handler listens to.
    virtual cv::Event<glm::vec2>& ModuleEvent(InputModule& module) const = 0;
    void OnInputDetected() { InputDetected.raise(); }

private:
    bool _maskable;
    bool _isInputActive = false;
    cv::ScopedSubscription _subscription;  // to ModuleEvent, which the destructor cannot ask
};

class MouseDownInputHandler : public InputHandler {
public:
    using InputHandler::InputHandler;

protected:
    cv::Event<glm::vec2>& ModuleEvent(InputModule& module) const override;
};

class MouseHoldInputHandler : public InputHandler {
public:
    using InputHandler::InputHandler;

protected:
    cv::Event<glm::vec2>& ModuleEvent(InputModule& module) const override;
};

class MouseUpInputHandler : public InputHandler {
public:
    using InputHandler::InputHandler;

protected:
    cv::Event<glm::vec2>& ModuleEvent(InputModule& module) const override;
};

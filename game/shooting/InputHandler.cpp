/*
 * Turns one pointer event of the shared input module into InputDetected. Each subclass names its
 * event through ModuleEvent, StartGettingInput subscribes to it, and GetInput drops what the mask
 * blocks. Ending input or destroying the handler unsubscribes.
 */
#include "game/shooting/InputHandler.h"

#include "game/services/InputModule.h"
#include "game/shooting/InputManager.h"
#include "game/shooting/UiMask.h"

InputHandler::~InputHandler() {
    EndGettingInput();
}

InputModule* InputHandler::GetInputModule() const {
    return InputManager::Module;
}

void InputHandler::StartGettingInput() {
    // Repeated starts keep the one subscription. Without a module the handler stays inactive, so a
    // later call can try again.
    if (_isInputActive) return;
    InputModule* module = GetInputModule();
    if (!module) return;
    _subscription = ModuleEvent(*module).listen([this](glm::vec2 pos) { GetInput(pos); });
    _isInputActive = true;
}

void InputHandler::EndGettingInput() {
    _subscription.reset();
    _isInputActive = false;
}

void InputHandler::GetInput(glm::vec2 /*mousePos*/) {
    if (!IsInputAvoidedByMask()) OnInputDetected();
}

bool InputHandler::IsInputAvoidedByMask() const {
    return _maskable && PointerIsOverUserInterface();
}

cv::Event<glm::vec2>& MouseDownInputHandler::ModuleEvent(InputModule& module) const {
    return module.OnMouseDown;
}
cv::Event<glm::vec2>& MouseHoldInputHandler::ModuleEvent(InputModule& module) const {
    return module.OnMouseHold;
}
cv::Event<glm::vec2>& MouseUpInputHandler::ModuleEvent(InputModule& module) const {
    return module.OnMouseUp;
}

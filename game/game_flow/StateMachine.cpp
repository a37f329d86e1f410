/*
 * Runs one State at a time: update calls the current state and then the input manager, while
 * SetState swaps states and announces the change to listeners.
 */
#include "game/game_flow/StateMachine.h"

#include "game/game_flow/CameraController.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/State.h"
#include "game/shooting/InputManager.h"
#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

void StateMachine::awake() {
    Instance = this;
    // Looked up only here, so GameManager::Instance must be set before this awake; otherwise the
    // pause check and RunInput are skipped for this machine's whole life.
    _gameManager = GameManager::Instance;
    cv::Camera* camera = cv::Camera::main();
    _cameraController = camera ? camera->get_component<CameraController>() : nullptr;
    if (!_cameraController) cv::log::warn("StateMachine: the main camera carries no CameraController.");
}

// Clears the pointer only while it still names this machine, so a replacement that has already
// awoken stays registered.
void StateMachine::on_destroy() {
    if (Instance == this) Instance = nullptr;
}

void StateMachine::update() {
    if (_gameManager && _gameManager->IsGamePaused) return;
    StateUpdate();
    // Input after the state's update, and not at all while paused.
    if (_gameManager && _gameManager->GetInputManager()) _gameManager->GetInputManager()->RunInput();
}

// Passing the current state again exits and re-enters it, and null leaves no state. _currentState
// already holds newState when the enter hook runs, so a nested SetState from there exits the state
// just entered.
void StateMachine::SetState(State* newState) {
    if (_currentState) _currentState->OnStateExit(*this);
    _currentState = newState;
    OnStateChanged.raise(newState);
    if (newState) newState->OnStateEnter(*this);
}

void StateMachine::StateUpdate() {
    if (_currentState) _currentState->OnStateUpdate(*this);
}

void StateMachine::StateFixedUpdate() {
    if (_currentState) _currentState->OnStateFixedUpdate(*this);
}

void StateMachine::StateLateUpdate() {
    if (_currentState) _currentState->OnStateLateUpdate(*this);
}

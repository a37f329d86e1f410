#pragma once
// Holds the current game state and forwards the frame, physics-step and late-frame calls to it.
// Also where the other systems find the user's player, the opponent's player and the hoop.
#include "platform/core/component.h"
#include "platform/core/event.h"

class GameManager;
class State;
class CameraController;
class UserPlayer;
class OpponentPlayer;
class Basket;

class StateMachine : public cv::Component {
public:
    inline static StateMachine* Instance = nullptr;
    // Raised after every state change with the new state (or null); the headless report records it.
    inline static cv::Event<State*> OnStateChanged;

    // One slot per state, named as the state is; content fills them all from its one state table.
    State* TrainingState = nullptr;
    State* MatchState = nullptr;
    State* VersusState = nullptr;
    State* TrainingIntroState = nullptr;
    State* MatchIntroState = nullptr;
    State* MatchFinishState = nullptr;

    // Set by the players and the hoop when they are enabled, cleared when they are disabled.
    ::UserPlayer* UserPlayer = nullptr;
    ::OpponentPlayer* OpponentPlayer = nullptr;
    ::Basket* Basket = nullptr;

    State* CurrentState() const { return _currentState; }
    CameraController* GetCameraController() const { return _cameraController; }

    // The only way to change state. A nested call from an enter or exit hook completes first.
    void SetState(State* newState);
    void StateUpdate();
    void StateFixedUpdate();
    void StateLateUpdate();

protected:
    void awake() override;
    void update() override;
    void fixed_update() override { StateFixedUpdate(); }
    void late_update() override { StateLateUpdate(); }
    void on_destroy() override;

private:
    GameManager* _gameManager = nullptr;
    CameraController* _cameraController = nullptr;
    State* _currentState = nullptr;
};

/*
 * Moves the game into its match finish state on request, through the state machine kept at awake
 * or, without one, the current instance.
 */
#include "game/players/PlayerMatchConditionController.h"

#include "game/game_flow/StateMachine.h"
#include "game/players/Player.h"
#include "platform/core/scene_object.h"

void PlayerMatchConditionController::awake() {
    _stateMachine = StateMachine::Instance;
    _player = get_component<Player>();
}

void PlayerMatchConditionController::SetToFinishState() {
    StateMachine* machine = _stateMachine ? _stateMachine : StateMachine::Instance;
    if (machine) machine->SetState(machine->MatchFinishState);
}

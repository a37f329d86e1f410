/*
 * Sets up the rival at creation with the shared controllers, its own copy of the current league
 * opponent and a ball pool, and keeps the state machine's pointer to it in step with being
 * enabled.
 */
#include "game/players/OpponentPlayer.h"

#include "game/game_flow/ConstantDataHolders.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/GameMode.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/OpponentTeamManager.h"
#include "platform/core/renderer.h"

void OpponentPlayer::awake() {
    Player::awake();
    const GameMode* mode = GameManager::Instance ? GameManager::Instance->GetGameMode() : nullptr;
    const ConstantDataHolders* data = mode ? mode->GetConstantDataHolders() : nullptr;
    if (const OpponentTeamManager* league = OpponentTeamManager::Instance())
        _opponent = league->GetCurrentOpponent();
    CreateBallPool(data ? data->OpponentBall() : nullptr);
}

void OpponentPlayer::on_enable() {
    if (StateMachine::Instance) StateMachine::Instance->OpponentPlayer = this;
}

void OpponentPlayer::on_disable() {
    // A replacement enabled before this player is disabled has already put itself here, and
    // clearing without the check would unregister it.
    if (StateMachine::Instance && StateMachine::Instance->OpponentPlayer == this)
        StateMachine::Instance->OpponentPlayer = nullptr;
}

void OpponentPlayer::ShowFigure(bool shown) {
    if (m_characterMesh) m_characterMesh->set_enabled(shown);
}

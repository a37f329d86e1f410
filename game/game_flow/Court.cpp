#include "game/game_flow/Court.h"

#include "game/game_flow/GameManager.h"
#include "game/game_flow/Level.h"
#include "game/game_flow/LevelManager.h"
#include "game/game_flow/StateMachine.h"

void Court::awake() {
    if (LevelManager::Instance) LevelManager::Instance->Court = this;
}

void Court::start() {
    if (!StateMachine::Instance || !GameManager::Instance) return;
    Level* level = GameManager::Instance->GetCurrentLevel();
    StateMachine::Instance->SetState(level ? level->IntroState : nullptr);
}

/*
 * Links the spawned court to the game: awake registers it with LevelManager, which must exist by
 * then, and start sets the intro state of the current level, or a null state when there is no
 * level.
 */
#include "game/game_flow/Court.h"

#include "game/game_flow/GameManager.h"
#include "game/game_flow/Level.h"
#include "game/game_flow/LevelManager.h"
#include "game/game_flow/StateMachine.h"
#include "platform/core/material.h"
#include "platform/core/renderer.h"

void Court::awake() {
    if (LevelManager::Instance) LevelManager::Instance->Court = this;
}

void Court::start() {
    if (!StateMachine::Instance || !GameManager::Instance) return;
    Level* level = GameManager::Instance->GetCurrentLevel();
    StateMachine::Instance->SetState(level ? level->IntroState : nullptr);
}

void Court::SetCourtMaterial(std::shared_ptr<cv::Material> material) {
    if (!m_courtRenderer || !material) return;
    m_courtRenderer->set_material(0, std::move(material));
}

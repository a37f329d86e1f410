#include "game/game_flow/LevelManager.h"

#include "game/game_flow/GameManager.h"

void LevelManager::start() {
    // The hold-to-play prompt is shown here once the tutorial exists.
    if (GameManager::Instance) GameManager::Instance->LevelLoaded();
}

/*
 * Destroys the object that carries the registered LevelManager, not just the component.
 */
#include "game/game_flow/Level.h"

#include "game/game_flow/LevelManager.h"
#include "platform/core/scene.h"

void Level::DestroyLevelManager() {
    if (LevelManager* manager = LevelManager::Instance) manager->scene().destroy(manager->object());
}

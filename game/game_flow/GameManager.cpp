/*
 * Keeps at most one level root of its own: InitializeGameMode destroys the old root, picks the
 * level entry, then spawns. That order matters, as the spawners read the entry through
 * GetCurrentLevel.
 */
#include "game/game_flow/GameManager.h"

#include "game/game_flow/LevelList.h"
#include "game/services/SaturatingAdd.h"
#include "platform/core/scene.h"

void GameManager::awake() {
    // Set before the level spawns, as Spawner's constructor copies this pointer.
    Instance = this;
    InitializeGameMode(true);
}

void GameManager::on_destroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::InitializeGameMode(bool isTraining) {
    DestroyCurrentScene();
    SetCurrentLevel(isTraining);
    SpawnLevel();
}

void GameManager::DestroyCurrentScene() {
    // At once, so the old level's components unregister before the new one's register.
    if (cv::SceneObject* current = _currentScene.get()) scene().destroy(*current);
    _currentScene.reset();
}

void GameManager::SetCurrentLevel(bool isTraining) {
    _currentLevel = levelList->Item(isTraining ? 0 : 1);
}

void GameManager::SpawnLevel() {
    if (!levelManager) return;
    _currentScene = scene().instantiate(*levelManager, &object()).weak_ref();
}

void GameManager::LevelCompleted() {
    // Saved first, so LevelComplete() runs with the number already advanced.
    SaveLevel(SaturatingAdd(GetLevelIndex(), 1));
    LevelComplete();
}

void GameManager::PreviousLevel() {
    SaveLevel(SaturatingAdd(GetSavedLevel(), -1));
    InitializeGameMode(true);
}

void GameManager::JumpToLevel(int targetLevel) {
    // targetLevel counts from 1: 5 is saved as index 4, and GetLevel adds the 1 back.
    SaveLevel(SaturatingAdd(targetLevel, -1));
    InitializeGameMode(true);
}

/*
 * Places a level's pieces once its root has started. LevelManager::start raises OnLevelLoaded
 * through the game manager, each enabled spawner answers with Spawn, and that reads the current
 * level's data holders and instantiates their templates. Pieces go under the level root unless a
 * parent is given, so they are destroyed with the level. The player and court spawners also
 * register themselves on the LevelManager while enabled.
 */
#include "game/game_flow/Spawner.h"

#include "game/game_flow/GameManager.h"
#include "game/game_flow/Level.h"
#include "game/game_flow/LevelManager.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

// Read once, at construction: a spawner built before the game manager wakes keeps null, finds no
// level and places nothing.
Spawner::Spawner() : _gameManager(GameManager::Instance) {}

Level* Spawner::GetLevel() const {
    return _gameManager ? _gameManager->GetCurrentLevel() : nullptr;
}
LevelManager* Spawner::GetLevelManager() const {
    return LevelManager::Instance;
}
GameMode* Spawner::GetMode() const {
    return _gameManager ? _gameManager->GetGameMode() : nullptr;
}

void Spawner::on_enable() {
    _loaded = GameManager::OnLevelLoaded.listen([this] { Spawn(); });
}

void Spawner::on_disable() {
    // OnLevelLoaded is static and outlives the level, so the subscription must end with the
    // spawner's enabled time.
    _loaded.reset();
}

cv::SceneObject* Spawner::InstantiateItem(const cv::Template& prefab, glm::vec3 position, glm::quat rotation,
                                          cv::Transform* parent) {
    cv::SceneObject* under = parent ? &parent->object() : nullptr;
    // Without a parent or a level root, under stays null and the copy belongs to no level.
    if (!under && LevelManager::Instance) under = &LevelManager::Instance->object();
    // Placed before it wakes, so its components see their final placement.
    cv::Template placed{prefab.name, [&prefab, position, rotation](cv::SceneObject& root) {
                            // Set before prefab.build, so a template that positions or turns its
                            // own root overrides the values given here.
                            root.transform().set_position(position);
                            root.transform().set_rotation(rotation);
                            prefab.build(root);
                        }};
    return &scene().instantiate(placed, under);
}

cv::SceneObject* Spawner::SpawnFromDataHolder(const DataHolder& data, cv::Transform* placeHolder) {
    // A holder without a prefab is an empty slot, skipped without an error.
    if (!data.prefab) return nullptr;
    cv::SceneObject* copy =
        InstantiateItem(*data.prefab, data.position, cv::quat_from_euler(data.euler), placeHolder);
    // Applied to the finished copy, replacing any root scale the template built; unlike the
    // position and rotation, it is not yet there when the components wake.
    copy->transform().set_local_scale(data.scale);
    return copy;
}

void PlayerSpawner::on_enable() {
    Spawner::on_enable();
    if (LevelManager::Instance) LevelManager::Instance->PlayerSpawner = this;
}

void PlayerSpawner::on_disable() {
    Spawner::on_disable();
    // Clears the slot only if it still points here, so a spawner that registered later keeps its
    // place.
    if (LevelManager::Instance && LevelManager::Instance->PlayerSpawner == this)
        LevelManager::Instance->PlayerSpawner = nullptr;
}

void PlayerSpawner::Spawn() {
    Level* level = GetLevel();
    // Null when there is no game manager or the level index was out of range.
    if (!level) return;
    SpawnFromDataHolder(level->userDataHolder, nullptr);
    SpawnFromDataHolder(level->opponentDataHolder, nullptr);
}

void CourtSpawner::on_enable() {
    Spawner::on_enable();
    if (LevelManager::Instance) LevelManager::Instance->CourtSpawner = this;
}

void CourtSpawner::on_disable() {
    Spawner::on_disable();
    if (LevelManager::Instance && LevelManager::Instance->CourtSpawner == this)
        LevelManager::Instance->CourtSpawner = nullptr;
}

void CourtSpawner::Spawn() {
    if (Level* level = GetLevel()) SpawnFromDataHolder(level->courtDataHolder, nullptr);
}

void ReadableSpawner::Spawn() {
    Level* level = GetLevel();
    if (!level) return;
    // Pieces are placed in list order.
    for (const DataHolder& holder : level->readableDataHolders) SpawnFromDataHolder(holder, nullptr);
}

/*
 * Gives a level its root: a LevelManager, plus one "Spawners" child that carries the player, court
 * and readable spawners together and whose transform the manager receives as its spawners' parent.
 */
#include "content/templates/Templates.h"
#include "game/game_flow/LevelManager.h"
#include "game/game_flow/Spawner.h"
#include "platform/core/scene.h"

namespace templates {

cv::Template LevelRoot() {
    return {kLevelRoot, [](cv::SceneObject& root) {
                cv::SceneObject& spawners = root.scene().create_object("Spawners", &root);
                auto& manager = root.add_component<LevelManager>();
                manager.spawnersParent = &spawners.transform();
                spawners.add_component<PlayerSpawner>();
                spawners.add_component<CourtSpawner>();
                spawners.add_component<ReadableSpawner>();
            }};
}

}  // namespace templates

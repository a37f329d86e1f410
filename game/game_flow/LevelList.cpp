/*
 * Looks levels up by checked index; given null, the spawners in Spawner.cpp place nothing.
 */
#include "game/game_flow/LevelList.h"

#include "platform/core/log.h"

Level* LevelList::Item(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= levels.size()) {
        cv::log::error("Level index {} is out of range: the level list holds {} levels.", i, levels.size());
        return nullptr;
    }
    return levels[static_cast<std::size_t>(i)];
}

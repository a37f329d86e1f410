/*
 * Writes the level number to the store under LevelSaveString and flushes it at once, and reads it
 * back with 0 as the value when nothing was saved yet.
 */
#include "game/game_flow/BraskGameManager.h"

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

void BraskGameManager::SaveLevel(int targetLevel) {
    if (cv::application().is_editor() && !ShouldSaveProgress) {
        cv::log::info("ShouldSaveProgress is false. Saving is disabled.");
        return;
    }
    cv::Store& store = cv::Store::current();
    store.set_int(LevelSaveString, targetLevel);
    store.flush();
}

int BraskGameManager::GetSavedLevel() const {
    return cv::Store::current().get_int(LevelSaveString, 0);
}

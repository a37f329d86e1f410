#include "game/services/App.h"

#include "game/game_flow/BraskGameManager.h"
#include "platform/core/scene.h"
#include "platform/sdk/services.h"

void App::on_enable() {
    _levelStart = BraskGameManager::OnLevelStart.subscribe([this] { OnLevelStart(); });
    _levelFail = BraskGameManager::OnLevelFail.subscribe([this] { OnLevelFail(); });
    _levelComplete = BraskGameManager::OnLevelComplete.subscribe([this] { OnLevelComplete(); });
}

void App::on_disable() {
    BraskGameManager::OnLevelStart.unsubscribe(_levelStart);
    BraskGameManager::OnLevelFail.unsubscribe(_levelFail);
    BraskGameManager::OnLevelComplete.unsubscribe(_levelComplete);
}

BraskGameManager* App::GameManagerInScene() {
    if (!_braskGameManager) {
        if (BraskGameManager* found = scene().find_first<BraskGameManager>())
            _braskGameManager = found->weak_ref<BraskGameManager>();
    }
    return _braskGameManager.get();
}

void App::OnLevelStart() {
    if (BraskGameManager* manager = GameManagerInScene()) cv::sdk::services().analytics.level_started(manager->GetLevel());
}

void App::OnLevelFail() {
    if (BraskGameManager* manager = GameManagerInScene()) cv::sdk::services().analytics.level_failed(manager->GetLevel());
}

void App::OnLevelComplete() {
    BraskGameManager* manager = GameManagerInScene();
    if (!manager) return;
    // The number is already advanced when this runs.
    cv::sdk::services().analytics.level_completed(manager->GetLevel());
    // The attribution milestones at levels 10 to 50 follow with the attribution service.
}

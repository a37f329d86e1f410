/*
 * Counts purchases in the store while enabled and brings up the training screen after the first; a
 * disabled screen hears no purchase and counts none.
 */
#include "game/progression/UpgradeCanvasController.h"

#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/presentation/TrainingCanvasController.h"
#include "game/services/SaturatingAdd.h"
#include "platform/store/store.h"

int UpgradeCanvasController::GetUserUpgradeCount() {
    return cv::Store::current().get_int(UPGRADE_COUNT_PREF, 0);
}

void UpgradeCanvasController::IncreaseUserUpgradeCount() {
    // Saturating, so a count at the int limit stays there and does not overflow.
    static_cast<void>(
        cv::Store::current().set_int(UPGRADE_COUNT_PREF, SaturatingAdd(GetUserUpgradeCount(), 1)));
}

void UpgradeCanvasController::ShowTrainingAfterFirstUpgrade() {
    if (GetUserUpgradeCount() != 1) return;
    TrainingCanvasController* training = TrainingCanvasController::Instance();
    if (training && StateMachine::Instance) training->ShowIfNotFirstTime(*StateMachine::Instance);
}

void UpgradeCanvasController::on_enable() {
    _upgraded = GameManager::OnUpgraded.listen([this] {
        // Counted first: the check that follows needs the new count, 1 after the first purchase.
        IncreaseUserUpgradeCount();
        ShowTrainingAfterFirstUpgrade();
    });
}

void UpgradeCanvasController::on_disable() {
    _upgraded.reset();
}

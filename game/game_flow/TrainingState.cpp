#include "game/game_flow/TrainingState.h"

#include "game/game_flow/StateMachine.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootInputController.h"
#include "platform/core/time.h"
#include "platform/input/pointer_input.h"

namespace {

bool UserShotInputActive(const StateMachine& machine) {
    const ShootInputController* shotInput = ShootInputController::OfUser(machine);
    return shotInput && shotInput->IsInputActivated();
}

}  // namespace

void TrainingState::OnStateEnter(StateMachine& machine) {
    // Park ambience, the saved zone, the zone progress bar, the training canvas (after the first
    // upgrade), the upgrade and currency canvases and the stamina bar come first, in that order,
    // as each joins the game.
    ShootInputController* shotInput = ShootInputController::OfUser(machine);
    if (shotInput && !shotInput->IsInputActivated()) shotInput->EnableShotInput(machine);
}

void TrainingState::OnStateUpdate(StateMachine& machine) {
    // While a shot is being charged neither recovery nor the advertisement check runs.
    if (cv::pointer().held && UserShotInputActive(machine)) return;

    // Stamina recovery (one frame of it) comes with the exhaust controller.

    auto& remote = RemoteConfigUtility::GetInstance();
    const bool interInTraining = remote.GetRemoteBoolWithKey(RemoteKey::INTER_INGAME_TRAINING, false, true);
    const float duration = remote.GetRemoteFloatWithKey(RemoteKey::INTER_INGAME_TRAINING_DURATION, 120.0f, true);
    if (!interInTraining) return;

    const double now = cv::Time::time();
    if (now - _lastInterTime > duration) {
        const ShootInputController* shotInput = ShootInputController::OfUser(machine);
        ShootBarCanvasController* meter = shotInput ? shotInput->GetShootBar() : nullptr;
        if (meter) meter->StopTapTic(true);
        // The interstitial is shown here once the ad manager exists.
        _lastInterTime = now;
        if (meter) meter->StopTapTic(false);
    }
}

void TrainingState::OnStateExit(StateMachine& machine) {
    // Stops the park ambience and hides the zone bar first as each joins the game.
    if (ShootInputController* shotInput = ShootInputController::OfUser(machine)) {
        shotInput->DisableShotInput();
        if (ShootBarCanvasController* meter = shotInput->GetShootBar()) meter->HideBar();
    }
    // Then the stamina bar, training and upgrade canvases are hidden as each joins the game.
}

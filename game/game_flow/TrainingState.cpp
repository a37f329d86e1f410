#include "game/game_flow/TrainingState.h"

#include "game/game_flow/StateMachine.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "platform/core/time.h"
#include "platform/input/pointer_input.h"

namespace {

// The user's shot input: armed once the user's player carries its shot input controller.
bool UserShotInputActive(const StateMachine& /*machine*/) { return false; }

}  // namespace

void TrainingState::OnStateEnter(StateMachine& /*machine*/) {
    // Park ambience, the saved zone, the zone progress bar, the training canvas (after the first
    // upgrade), the upgrade and currency canvases, the stamina bar and the user's shot input
    // follow here in that order as each joins the game.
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
        // The meter's haptics are silenced around the interstitial once the meter and the ad
        // manager exist.
        _lastInterTime = now;
    }
}

void TrainingState::OnStateExit(StateMachine& /*machine*/) {
    // Stops the park ambience and hides the zone bar, shot input, meter, stamina bar, training and
    // upgrade canvases as each joins the game.
}

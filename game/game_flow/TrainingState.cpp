/*
 * Runs free shooting: entering shows the training screens and makes sure the user can shoot,
 * updates let stamina recover and may show an interstitial, and leaving puts input and screens
 * away. Shot input, its meter and the stamina bar are looked up through the machine at each use,
 * since the players clear themselves there when disabled. The time of the last interstitial is
 * kept in the state and survives leaving and re-entering.
 */
#include "game/game_flow/TrainingState.h"

#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/UserPlayer.h"
#include "game/presentation/ProgressBarUiController.h"
#include "game/presentation/TrainingCanvasController.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/progression/UpgradeCanvasController.h"
#include "game/services/AdManager.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/services/SoundManager.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootInputController.h"
#include "game/shooting/StaminaBarCanvasController.h"
#include "platform/core/time.h"
#include "platform/input/pointer_input.h"

namespace {

// False both when the user has no shot input and when it is switched off, so callers need no null
// check of their own.
bool UserShotInputActive(const StateMachine& machine) {
    const ShootInputController* shotInput = ShootInputController::OfUser(machine);
    return shotInput && shotInput->IsInputActivated();
}

StaminaBarCanvasController* UserStaminaBar(const StateMachine& machine) {
    return machine.UserPlayer ? machine.UserPlayer->StaminaBarCanvasController() : nullptr;
}

}  // namespace

void TrainingState::OnStateEnter(StateMachine& machine) {
    if (machine.OpponentPlayer) machine.OpponentPlayer->ShowFigure(false);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundManager::AudioType::ParkAmbiance);
    if (auto* zones = ShootZoneManager::Instance()) zones->LoadLastZone(false);
    if (auto* zoneBar = ProgressBarUiController::Instance()) zoneBar->Show();
    if (auto* training = TrainingCanvasController::Instance()) training->ShowIfNotFirstTime(machine);
    if (auto* upgrades = UpgradeCanvasController::Instance()) upgrades->Show();
    if (auto* currency = CurrencyCanvasController::Instance()) currency->Show();
    if (StaminaBarCanvasController* staminaBar = UserStaminaBar(machine)) staminaBar->ShowBar();
    ShootInputController* shotInput = ShootInputController::OfUser(machine);
    // Coming from the intro the input is already on; coming back from the versus screen it is off,
    // because this state's exit disabled it. The check covers both ways in.
    if (shotInput && !shotInput->IsInputActivated()) shotInput->EnableShotInput(machine);
}

// A held pointer stops the work below only while shot input is active, so a hold with shooting
// disabled still lets stamina recover. The machine does not call this while the game is paused.
void TrainingState::OnStateUpdate(StateMachine& machine) {
    // While a shot is being charged neither recovery nor the advertisement check runs.
    if (cv::pointer().held && UserShotInputActive(machine)) return;

    if (machine.UserPlayer && machine.UserPlayer->PlayerExhaustController())
        machine.UserPlayer->PlayerExhaustController()->DecreaseExhaustion();

    // Both values are asked for on each update that gets this far, so the state keeps no copy that
    // could go stale between visits.
    auto& remote = RemoteConfigUtility::GetInstance();
    const bool interInTraining = remote.GetRemoteBoolWithKey(RemoteKey::INTER_INGAME_TRAINING, false, true);
    const float duration =
        remote.GetRemoteFloatWithKey(RemoteKey::INTER_INGAME_TRAINING_DURATION, 120.0f, true);
    if (!interInTraining) return;

    const double now = cv::Time::time();
    // The comparison is strict and the last time starts at 0. With a duration of 120, the first
    // interstitial needs a running time above 120 seconds; one shown at 130 puts the next after
    // 250. Time spent in other states counts too, so one may come soon after returning to
    // training.
    if (now - _lastInterTime > duration) {
        const ShootInputController* shotInput = ShootInputController::OfUser(machine);
        ShootBarCanvasController* meter = shotInput ? shotInput->GetShootBar() : nullptr;
        // The meter's tap-tic is held off just around the display call and released afterwards.
        // Without a meter the interstitial is still shown.
        if (meter) meter->StopTapTic(true);
        AdManager::DisplayInterstitial();
        _lastInterTime = now;
        if (meter) meter->StopTapTic(false);
    }
}

// The currency canvas is not hidden here; VersusState hides it in its own enter.
void TrainingState::OnStateExit(StateMachine& machine) {
    if (SoundManager::Instance) SoundManager::Instance->StopSound(SoundManager::AudioType::ParkAmbiance);
    if (auto* zoneBar = ProgressBarUiController::Instance()) zoneBar->Hide();
    if (ShootInputController* shotInput = ShootInputController::OfUser(machine)) {
        shotInput->DisableShotInput();
        if (ShootBarCanvasController* meter = shotInput->GetShootBar()) meter->HideBar();
    }
    if (StaminaBarCanvasController* staminaBar = UserStaminaBar(machine)) staminaBar->HideBar();
    if (auto* training = TrainingCanvasController::Instance()) training->Hide();
    if (auto* upgrades = UpgradeCanvasController::Instance()) upgrades->Hide();
}

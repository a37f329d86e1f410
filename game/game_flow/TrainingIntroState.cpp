/*
 * Shows the training screens, waits, then turns the first hold into the switch to training.
 * Entering starts InputRoutine on the state machine; after the delay the routine creates a hold
 * handler and subscribes to it, and its event reaches OnFirstHold and from there SetState. The
 * state object outlives each visit, so both enter and exit stop the routine and end whatever
 * handler an earlier wait left behind.
 */
#include "game/game_flow/TrainingIntroState.h"

#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/TeamSelectionManager.h"
#include "game/players/OpponentPlayer.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/presentation/ProgressBarUiController.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/progression/UpgradeCanvasController.h"
#include "game/shooting/InputHandler.h"
#include "game/shooting/ShootInputController.h"

TrainingIntroState::TrainingIntroState() : State("TrainingIntroState") {}
// Defined here because destroying the unique_ptr needs the complete MouseHoldInputHandler type,
// which the header only forward-declares.
TrainingIntroState::~TrainingIntroState() = default;

void TrainingIntroState::OnStateEnter(StateMachine& machine) {
    if (machine.OpponentPlayer) machine.OpponentPlayer->ShowFigure(false);
    if (auto* texts = AnimatedTextCanvasController::Instance()) texts->Show();
    if (auto* currency = CurrencyCanvasController::Instance()) {
        currency->Show();
        currency->UpdateMoneyUI();
    }
    if (auto* upgrades = UpgradeCanvasController::Instance()) upgrades->Show();
    if (auto* zoneBar = ProgressBarUiController::Instance()) zoneBar->Show();
    _getInputDelay = 0.5f;
    // A level switch can re-enter the intro before the last wait ended: one listener at a time.
    machine.stop_routine(_inputRoutine);
    if (_inputHandler) _inputHandler->EndGettingInput();
    _inputRoutine = machine.start_routine(InputRoutine(machine));
    // The user's team: its court's surface, and its jersey on the user.
    if (TeamSelectionManager::Instance) TeamSelectionManager::Instance->ApplyTeamLook();
    if (auto* zones = ShootZoneManager::Instance()) zones->LoadLastZone(false);
}

void TrainingIntroState::OnStateExit(StateMachine& machine) {
    machine.stop_routine(_inputRoutine);
    if (_inputHandler) _inputHandler->EndGettingInput();
}

cv::Routine TrainingIntroState::InputRoutine(StateMachine& machine) {
    co_await cv::WaitForSeconds{_getInputDelay};
    _inputHandler = std::make_unique<MouseHoldInputHandler>(true);
    // Shot input is switched on before the hold can be reported, so TrainingState's enter finds it
    // active and does not enable it a second time.
    if (ShootInputController* shotInput = ShootInputController::OfUser(machine))
        shotInput->EnableShotInput(machine);
    _inputHandler->StartGettingInput();
    _firstHold = _inputHandler->InputDetected.listen([this, &machine] { OnFirstHold(machine); });
}

void TrainingIntroState::OnFirstHold(StateMachine& machine) {
    // The hold-to-play prompt is hidden here once the tutorial exists.
    if (GameManager::Instance) GameManager::Instance->LevelStarted();
    // Runs this state's exit and TrainingState's enter before returning. The exit ends the handler
    // but keeps it allocated, which matters because this call comes from inside the handler's own
    // event and the handler is used again below.
    machine.SetState(machine.TrainingState);
    _inputHandler->EndGettingInput();
}

#include "game/game_flow/MatchIntroState.h"

#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/CameraManager.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/TeamSelectionManager.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/services/AdManager.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/shooting/InputHandler.h"
#include "game/shooting/ShootInputController.h"

MatchIntroState::MatchIntroState() : State("MatchIntroState") {}
MatchIntroState::~MatchIntroState() = default;

void MatchIntroState::OnStateEnter(StateMachine& machine) {
    if (CameraManager::Instance) CameraManager::Instance->SetCamera(m_introCam);
    // The match level spawns a fresh user: dress it in the team's kit, as training does.
    if (TeamSelectionManager::Instance) TeamSelectionManager::Instance->ApplyTeamJersey();
    if (auto* currency = CurrencyCanvasController::Instance()) {
        currency->Show();
        currency->UpdateMoneyUI();
    }
    if (auto* zones = ShootZoneManager::Instance()) zones->LoadUnlockedRandomZone(true);
    if (RemoteConfigUtility::GetInstance().GetRemoteBoolWithKey(RemoteKey::INTER_MATCH_START, true, true))
        AdManager::DisplayInterstitial();
    // Try-again enters the intro of a fresh match level: one listener at a time.
    machine.stop_routine(_inputRoutine);
    if (_inputHandler) _inputHandler->EndGettingInput();
    _inputRoutine = machine.start_routine(InputRoutine(machine));
}

void MatchIntroState::OnStateExit(StateMachine& machine) {
    machine.stop_routine(_inputRoutine);
    if (_inputHandler) _inputHandler->EndGettingInput();
}

cv::Routine MatchIntroState::InputRoutine(StateMachine& machine) {
    co_await cv::WaitForSecondsUnscaled{GET_INPUT_DELAY};
    _inputHandler = std::make_unique<MouseHoldInputHandler>(true);
    if (ShootInputController* shotInput = ShootInputController::OfUser(machine))
        shotInput->EnableShotInput(machine);
    _inputHandler->StartGettingInput();
    // The handler lives until the next enter, so its subscription needs no removal.
    static_cast<void>(_inputHandler->InputDetected.subscribe([this, &machine] { OnFirstHold(machine); }));
}

void MatchIntroState::OnFirstHold(StateMachine& machine) {
    // The hold-to-play prompt is hidden here once the tutorial exists.
    if (GameManager::Instance) GameManager::Instance->LevelStarted();
    machine.SetState(machine.MatchState);
    _inputHandler->EndGettingInput();
}

#include "game/shooting/ShootInputController.h"

#include "game/game_flow/StateMachine.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/UserPlayer.h"
#include "game/services/TapticBrask.h"
#include "game/shooting/InputHandler.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootBarInteractor.h"
#include "game/shooting/ShootController.h"
#include "game/shooting/ShootEffector.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

ShootInputController::ShootInputController() = default;
ShootInputController::~ShootInputController() = default;

ShootInputController* ShootInputController::OfUser(const StateMachine& machine) {
    return machine.UserPlayer ? machine.UserPlayer->get_component<ShootInputController>() : nullptr;
}

void ShootInputController::awake() {
    _player = get_component<::UserPlayer>();
    _shootController = get_component<ShootController>();
    _shootEffector = get_component<ShootEffector>();
    _exhaustController = get_component<PlayerExhaustController>();
    _shootBar = object().get_component_in_children<ShootBarCanvasController>(true);
}

void ShootInputController::EnableShotInput(StateMachine& machine) {
    _retiredStartHandler = std::move(_shootStartHandler);
    _retiredHoldInputHandler = std::move(_shootHoldInputHandler);
    _retiredEndHandler = std::move(_shootEndHandler);
    _retiredStartDetected = std::move(_startDetected);
    _retiredHoldDetected = std::move(_holdDetected);
    _retiredEndDetected = std::move(_endDetected);
    if (_retiredStartHandler) _retiredStartHandler->EndGettingInput();
    if (_retiredHoldInputHandler) _retiredHoldInputHandler->EndGettingInput();
    if (_retiredEndHandler) _retiredEndHandler->EndGettingInput();

    _shootStartHandler = std::make_unique<MouseDownInputHandler>(true);
    _shootHoldInputHandler = std::make_unique<MouseHoldInputHandler>(false);
    _shootEndHandler = std::make_unique<MouseUpInputHandler>(false);
    _isInputActivated = true;
    _shootStartHandler->StartGettingInput();
    SetStartInput();
    SetHoldInput();
    SetEndInput(machine);
}

void ShootInputController::EnableShotInputWithoutParam() {
    if (!_isInputActivated && StateMachine::Instance) EnableShotInput(*StateMachine::Instance);
}

void ShootInputController::DisableShotInput() {
    _isInputActivated = false;
    if (_shootStartHandler) _shootStartHandler->EndGettingInput();
    if (_shootHoldInputHandler) _shootHoldInputHandler->EndGettingInput();
    if (_shootEndHandler) _shootEndHandler->EndGettingInput();
}

void ShootInputController::SetStartInput() {
    _startDetected = _shootStartHandler->InputDetected.listen([this] { OnShootStart(); });
}

void ShootInputController::SetHoldInput() {
    _holdDetected = _shootHoldInputHandler->InputDetected.listen([this] { OnShootHold(); });
}

void ShootInputController::SetEndInput(StateMachine& machine) {
    _endDetected = _shootEndHandler->InputDetected.listen([this, &machine] { OnShootEnd(machine); });
}

void ShootInputController::OnShootStart() {
    MediumPulseIfStartEnd();
    if (_shootBar) {
        _shootBar->SetPivotToTop();
        _shootBar->ResetBar();
        _shootBar->ShowBar();
        // The band flags still describe the last charge's marker until a physics step samples
        // this one: a shot is judged only from its own charge, and a press released in the same
        // frame (a touchpad tap) has none and misses.
        if (ShootBarInteractor* marker = _shootBar->GetBarInteractor()) marker->ResetTriggers();
    }
    // The module raises the hold event after this one and reads its listeners only then, so the
    // first hold step runs in this very frame.
    _shootStartHandler->EndGettingInput();
    _shootHoldInputHandler->StartGettingInput();
    _shootEndHandler->StartGettingInput();
}

void ShootInputController::OnShootHold() {
    // One unit per second at full stamina, slower when tired.
    const float speed = _shootEffector ? _shootEffector->StaminaEffectToShootBarSpeed() : 1.0f;
    if (_shootBar) _shootBar->IncreaseBarAmount(cv::Time::delta_time() * speed);
    // Holding costs stamina.
    if (_exhaustController) _exhaustController->IncreaseExhaustion();
}

void ShootInputController::OnShootEnd(StateMachine& machine) {
    MediumPulseIfStartEnd();
    if (_shootBar) _shootBar->SetPivotToCenter();
    // The shot is decided here, from the meter as it stands now.
    if (_shootController) _shootController->Shoot(machine);
    ShotReleased.raise(machine);
    if (destroyed()) return;  // a listener ended the level
    // The shot's stamina cost, then the bonus that may cancel that very cost: in this order.
    if (_exhaustController) _exhaustController->IncreaseExhaustionOnShoot();
    if (_shootEffector) _shootEffector->AvoidStaminaLoseOnShoot();
    if (_shootBar) _shootBar->HideBar();
    _shootEndHandler->EndGettingInput();
    _shootHoldInputHandler->EndGettingInput();
    // A shot that disabled input leaves it inactive.
    if (_isInputActivated) _shootStartHandler->StartGettingInput();
}

void ShootInputController::MediumPulseIfStartEnd() const {
    if (_shootBar && _shootBar->TapticMode() == ShootBarCanvasController::TapticType::onStartEnd)
        TapticBrask::Medium();
}

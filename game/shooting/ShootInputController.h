#pragma once
// The user's shot input: press, hold and release of the finger become the shoot meter's press,
// its charging, and the shot, always in that order.
//
// Three states:
//   inactive  IsInputActivated false, no handler listening;
//   armed     IsInputActivated true, only the down handler listening (presses over the user
//             interface are ignored);
//   charging  IsInputActivated true, the hold and up handlers listening (holds and releases count
//             wherever they are).
// EnableShotInput: inactive to armed; a press: armed to charging; a release fires the shot and
// goes back to armed; DisableShotInput: either active state to inactive, leaving the meter as it
// is. The handlers are run by the input module, which the state machine steps after the state's
// update and not at all while the game is paused.
//
// Each held frame fills the meter by the frame time × ShootEffector's stamina speed and wears one
// frame of stamina; the release starts the shot (ShootController::Shoot), then its stamina cost,
// then ShootEffector::AvoidStaminaLoseOnShoot, which may cancel that very cost.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/event.h"

class MouseDownInputHandler;
class MouseHoldInputHandler;
class MouseUpInputHandler;
class PlayerExhaustController;
class ShootController;
class ShootEffector;
class ShootBarCanvasController;
class StateMachine;
class UserPlayer;

class ShootInputController : public cv::Component {
public:
    ShootInputController();
    ~ShootInputController() override;

    // Raised by the release step right after the shot was started (ShootController::Shoot) and
    // before its stamina cost: the meter still holds the state the shot was decided from.
    cv::Event<StateMachine&> ShotReleased;

    [[nodiscard]] bool IsInputActivated() const { return _isInputActivated; }

    // Arms shot input; meant for inactive input (the callers check IsInputActivated).
    void EnableShotInput(StateMachine& machine);
    // For authored controls: arms with the scene's state machine if input is inactive.
    void EnableShotInputWithoutParam();
    void DisableShotInput();

    // The user's meter, found among the player's children.
    [[nodiscard]] ShootBarCanvasController* GetShootBar() const { return _shootBar; }

    // The user's shot input in the scene, or null when the user's player has none.
    [[nodiscard]] static ShootInputController* OfUser(const StateMachine& machine);

protected:
    void awake() override;
    void on_disable() override { DisableShotInput(); }

private:
    void SetStartInput();
    void SetHoldInput();
    void SetEndInput(StateMachine& machine);
    // The three steps.
    void OnShootStart();
    void OnShootHold();
    void OnShootEnd(StateMachine& machine);
    void MediumPulseIfStartEnd() const;

    std::unique_ptr<MouseDownInputHandler> _shootStartHandler;
    std::unique_ptr<MouseHoldInputHandler> _shootHoldInputHandler;
    std::unique_ptr<MouseUpInputHandler> _shootEndHandler;
    // This controller's subscriptions to the handlers' InputDetected, each going with its handler.
    cv::ScopedSubscription _startDetected;
    cv::ScopedSubscription _holdDetected;
    cv::ScopedSubscription _endDetected;
    // The handlers an EnableShotInput replaced, ended but kept alive until the next one: the call
    // may come from inside one of their own events. Their subscriptions are kept with them.
    std::unique_ptr<MouseDownInputHandler> _retiredStartHandler;
    std::unique_ptr<MouseHoldInputHandler> _retiredHoldInputHandler;
    std::unique_ptr<MouseUpInputHandler> _retiredEndHandler;
    cv::ScopedSubscription _retiredStartDetected;
    cv::ScopedSubscription _retiredHoldDetected;
    cv::ScopedSubscription _retiredEndDetected;
    ::UserPlayer* _player = nullptr;
    ShootController* _shootController = nullptr;
    ShootEffector* _shootEffector = nullptr;
    PlayerExhaustController* _exhaustController = nullptr;
    ShootBarCanvasController* _shootBar = nullptr;
    bool _isInputActivated = false;
};

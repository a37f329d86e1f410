#pragma once
// The user's player: the shared player parts plus the shot input and its meter. Registers with the
// state machine while enabled; its balls are the game mode's user ball.
//
// While enabled, the slow-down hint is shown between the sweating controller's SweatingStarted
// and SweatingEnd, and the stamina bar follows the exhaust controller's ExhaustionUpdate.
//
// Joining as they are built: uniforms (PlayerUniformController).
#include "game/players/Player.h"
#include "platform/core/event.h"

class AnimatedTextCanvasController;
class PlayerMoneyController;
class ShootBarCanvasController;
class ShootInputController;
class StaminaBarCanvasController;
class StateMachine;
class UserStatSetter;

class UserPlayer : public Player {
public:
    [[nodiscard]] ::ShootInputController* ShootInputController() const { return _shootInputController; }
    [[nodiscard]] ::ShootBarCanvasController* ShootBarCanvasController() const {
        return _shootBarCanvasController;
    }
    [[nodiscard]] ::PlayerMoneyController* PlayerMoneyController() const { return _playerMoneyController; }
    [[nodiscard]] ::StaminaBarCanvasController* StaminaBarCanvasController() const {
        return _staminaBarCanvasController;
    }
    [[nodiscard]] ::UserStatSetter* UserStatSetter() const { return _userStatSetter; }

    // Shows the stamina left on the stamina bar.
    void SetStaminaBar();
    // The mesh of the current uniform; the character's skinned mesh among the player's children
    // until uniforms join.
    [[nodiscard]] cv::Renderer* GetCharacterMesh() const override;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    StateMachine* _stateMachine = nullptr;
    AnimatedTextCanvasController* _animatedTextCanvasController = nullptr;
    ::ShootInputController* _shootInputController = nullptr;
    ::ShootBarCanvasController* _shootBarCanvasController = nullptr;
    ::PlayerMoneyController* _playerMoneyController = nullptr;
    ::StaminaBarCanvasController* _staminaBarCanvasController = nullptr;
    ::UserStatSetter* _userStatSetter = nullptr;
    cv::ScopedSubscription _sweatingStarted;
    cv::ScopedSubscription _sweatingEnd;
    cv::ScopedSubscription _exhaustionUpdate;
};

#pragma once
// The user's remaining stamina felt on the shot: in the last part of stamina the meter fills more
// slowly, its green band shrinks and the animations slow down. Follows the exhaust controller's
// ExhaustionUpdate while enabled. On the user's player only.
//
// With r the fraction of stamina left:
//   speed  = 1, or below m_exhaustEffectToShootBarSpeedStartTime Lerp(1, 0.4, (0.2 - r) / 0.2)
//   length = 1, or below m_exhaustEffectToShootBarLengthStartTime Lerp(1, 0.1, (0.4 - r) / 0.4)
// (the factors clamped to 0..1): the fixed 0.2 and 0.4 set the slopes, the authored start values
// only where the effects may begin.
#include "platform/core/component.h"
#include "platform/core/event.h"

class PlayerExhaustController;
class UserPlayer;

class ShootEffector : public cv::Component {
public:
    static constexpr float SPEED_SLOPE_START = 0.2f;
    static constexpr float SPEED_AT_NO_STAMINA = 0.4f;
    static constexpr float LENGTH_SLOPE_START = 0.4f;
    static constexpr float LENGTH_AT_NO_STAMINA = 0.1f;

    // Authored fractions of stamina (0 to 1).
    float m_exhaustEffectToShootBarSpeedStartTime = SPEED_SLOPE_START;
    float m_exhaustEffectToShootBarLengthStartTime = LENGTH_SLOPE_START;

    // The meter's speed factor, read by every held frame of the shot input.
    [[nodiscard]] float StaminaEffectToShootBarSpeed() const { return _staminaEffectToShootBarSpeed; }
    // The green band's vertical scale.
    [[nodiscard]] float StaminaEffectToShootBarLength() const { return _staminaEffectToShootBarLength; }

    // From the exhaust controller's stamina left: both factors, and the animation speed.
    void SetStaminaEffectToShootBar();
    // The green band's scale from the length factor.
    void SetShootBarSuccessPartBasedOnStamina();
    // Called on release right after the shot's stamina cost was started: with the remote stamina
    // bonus on, a perfect shot released while sweating costs nothing further.
    void AvoidStaminaLoseOnShoot();

    // The two curves, for a fraction r of stamina left.
    [[nodiscard]] static float SpeedFor(float r, float startTime);
    [[nodiscard]] static float LengthFor(float r, float startTime);
    [[nodiscard]] bool StaminaBonusEffect() const { return _staminaBonusEffect; }

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;

private:
    void Subscribe();

    UserPlayer* _userPlayer = nullptr;
    PlayerExhaustController* _exhaustController = nullptr;
    float _staminaEffectToShootBarSpeed = 1.0f;
    float _staminaEffectToShootBarLength = 1.0f;
    bool _staminaBonusEffect = false;
    bool _started = false;
    cv::ScopedSubscription _speedUpdate;
    cv::ScopedSubscription _lengthUpdate;
};

/*
 * Turns the stamina left into two factors, one for the shoot meter's charging speed and one for
 * the height of its green band. On ExhaustionUpdate one listener recomputes both from the exhaust
 * controller and the other hands the length factor to the meter; the speed factor is kept for
 * readers and also slows the animations. Separately, a release may have its stamina cost stopped
 * when the shot was perfect and the player was sweating.
 */
#include "game/shooting/ShootEffector.h"

#include <glm/common.hpp>

#include "game/players/PlayerAnimationController.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerSweatingController.h"
#include "game/players/UserPlayer.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/shooting/ShootAccuracyController.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "platform/core/scene_object.h"

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// With the default start, r = 0.1 is halfway down the slope: 1 - 0.6 * 0.5 = 0.7. A start below
// 0.2 makes the factor jump there instead of easing down from 1; one above 0.2 changes nothing,
// because the clamp holds 1 until r falls under 0.2.
float ShootEffector::SpeedFor(float r, float startTime) {
    if (!(r < startTime)) return 1.0f;
    return Lerp(1.0f, SPEED_AT_NO_STAMINA,
                glm::clamp((SPEED_SLOPE_START - r) / SPEED_SLOPE_START, 0.0f, 1.0f));
}

// With the default start, r = 0.1 is 0.75 down the slope: 1 - 0.9 * 0.75 = 0.325.
float ShootEffector::LengthFor(float r, float startTime) {
    if (!(r < startTime)) return 1.0f;
    return Lerp(1.0f, LENGTH_AT_NO_STAMINA,
                glm::clamp((LENGTH_SLOPE_START - r) / LENGTH_SLOPE_START, 0.0f, 1.0f));
}

void ShootEffector::awake() {
    _userPlayer = get_component<UserPlayer>();
    _staminaBonusEffect =
        RemoteConfigUtility::GetInstance().GetRemoteBoolWithKey(RemoteKey::STAMINA_BONUS_EFFECT, false, true);
}

void ShootEffector::start() {
    _exhaustController = get_component<PlayerExhaustController>();
    _started = true;
    Subscribe();
}

// The first activation subscribes (start); so does every later enabling.
void ShootEffector::on_enable() {
    if (_started) Subscribe();
}

// Emptying _speedUpdate also lets the check in Subscribe pass at the next enabling. Both factors
// keep their last values meanwhile.
void ShootEffector::on_disable() {
    _speedUpdate.reset();
    _lengthUpdate.reset();
}

// The second listener passes on the length factor that the first one computes, so the two belong
// together.
void ShootEffector::Subscribe() {
    if (!_exhaustController || _speedUpdate) return;
    _speedUpdate = _exhaustController->ExhaustionUpdate.listen([this] { SetStaminaEffectToShootBar(); });
    _lengthUpdate =
        _exhaustController->ExhaustionUpdate.listen([this] { SetShootBarSuccessPartBasedOnStamina(); });
}

void ShootEffector::SetStaminaEffectToShootBar() {
    if (!_exhaustController) return;
    const float r = _exhaustController->GetClampedStamina();
    _staminaEffectToShootBarSpeed = SpeedFor(r, m_exhaustEffectToShootBarSpeedStartTime);
    _staminaEffectToShootBarLength = LengthFor(r, m_exhaustEffectToShootBarLengthStartTime);
    // Tired players also move more slowly.
    if (auto* animation = get_component<PlayerAnimationController>())
        animation->SetTransitionSpeed(_staminaEffectToShootBarSpeed);
}

void ShootEffector::SetShootBarSuccessPartBasedOnStamina() {
    if (ShootBarCanvasController* meter = _userPlayer ? _userPlayer->ShootBarCanvasController() : nullptr)
        meter->SetSuccessPartScaleY(_staminaEffectToShootBarLength);
}

void ShootEffector::AvoidStaminaLoseOnShoot() {
    if (!_staminaBonusEffect || !_exhaustController) return;
    // Asking again replays the meter's perfect effect, as the shot itself did.
    auto* accuracy = get_component<ShootAccuracyController>();
    if (!accuracy || !accuracy->IsNextShootPerfect()) return;
    const auto* sweating = get_component<PlayerSweatingController>();
    if (sweating && sweating->IsStartSweating()) _exhaustController->StopInstantExhaustion();
}

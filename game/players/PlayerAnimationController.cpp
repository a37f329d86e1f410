/*
 * Turns requests for poses, shots and gestures into parameters of the authored animator. ShootAnim
 * also notes which clip the shot began from, which GetShootDelay later reads, and schedules the
 * return to a resting pose. Gestures run in a separate routine that goes on until it is stopped.
 * Without an animator the parameter calls do nothing.
 */
#include "game/players/PlayerAnimationController.h"

#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/particle_system.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"

namespace {
// Gives GetCurrentAnimationClip something lasting to refer to when there is no animator, as it
// returns a reference.
const std::string kNoClip;
}

void PlayerAnimationController::ShootAnim(bool idleAfterShoot) {
    if (m_playerAnimator) {
        // A trigger stays set until a transition uses it, so an old idle or exhaust request could
        // otherwise pull the character out of the shot.
        m_playerAnimator->reset_trigger(Idle);
        m_playerAnimator->reset_trigger(Exhaust);
        m_playerAnimator->set_trigger(Shoot);
    }
    // The trigger takes effect at the animator's next step, so this is the clip the shot starts from.
    _isTranslatedFromOtherAnimations = GetCurrentAnimationClip() != BASKET_CLIP;

    // The previous shot's return must not cut into this one: with shots at 0 s and 0.4 s, the
    // return due at 0.6 s is dropped and the new one comes at 1.0 s.
    _returnIdleAnimTween.kill();
    cv::Animator* animator = m_playerAnimator;
    if (!animator) return;
    // The callback holds a bare animator pointer, so the tween is tied to the animator's lifetime
    // and cannot fire after it is gone.
    _returnIdleAnimTween = cv::tween::delayed_call(RETURN_IDLE_DELAY, [animator, idleAfterShoot] {
                               animator->set_trigger(idleAfterShoot ? Idle : Exhaust);
                           }).set_link(animator->lifetime());
}

float PlayerAnimationController::GetShootDelay() const {
    return _isTranslatedFromOtherAnimations ? SHOOT_DELAY : SHOOT_DELAY_FROM_BASKET;
}

void PlayerAnimationController::SetTransitionSpeed(float speedMultiplier) {
    // Scales the fixed default, not the current value, so repeated calls do not add up: 0.5 gives
    // 1.0 however often it is set.
    if (m_playerAnimator)
        m_playerAnimator->set_float(TransitionSpeed, _defaultTransitionSpeed * speedMultiplier);
}

void PlayerAnimationController::IdleAnim() {
    if (m_playerAnimator) m_playerAnimator->set_trigger(Idle);
}

void PlayerAnimationController::ExhaustAnim() {
    if (m_playerAnimator) m_playerAnimator->set_trigger(Exhaust);
}

void PlayerAnimationController::TransitionAnim() {
    if (m_playerAnimator) m_playerAnimator->set_trigger(Transition);
}

void PlayerAnimationController::ShowMuscleAnim() {
    if (m_playerAnimator) m_playerAnimator->set_trigger(ShowMuscle);
}

void PlayerAnimationController::SetRandomGestureAnim() {
    // Two loops at once would overwrite each other's GestureIndex.
    StopRandomGesture();
    _gestureRoutine = start_routine(RandomGesture());
}

void PlayerAnimationController::StopRandomGesture() {
    if (_gestureRoutine.valid()) stop_routine(_gestureRoutine);
    _gestureRoutine = {};
}

bool PlayerAnimationController::IsGesturing() const {
    return _gestureRoutine.valid() && object().scene().engine().routines().running(_gestureRoutine);
}

cv::Routine PlayerAnimationController::RandomGesture() {
    while (true) {
        if (m_playerAnimator)
            m_playerAnimator->set_integer(GestureIndex, cv::random().range(0, GESTURE_COUNT));
        // Leaves the index in place for one frame so the animator can react to it; the -1 that
        // follows keeps the same gesture from being requested throughout the pause.
        co_await cv::NextFrame{};
        if (m_playerAnimator) m_playerAnimator->set_integer(GestureIndex, -1);
        co_await cv::WaitForSeconds{cv::random().range(GESTURE_MIN_WAIT, GESTURE_MAX_WAIT)};
    }
}

void PlayerAnimationController::PlayUpgrade() {
    if (m_upgradeParticle) m_upgradeParticle->play();
}

const std::string& PlayerAnimationController::GetCurrentAnimationClip() const {
    return m_playerAnimator ? m_playerAnimator->current_clip_name() : kNoClip;
}

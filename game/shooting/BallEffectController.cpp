/*
 * Switches the ball's trail and fire on and off, with the fire starting through a delayed call.
 * That pending call is shared state: enabling the fire replaces it, and disabling the fire cancels
 * it.
 */
#include "game/shooting/BallEffectController.h"

#include "game/shooting/Ball.h"
#include "platform/core/particle_system.h"
#include "platform/core/scene_object.h"
#include "platform/core/trail_renderer.h"
#include "platform/tween/tweens.h"

void BallEffectController::awake() {
    _ball = get_component<Ball>();
}

void BallEffectController::EnableDefaultEffect() {
    if (m_defaultRenderer) {
        m_defaultRenderer->object().set_active(true);
        // Points left from the previous throw would otherwise draw a streak to the new position.
        m_defaultRenderer->clear();
    }
    DisableFireEffect();
}

void BallEffectController::EnableFireEffect() {
    _fireDelay.kill();
    if (!m_fireParticle) return;
    // The callback captures the particle system rather than this, so the tween is linked to that
    // object's lifetime.
    cv::ParticleSystem* fire = m_fireParticle;
    // The fire has no systems below it: play and stop skip the walk over children.
    _fireDelay = cv::tween::delayed_call(
                     FIRE_DELAY, [fire] { fire->play(false); }, true)
                     .set_link(fire->lifetime());
}

void BallEffectController::DisableAllEffect() {
    DisableFireEffect();
    DisableDefaultEffect();
}

void BallEffectController::DisableFireEffect() {
    _fireDelay.kill();
    if (m_fireParticle) m_fireParticle->stop(false);
    if (m_fireRenderer) m_fireRenderer->object().set_active(false);
}

void BallEffectController::DisableDefaultEffect() {
    if (m_defaultRenderer) m_defaultRenderer->object().set_active(false);
}

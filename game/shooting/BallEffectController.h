#pragma once
// The ball's looks in flight: a plain trail for the user's ordinary shots, fire for its perfect
// ones, nothing for the opponent's.
#include "platform/core/component.h"
#include "platform/tween/tween.h"

class Ball;
namespace cv {
class ParticleSystem;
class TrailRenderer;
}  // namespace cv

class BallEffectController : public cv::Component {
public:
    // Seconds of unscaled time from a perfect throw to the fire.
    static constexpr float FIRE_DELAY = 0.06f;

    // Authored.
    cv::TrailRenderer* m_defaultRenderer = nullptr;
    cv::TrailRenderer* m_fireRenderer = nullptr;
    cv::ParticleSystem* m_fireParticle = nullptr;

    // The default trail's object on with its old points cleared, and the fire off.
    void EnableDefaultEffect();
    // The fire particles start FIRE_DELAY seconds from now; the trails stay as they are.
    void EnableFireEffect();
    void DisableAllEffect();
    // Stops the fire particles (and a start still pending) and switches the fire trail's object off.
    void DisableFireEffect();
    void DisableDefaultEffect();

protected:
    void awake() override;
    void on_disable() override { _fireDelay.kill(); }

private:
    Ball* _ball = nullptr;
    cv::Tween _fireDelay;
};

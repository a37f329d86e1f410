/*
 * Hands the ball over from the scripted flight to physics. The body starts kinematic, and while
 * this component is enabled it listens to the Ball's ThrowUpdate, whose t decides when the body
 * turns dynamic.
 */
#include "game/shooting/BallPhysicController.h"

#include "game/shooting/Ball.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"

void BallPhysicController::awake() {
    _rigidbody = get_component<cv::Rigidbody>();
    _ball = get_component<Ball>();
    SetPhysicActive(false);
}

void BallPhysicController::on_enable() {
    if (_ball) _throwUpdate = _ball->ThrowUpdate.listen([this](float t) { OnThrowUpdate(t); });
}

void BallPhysicController::on_disable() {
    _throwUpdate.reset();
}

void BallPhysicController::OnThrowUpdate(float t) {
    // The flag limits this to one switch: later steps with t past the threshold do nothing until
    // SetPhysicActive(false) clears it.
    if (t >= PHYSICS_START_TIME && !_isPhysicActivated) SetPhysicActive(true);
}

void BallPhysicController::SetPhysicActive(bool enable) {
    if (_rigidbody) _rigidbody->set_kinematic(!enable);
    _isPhysicActivated = enable;
}

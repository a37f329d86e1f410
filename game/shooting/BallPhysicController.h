#pragma once
// Switches the ball's rigid body between kinematic (the scripted flight carries it) and dynamic
// (rim, board and floor act on it). Off when created; on at 80 % of a flight.
#include "platform/core/component.h"
#include "platform/core/event.h"

class Ball;
namespace cv {
class Rigidbody;
}

class BallPhysicController : public cv::Component {
public:
    // The flight parameter from which the body is dynamic.
    static constexpr float PHYSICS_START_TIME = 0.8f;

    // Dynamic when enable is set, kinematic otherwise.
    void SetPhysicActive(bool enable);
    [[nodiscard]] bool IsPhysicActive() const { return _isPhysicActivated; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    void OnThrowUpdate(float t);

    cv::Rigidbody* _rigidbody = nullptr;
    Ball* _ball = nullptr;
    bool _isPhysicActivated = false;
    cv::ScopedSubscription _throwUpdate;
};

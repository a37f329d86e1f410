#pragma once
// The ball's scripted flight from the hand to its target, one step after every physics step.
//
// With t = seconds since the throw / m_ballMovementDuration (not clamped), each step puts the
// ball at
//     x = LerpUnclamped(start.x, target.x, m_xCurve(t))
//     y = thrown zone BallYCurve(t) + Lerp(start.y, target.y, t clamped to [0, 1])
//     z = LerpUnclamped(start.z, target.z, m_zCurve(t))
// through its transform (also once its body has turned dynamic), then raises ThrowUpdate(t) and,
// the first time t reaches 1 on this ball, ThrowComplete. The flight never ends by itself: past
// t = 1 the curves go on as authored, until StopThrowing (a hittable object) or the next throw.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/curve.h"
#include "platform/core/lifetime.h"
#include "platform/core/routine.h"

class Ball;
class ShootZoneManager;

class BallThrowController : public cv::Component {
public:
    // Authored: the interpolation factor along x and along z over t.
    cv::AnimationCurve m_xCurve = cv::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    cv::AnimationCurve m_zCurve = cv::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Seconds in which t goes from 0 to 1; must be above 0.
    float m_ballMovementDuration = 1.0f;

    void Throw(glm::vec3 startPos, glm::vec3 targetPos);
    void StopThrowing();
    // Height above the straight line at t: the ball height curve of the zone that was current at
    // the last throw, from the zone manager found then (0 without one).
    [[nodiscard]] float GetCurvedY(float t);

    [[nodiscard]] bool IsThrowing() const;
    [[nodiscard]] glm::vec3 StartPos() const { return _startPos; }
    [[nodiscard]] glm::vec3 TargetPos() const { return _targetPos; }

protected:
    void awake() override;

private:
    cv::Routine MoveBall();
    void InvokeBallEvents(float t);
    ShootZoneManager* Zones();

    cv::RoutineHandle _moveBallNumerator;
    bool _isThrowingComplete = false;
    glm::vec3 _startPos{0.0f};
    glm::vec3 _targetPos{0.0f};
    Ball* _ball = nullptr;
    cv::WaitForFixedStep _waitForFixedStep;
    cv::WeakRef<ShootZoneManager> _zones;
    int _throwZoneIndex = -1;  // the zone current at the last throw
};

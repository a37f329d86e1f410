#pragma once
// A player's shot: which point the ball is thrown at and the throw itself, a pooled ball from the
// player's hand. Every player carries one.
//
// The deciding step, Shoot(machine) (the animation, the answers of the accuracy controller, the
// haptics and the delayed throw), joins with the shot resolution; until then a throw goes straight
// through InitBallAndThrow.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/lifetime.h"
#include "platform/tween/tween.h"

class Ball;
class Player;
class ShootTargetAreaController;
class StateMachine;

class ShootController : public cv::Component {
public:
    // Authored: the hand; a thrown ball starts at its world position (the player's own without it).
    cv::Transform* m_copyBall = nullptr;

    // The perfect point whatever the miss answer says; otherwise a miss or a make point.
    [[nodiscard]] glm::vec3 GetTargetPos(const StateMachine& machine, bool isNextShootFail,
                                         bool isNextShootPerfect) const;
    [[nodiscard]] glm::vec3 GetFailOrSuccessAreaPos(const ShootTargetAreaController& areaController,
                                                    bool isNextShootFail) const;
    // A ball from the player's pool, at the hand, prepared with both answers and thrown at targetPos.
    void InitBallAndThrow(bool isNextShootFail, bool isNextShootPerfect, glm::vec3 targetPos);

    // The last ball thrown; null before the first throw or once that ball is gone.
    [[nodiscard]] Ball* LastThrownBall() const { return _lastThrownBall.get(); }
    [[nodiscard]] int ShootIndex() const { return _shootIndex; }

protected:
    void awake() override;
    void on_disable() override { _animationDelayTween.kill(); }

private:
    int _shootIndex = 0;
    Player* _player = nullptr;
    cv::Tween _animationDelayTween;
    cv::WeakRef<Ball> _lastThrownBall;
};

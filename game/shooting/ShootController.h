#pragma once
// A player's shot, on every player: Shoot(machine) starts the shooting animation, decides the shot
// at once from the player's accuracy controller (a miss? perfect?), gives the user's haptics, and
// after the animation's delay counts the attempt and throws a pooled ball from the hand at the
// perfect point, a make point or a miss point.
//
// A shot is pending from Shoot until its delayed throw runs. Disabling the component kills the
// pending throw (no ball, no attempt; the shot number has already advanced). A second Shoot before
// the delay has passed starts a second pending throw: both throw, and only the later one is the
// pending one that disabling kills.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/lifetime.h"
#include "platform/tween/tween.h"

class Ball;
class Player;
class PlayerAnimationController;
class PlayerSweatingController;
class ShootAccuracyController;
class ShootTargetAreaController;
class StateMachine;

class ShootController : public cv::Component {
public:
    // Authored: the hand; a thrown ball starts at its world position (the player's own without it).
    cv::Transform* m_copyBall = nullptr;

    // Starts a shot; the user's release and the opponent's shooting loop call it.
    void Shoot(StateMachine& machine);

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
    // True from Shoot until its delayed throw has run or was killed.
    [[nodiscard]] bool IsShotPending() const { return _animationDelayTween.is_active(); }

protected:
    void awake() override;
    void on_disable() override { _animationDelayTween.kill(); }

private:
    int _shootIndex = 0;
    Player* _player = nullptr;
    ShootAccuracyController* _accuracyController = nullptr;
    PlayerAnimationController* _animationController = nullptr;
    PlayerSweatingController* _sweatingController = nullptr;
    StateMachine* _shotMachine = nullptr;  // the machine of the pending throw
    cv::Tween _animationDelayTween;
    cv::WeakRef<Ball> _lastThrownBall;
};

#pragma once
// The thrown ball. It flies a scripted arc (BallThrowController), turns into a free rigid body late
// in the flight (BallPhysicController), scores by entering the hoop (BallHoopSubscriber registers
// it with the net) and shows its trail or fire (BallEffectController); those four sit on the same
// object. Once its flight ends on a hittable object it goes back to its player's pool 2 s later,
// lying wherever physics left it.
//
// States: new (from the pool: IsPerfect set, the rest clear, physics off), in flight (after
// InitBall and Throw), finished (flight ended: IsActive clear, return to the pool pending), pooled.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/lifetime.h"
#include "platform/tween/tween.h"

class BallEffectController;
class BallHoopSubscriber;
class BallPhysicController;
class BallThrowController;
class Player;

class Ball : public cv::Component {
public:
    // Seconds of unscaled time between the end of a flight and the return to the pool.
    static constexpr float POOLING_DELAY = 2.0f;

    // Notification hooks with the thrower: a user's ball scored (perfect or not), or any ball ended
    // its flight on a hittable object. Scoring does not depend on them.
    inline static cv::Event<Player*> PerfectBasket;
    inline static cv::Event<Player*> SuccessBasket;
    inline static cv::Event<Player*> FailBasket;

    // The flight parameter of each physics step of the flight, unclamped (it grows past 1).
    cv::Event<float> ThrowUpdate;
    // Once, the first time a flight of this ball reaches t = 1.
    cv::Event<> ThrowComplete;

    // From InitBall until the flight ends on a hittable object.
    bool IsActive = false;
    // Floor contacts that may still play a bounce sound.
    int BounceCountWithSound = 0;
    // The shot was decided as a make.
    bool IsSuccess = false;
    // The shot was decided as perfect.
    bool IsPerfect = true;
    // The rim has shaken the hoop for this throw. The rim is a ring of hittable segments and a
    // ball touches several of them in one hit: the throw counts its rim contact once.
    bool HasShakenHoop = false;

    // Who threw it; null before the first throw or once that player is gone.
    [[nodiscard]] Player* SourcePlayer() const { return _sourcePlayer.get(); }

    // Prepares the ball for a throw by sourcePlayer.
    void InitBall(bool isShotFail, bool isShotPerfect, Player* sourcePlayer);
    // Hands the ball back to its thrower's pool POOLING_DELAY seconds from now (unscaled); a return
    // already pending is replaced.
    void AddToPoolWithDelay();
    [[nodiscard]] bool IsPoolReturnPending() const { return _poolingDelayTween.is_active(); }
    [[nodiscard]] bool IsBallBelongToUserPlayer() const;

    void OnThrowUpdate(float clampedTime) { ThrowUpdate.raise(clampedTime); }
    void OnThrowComplete() { ThrowComplete.raise(); }
    // PerfectBasket or SuccessBasket, for a user's ball only.
    void OnUserBasket();
    void OnShootMissed() { FailBasket.raise(SourcePlayer()); }

    [[nodiscard]] BallThrowController* GetBallThrowController() const { return _ballThrowController; }
    [[nodiscard]] BallPhysicController* GetBallPhysicController() const { return _ballPhysicController; }
    [[nodiscard]] BallHoopSubscriber* GetBallHoopSubscriber() const { return _ballHoopSubscriber; }
    [[nodiscard]] BallEffectController* GetBallEffectController() const { return _ballEffectController; }

protected:
    void awake() override;
    void on_disable() override { _poolingDelayTween.kill(); }

private:
    void ReturnToPool();

    BallThrowController* _ballThrowController = nullptr;
    BallPhysicController* _ballPhysicController = nullptr;
    BallHoopSubscriber* _ballHoopSubscriber = nullptr;
    BallEffectController* _ballEffectController = nullptr;
    cv::Tween _poolingDelayTween;
    cv::WeakRef<Player> _sourcePlayer;
};

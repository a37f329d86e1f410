#pragma once
// On the match button: a glint every 1 to 3 s while it is shown, and a swell (yoyo, forever)
// while the user is strong enough for the current opponent, checked on every purchase and every
// level start.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

class ShineEffect;
class UserPlayer;

class MatchButtonAnimator : public cv::Component {
public:
    static constexpr float SHINE_WAIT_MIN = 1.0f;
    static constexpr float SHINE_WAIT_MAX = 3.0f;

    float m_targetScale = 1.12f;
    cv::Ease m_swellingEase = cv::Ease::InOutSine;
    float m_swellDuration = 0.45f;
    // The button's streak.
    ::ShineEffect* _shineEffect = nullptr;

    // Restarts the swell if the user is strong enough for the current opponent, else stops it.
    void SwellAnim();
    // The glint loop, replacing a running one.
    void ShineEffect();
    void StopShineLoop();

    [[nodiscard]] bool IsSwelling() const { return m_swellTween.is_active(); }
    [[nodiscard]] bool IsShineLooping() const;

protected:
    void on_enable() override;
    void on_disable() override;
    void start() override;

private:
    cv::Routine ShineRoutine();

    cv::Tween m_swellTween;
    ::UserPlayer* _player = nullptr;
    cv::RoutineHandle _shineEnumerator;
    cv::ScopedSubscription _upgraded;
    cv::ScopedSubscription _levelStart;
};

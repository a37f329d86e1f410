#pragma once
// Drives a player's character animator: the shot, the idle and exhausted poses, the versus
// screen's gestures, the muscle pose, and the animation speed that drops with fatigue. The
// animator's states, its clip named "Basket" (the shot itself) and its transitions are authored.
//
// A shot started while the "Basket" clip is still playing (a shot right after a shot) reaches its
// release sooner: GetShootDelay() answers 0.16 s then, 0.2 s from any other clip.
#include <string>

#include "platform/core/component.h"
#include "platform/core/name_id.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"

namespace cv {
class Animator;
class ParticleSystem;
}  // namespace cv

class PlayerAnimationController : public cv::Component {
public:
    static constexpr const char* BASKET_CLIP = "Basket";
    // Seconds after a shot until the return to the idle or exhausted pose.
    static constexpr float RETURN_IDLE_DELAY = 0.6f;
    static constexpr float SHOOT_DELAY_FROM_BASKET = 0.16f;
    // The float just below 0.2, as the shot's timing has always used.
    static constexpr float SHOOT_DELAY = 0.199999988f;
    // Gesture indices run from 0 to GESTURE_COUNT - 1; -1 is none.
    static constexpr int GESTURE_COUNT = 11;
    static constexpr float GESTURE_MIN_WAIT = 3.0f;
    static constexpr float GESTURE_MAX_WAIT = 6.0f;

    // The authored animator's parameters.
    static constexpr cv::NameId Shoot = cv::name_id("Shoot");
    static constexpr cv::NameId Exhaust = cv::name_id("Exhaust");
    static constexpr cv::NameId Idle = cv::name_id("Idle");
    static constexpr cv::NameId GestureIndex = cv::name_id("GestureIndex");
    static constexpr cv::NameId ShowMuscle = cv::name_id("ShowMuscle");
    static constexpr cv::NameId Transition = cv::name_id("Transition");
    static constexpr cv::NameId TransitionSpeed = cv::name_id("TransitionSpeed");

    // Authored.
    cv::Animator* m_playerAnimator = nullptr;
    cv::ParticleSystem* m_upgradeParticle = nullptr;

    // The shot's trigger, and after RETURN_IDLE_DELAY the idle pose (idleAfterShoot) or the
    // exhausted one.
    void ShootAnim(bool idleAfterShoot);
    // Seconds from the shot's start to the ball's release, by the clip the last shot started from.
    [[nodiscard]] float GetShootDelay() const;
    // TransitionSpeed = 2 × speedMultiplier.
    void SetTransitionSpeed(float speedMultiplier);
    void IdleAnim();
    void ExhaustAnim();
    void TransitionAnim();
    void ShowMuscleAnim();
    // Restarts the gesture loop: a random gesture for one frame, then a 3 to 6 s pause, again.
    void SetRandomGestureAnim();
    // Stops the loop; GestureIndex keeps its value of that moment.
    void StopRandomGesture();
    void PlayUpgrade();
    // The clip playing on the base layer (the source's during a blend); empty without an animator.
    [[nodiscard]] const std::string& GetCurrentAnimationClip() const;

    // The gesture loop is running.
    [[nodiscard]] bool IsGesturing() const;
    [[nodiscard]] float DefaultTransitionSpeed() const { return _defaultTransitionSpeed; }

protected:
    void on_disable() override { _returnIdleAnimTween.kill(); }

private:
    cv::Routine RandomGesture();

    float _defaultTransitionSpeed = 2.0f;
    cv::Tween _returnIdleAnimTween;
    bool _isTranslatedFromOtherAnimations = false;
    cv::RoutineHandle _gestureRoutine;
};

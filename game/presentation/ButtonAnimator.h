#pragma once
// ButtonAnimator: the press animation of a button. It only scales the button's transform; the
// button's click handling is untouched.
//
//   press (only while the button's own interactable flag is set): shrink to DownScale over
//     AnimDuration / 2 with InFlash;
//   release (while interactable, or after an accepted press): grow to UpScale over AnimDuration / 4
//     with OutFlash, then back to 1 over the same time with InFlash, then the press is over.
// So a button made non-interactable while held still springs back, and one pressed while
// non-interactable does not move at all. A new press or release replaces the step under way, so
// a quick second press is not undone by the first release's spring-back.
#include "platform/core/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_events.h"

class ButtonAnimator : public cv::Component,
                       public cv::ui::PointerDownHandler,
                       public cv::ui::PointerUpHandler {
public:
    static constexpr float DownScale = 0.96f;
    static constexpr float UpScale = 1.02f;
    static constexpr float AnimDuration = 0.4f;

    void on_pointer_down(const cv::ui::PointerEventData& data) override;
    void on_pointer_up(const cv::ui::PointerEventData& data) override;

    // From an accepted press until the release animation has finished.
    bool Activated() const { return _activated; }

protected:
    void awake() override;

private:
    bool ButtonInteractable() const;
    cv::Tween ScaleTo(float scale, float duration, cv::Ease ease);

    cv::Transform* _buttonTransform = nullptr;
    cv::ui::Button* _button = nullptr;
    bool _activated = false;
    cv::Tween _tween;  // the step under way
};

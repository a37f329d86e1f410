#pragma once
// AnimatedText: the base of the feedback texts that pop up during play. Each rests at scale 0 when
// hidden and grows with its own animation when shown.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

class AnimatedText : public cv::Component {
public:
    // The running tween, if any.
    cv::Tween TextTween;
    // Scene values: the grow animation's easing and seconds.
    cv::Ease m_animEase = cv::Ease::OutBack;
    float m_duration = 0.3f;

    virtual void ShowText() = 0;
    virtual void HideText() = 0;

protected:
    // Points the object's forward axis at the main camera; nothing when the scene has none.
    void FaceMainCamera();
    void SetUniformScale(float scale);
};

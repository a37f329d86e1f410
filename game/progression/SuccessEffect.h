#pragma once
// A pop effect: the element appears at a point, swells to its target scale and shrinks away.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

class SuccessEffect : public cv::Component {
public:
    static constexpr float HOLD_TIME = 0.1f;
    static constexpr float SHRINK_TIME = 0.19f;

    // Scene values.
    cv::Ease m_ease = cv::Ease::OutBack;
    float m_duration = 0.25f;
    float m_targetScale = 1.0f;

    // Pops at local (pos.x, pos.y, 0), cutting a running pop short.
    void SuccessAnim(glm::vec2 pos);

protected:
    void awake() override;
    void on_disable() override;

private:
    cv::Tween _tween;
};

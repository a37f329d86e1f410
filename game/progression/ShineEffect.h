#pragma once
// A light streak that sweeps over an element: the streak is this component's own rectangle,
// moved from m_shineStart to m_shineEnd (anchored positions) in m_duration seconds. Put it under
// a RectMask so that the streak shows only over the element it crosses.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"

namespace cv::ui {
class RectTransform;
}

class ShineEffect : public cv::Component {
public:
    static constexpr float LOOP_WAIT_MIN = 0.8f;  // seconds between two shines of the loop
    static constexpr float LOOP_WAIT_MAX = 2.0f;

    glm::vec2 m_shineStart{-300.0f, 0.0f};
    glm::vec2 m_shineEnd{300.0f, 0.0f};
    float m_duration = 0.6f;

    // One sweep from the start; a running sweep is dropped first.
    void Shine();
    // Sweeps forever, a random 0.8 to 2 s apart; a running loop is replaced.
    void ShineLoop();

    [[nodiscard]] bool IsShining() const { return _shineTween.is_active(); }
    [[nodiscard]] bool IsLooping() const;

protected:
    void awake() override;
    void on_disable() override;

private:
    cv::Routine ShineRepeat();

    cv::ui::RectTransform* _rectTransform = nullptr;
    cv::Tween _shineTween;
    cv::RoutineHandle _shineEnumerator;
};

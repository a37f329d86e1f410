#include "game/presentation/SlowDownText.h"

#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"

void SlowDownText::ShowText() {
    HideText();
    // The grow is TextTween too, so a hide during it also stops the pulse from starting.
    TextTween =
        cv::tween::scale_uniform(transform(), 1.0f, m_duration).set_ease(m_animEase).on_complete([this] {
            TextTween = cv::tween::scale_uniform(transform(), m_targetScale, m_duration)
                            .set_ease(m_animEase)
                            .set_loops(-1, cv::LoopType::Yoyo);
        });
}

void SlowDownText::HideText() {
    SetUniformScale(0.0f);
    TextTween.kill();
}

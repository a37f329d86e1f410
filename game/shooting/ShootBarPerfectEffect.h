#pragma once
// The meter's perfect-shot flash: an overlay that sweeps up from the charge of the release to
// the top and fades away.
#include "platform/core/component.h"
#include "platform/core/lifetime.h"
#include "platform/tween/tween.h"

namespace cv::ui {
class Image;
}

class ShootBarPerfectEffect : public cv::Component {
public:
    // Authored.
    cv::ui::Image* m_greenEffectImage = nullptr;  // filled overlay
    float m_fillDuration = 0.15f;                 // seconds
    float m_disappearDuration = 2.0f;             // seconds
    float m_maxAlphaAmount = 1.0f;

    void PerfectEffect(float whiteFillAmount);
    void EnablePerfectEffect(float whiteFillAmount);
    void DisablePerfectEffect();
    void SetAlpha(float alpha);

    [[nodiscard]] bool IsPlaying() const { return _perfectEffectSeq.is_active(); }

protected:
    void on_disable() override { _perfectEffectSeq.kill(); }

private:
    // The fade starts this long after the sweep.
    static constexpr float FADE_DELAY = 0.2f;

    // The overlay the running effect was started on, while it lives.
    [[nodiscard]] cv::ui::Image* LiveImage() const;

    cv::Sequence _perfectEffectSeq;
    cv::Lifetime _imageLife;
};

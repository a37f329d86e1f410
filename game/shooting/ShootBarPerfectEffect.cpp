#include "game/shooting/ShootBarPerfectEffect.h"

#include "platform/tween/tweens.h"
#include "platform/ui/image.h"

void ShootBarPerfectEffect::PerfectEffect(float whiteFillAmount) {
    _perfectEffectSeq.kill();
    EnablePerfectEffect(whiteFillAmount);
}

void ShootBarPerfectEffect::EnablePerfectEffect(float whiteFillAmount) {
    _perfectEffectSeq.kill();
    if (!m_greenEffectImage) return;
    cv::ui::Image* image = m_greenEffectImage;
    const cv::Lifetime imageLife = image->lifetime();
    _perfectEffectSeq = cv::tween::sequence();
    SetAlpha(m_maxAlphaAmount);
    // Sweep and fade run together; the fade waits a moment so the full bar is seen.
    _perfectEffectSeq
        .insert(0.0f, cv::tween::value_float(whiteFillAmount, 1.0f, m_fillDuration,
                                             [image, imageLife](float fill) {
                                                 if (!imageLife.expired()) image->set_fill_amount(fill);
                                             }))
        .insert(FADE_DELAY, cv::tween::to_float(
                                [image, imageLife] { return imageLife.expired() ? 0.0f : image->alpha(); },
                                [image, imageLife](float alpha) {
                                    if (!imageLife.expired()) image->set_alpha(alpha);
                                },
                                0.0f, m_disappearDuration));
    _perfectEffectSeq.set_link(lifetime());
}

void ShootBarPerfectEffect::DisablePerfectEffect() {
    _perfectEffectSeq.kill();
    SetAlpha(0.0f);
    if (m_greenEffectImage) m_greenEffectImage->set_fill_amount(0.0f);
}

void ShootBarPerfectEffect::SetAlpha(float alpha) {
    if (m_greenEffectImage) m_greenEffectImage->set_alpha(alpha);
}

/*
 * Plays the flash as one tween sequence that drives the overlay's fill and alpha. Starting it
 * again first kills the running sequence, so two never write to the overlay together. The steps
 * reach the image through LiveImage, because the overlay can be destroyed before this component
 * is.
 */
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
    // Taken anew at each start, since LiveImage judges the overlay by this lifetime; without it
    // the steps would not know the image they may write to.
    _imageLife = m_greenEffectImage->lifetime();
    _perfectEffectSeq = cv::tween::sequence();
    // With the default durations the sweep ends at 0.15 s, the fade runs from 0.2 s to 2.2 s, and
    // the sequence ends there.
    SetAlpha(m_maxAlphaAmount);
    // Sweep and fade run together; the fade waits a moment so the full bar is seen. The steps hold
    // only this (the sequence ends with it): a bigger capture would allocate on every perfect shot.
    _perfectEffectSeq
        .insert(0.0f, cv::tween::value_float(whiteFillAmount, 1.0f, m_fillDuration,
                                             [this](float fill) {
                                                 if (cv::ui::Image* image = LiveImage())
                                                     image->set_fill_amount(fill);
                                             }))
        .insert(FADE_DELAY, cv::tween::to_float(
                                [this] {
                                    const cv::ui::Image* image = LiveImage();
                                    return image ? image->alpha() : 0.0f;
                                },
                                [this](float alpha) {
                                    if (cv::ui::Image* image = LiveImage()) image->set_alpha(alpha);
                                },
                                0.0f, m_disappearDuration));
    _perfectEffectSeq.set_link(lifetime());
}

void ShootBarPerfectEffect::DisablePerfectEffect() {
    // Killed before the overlay is cleared, or a later step could write its fill or alpha back.
    _perfectEffectSeq.kill();
    SetAlpha(0.0f);
    if (m_greenEffectImage) m_greenEffectImage->set_fill_amount(0.0f);
}

cv::ui::Image* ShootBarPerfectEffect::LiveImage() const {
    // The raw pointer does not become null when the image is destroyed, so the lifetime is tested
    // instead.
    return _imageLife.expired() ? nullptr : m_greenEffectImage;
}

void ShootBarPerfectEffect::SetAlpha(float alpha) {
    if (m_greenEffectImage) m_greenEffectImage->set_alpha(alpha);
}

#include "game/progression/CardPowerVisualController.h"

#include "game/presentation/RandomExtensions.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

void CardPowerVisualController::awake() {
    ColorCycle();
}

void CardPowerVisualController::on_destroy() {
    _colorTween.kill();
    _scaleTween.kill();
}

void CardPowerVisualController::ColorCycle() {
    _colorTween.kill();
    const glm::vec4* color = RandomExtensions::GetRandom(m_colors);
    if (!m_powerText || !color) return;
    // The label is held weakly in a member, so the callbacks capture only `this` and fit the
    // callback's own storage: a cycle allocates nothing.
    _powerText = cv::WeakRef<cv::ui::Text>(m_powerText, m_powerText->lifetime());
    _colorTween = cv::tween::to_color([this] { return _powerText ? _powerText->color() : glm::vec4(1.0f); },
                                      [this](glm::vec4 c) {
                                          if (cv::ui::Text* label = _powerText.get()) label->set_color(c);
                                      },
                                      *color, COLOR_SECONDS)
                      .set_link(lifetime())
                      .on_complete([this] { ColorCycle(); });
}

cv::Tween CardPowerVisualController::ScaleAnim() {
    _scaleTween.kill();
    if (!m_textHolder) return {};
    // From wherever the last pulse left it: a figure counting fast stays swollen until it stops.
    auto pulse = cv::tween::sequence();
    pulse.append(cv::tween::scale_uniform(*m_textHolder, PULSE_SCALE, PULSE_HALF_SECONDS))
        .append(cv::tween::scale_uniform(*m_textHolder, 1.0f, PULSE_HALF_SECONDS));
    pulse.set_link(lifetime());
    _scaleTween = pulse;
    return _scaleTween;
}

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
    cv::ui::Text* text = m_powerText;
    const glm::vec4* color = RandomExtensions::GetRandom(m_colors);
    if (!text || !color) return;
    const cv::Lifetime textLife = text->lifetime();
    _colorTween =
        cv::tween::to_color([text, textLife] { return textLife.expired() ? glm::vec4(1.0f) : text->color(); },
                            [text, textLife](glm::vec4 c) {
                                if (!textLife.expired()) text->set_color(c);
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

#include "game/presentation/ButtonAnimator.h"

#include "platform/tween/tweens.h"

namespace {

// The field's tween libraries count flashes in whole numbers, so the default 1.70158 plays as one
// flash: straight to the end value. Ours takes the fraction as given; say one.
constexpr float FLASHES = 1.0f;

}  // namespace

void ButtonAnimator::awake() {
    _buttonTransform = &transform();
    _button = get_component<cv::ui::Button>();
}

bool ButtonAnimator::ButtonInteractable() const {
    return _button && _button->interactable();
}

cv::Tween ButtonAnimator::ScaleTo(float scale, float duration, cv::Ease ease) {
    return cv::tween::scale_uniform(*_buttonTransform, scale, duration)
        .set_ease(ease, FLASHES)
        .set_link(lifetime());
}

void ButtonAnimator::on_pointer_down(const cv::ui::PointerEventData& /*data*/) {
    if (!ButtonInteractable()) return;
    _activated = true;
    _tween.kill();
    _tween = ScaleTo(DownScale, AnimDuration / 2.0f, cv::Ease::InFlash);
}

void ButtonAnimator::on_pointer_up(const cv::ui::PointerEventData& /*data*/) {
    if (!ButtonInteractable() && !_activated) return;
    _tween.kill();
    _tween = ScaleTo(UpScale, AnimDuration / 4.0f, cv::Ease::OutFlash).on_complete([this] {
        _tween =
            ScaleTo(1.0f, AnimDuration / 4.0f, cv::Ease::InFlash).on_complete([this] { _activated = false; });
    });
}

/*
 * Shows the stamina left as a bar whose fill and colour are both set from one value, and switches
 * its visibility through the canvas group's alpha. Without an image or a canvas group the setters
 * do nothing and the getters return zero.
 */
#include "game/shooting/StaminaBarCanvasController.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

void StaminaBarCanvasController::awake() {
    _canvasGroup = get_component<cv::ui::CanvasGroup>();
    SetBar(1.0f);
    ShowBar();
}

void StaminaBarCanvasController::SetBar(float t) {
    if (!m_barImage) return;
    // The image keeps its fill within 0..1; the colour reads the gradient, which clamps too.
    m_barImage->set_fill_amount(t);
    // The gradient runs the other way from the fill: t = 0.25 fills a quarter and takes the colour
    // at 0.75.
    m_barImage->set_color(m_staminaGradientColor.evaluate(1.0f - t));
}

void StaminaBarCanvasController::ShowBar() {
    if (_canvasGroup) _canvasGroup->set_alpha(1.0f);
}

void StaminaBarCanvasController::HideBar() {
    if (_canvasGroup) _canvasGroup->set_alpha(0.0f);
}

float StaminaBarCanvasController::FillAmount() const {
    return m_barImage ? m_barImage->fill_amount() : 0.0f;
}

glm::vec4 StaminaBarCanvasController::BarColor() const {
    return m_barImage ? m_barImage->color() : glm::vec4{0.0f};
}

float StaminaBarCanvasController::CanvasAlpha() const {
    return _canvasGroup ? _canvasGroup->alpha() : 0.0f;
}

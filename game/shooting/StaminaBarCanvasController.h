#pragma once
// The user's stamina bar: a horizontal fill of the stamina left, coloured from the stamina
// gradient (fresh at 0, spent at 1). Shown from creation; the training state shows and hides it
// at its enter and exit. Show and hide are instant (canvas alpha 1 or 0).
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/gradient.h"

namespace cv::ui {
class CanvasGroup;
class Image;
}  // namespace cv::ui

class StaminaBarCanvasController : public cv::Component {
public:
    // Authored.
    cv::ui::Image* m_barImage = nullptr;  // filled image
    cv::Gradient m_staminaGradientColor;  // t = spent fraction

    // Fill = t (the stamina left, 0 to 1), colour = the gradient at 1 - t.
    void SetBar(float t);
    void ResetBar() { SetBar(1.0f); }
    void ShowBar();
    void HideBar();

    [[nodiscard]] float FillAmount() const;
    [[nodiscard]] glm::vec4 BarColor() const;
    [[nodiscard]] float CanvasAlpha() const;

protected:
    void awake() override;

private:
    cv::ui::CanvasGroup* _canvasGroup = nullptr;
};

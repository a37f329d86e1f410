#pragma once
// The card's general-power figure: its label's colour drifts from one authored colour to another
// for as long as it is active, and ScaleAnim() gives the figure a quick pulse (each counted value
// of the card's refresh pulses it).
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/lifetime.h"
#include "platform/tween/tween.h"
#include "platform/ui/forward.h"

class CardPowerVisualController : public cv::Component {
public:
    static constexpr float COLOR_SECONDS = 1.2f;
    static constexpr float PULSE_SCALE = 1.45f;
    static constexpr float PULSE_HALF_SECONDS = 0.1f;

    cv::ui::Text* m_powerText = nullptr;
    cv::Transform* m_textHolder = nullptr;
    std::vector<glm::vec4> m_colors;

    // Up to 1.45 in 0.1 s and back to 1 in 0.1 s; a running pulse is dropped first.
    cv::Tween ScaleAnim();

    [[nodiscard]] bool IsPulsing() const { return _scaleTween.is_active(); }

protected:
    void awake() override;
    void on_destroy() override;

private:
    // Tints towards a random colour of the list, then starts the next one.
    void ColorCycle();

    cv::WeakRef<cv::ui::Text> _powerText;
    cv::Tween _colorTween;
    cv::Tween _scaleTween;
};

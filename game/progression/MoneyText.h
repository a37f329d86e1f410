#pragma once
// The floating "+money" text over the hoop after a basket: grows to a slightly random scale,
// stays a moment, shrinks away. It always stands on the court's x = 8 plane, whatever the spawn
// point's x, and turns to the main camera.
#include <glm/vec3.hpp>

#include "game/presentation/AnimatedText.h"

namespace cv::ui {
class Text;
}

class MoneyText : public AnimatedText {
public:
    static constexpr float TEXT_X = 8.0f;
    static constexpr float DURATION_RANDOMNESS = 0.35f;
    static constexpr float SCALE_RANDOMNESS = 0.3f;
    static constexpr float LIFE_TIME = 0.3f;
    static constexpr float DISAPPEAR_DURATION = 0.3f;

    float m_targetScale = 1.0f;
    // The world-space text element; the one on this object when left unset.
    cv::ui::Text* m_text = nullptr;

    void InitText(glm::vec3 spawnPoint, int moneyAmount);
    void ShowText() override {}
    void HideText() override;

    [[nodiscard]] bool IsPlaying() const { return _pointTextSeq.is_active(); }

protected:
    void awake() override;
    void on_disable() override { HideText(); }

private:
    cv::Sequence _pointTextSeq;
};

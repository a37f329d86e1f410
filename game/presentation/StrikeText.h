#pragma once
// The perfect-streak counter text. It is kept reset between matches; nothing grows it today, so
// showing it does nothing.
#include <glm/vec4.hpp>

#include "game/presentation/AnimatedText.h"
#include "platform/core/event.h"

namespace cv::ui {
class Text;
}

class StrikeText : public AnimatedText {
public:
    float m_targetScale = 1.0f;
    glm::vec4 m_maxStrikeCountColor{1.0f, 0.82f, 0.0f, 1.0f};

    int StrikeCount() const { return _strikeCount; }

    void ShowText() override {}
    void HideText() override { ResetStrike(); }
    void ResetStrike();
    // Grows with the streak: lerp(1, count, 0.4), at most 1.5.
    [[nodiscard]] float GetTargetScale() const;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    glm::vec4 _defaultColor{1.0f};
    cv::ui::Text* _text = nullptr;
    int _strikeCount = 0;
    cv::ScopedSubscription _matchFinished;
};

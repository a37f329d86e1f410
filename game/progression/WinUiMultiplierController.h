#pragma once
// One zone of the win screen's multiplier bar: the needle angles it covers, its multiplier and its
// label, which grows and lights up while the needle is inside.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace cv::ui {
class Text;
}

class WinUiMultiplierController : public cv::Component {
public:
    static constexpr float AnimationTime = 0.1f;

    // Scene values.
    cv::ui::Text* Tmp = nullptr;
    glm::vec4 ActiveColor{1.0f, 0.86f, 0.2f, 1.0f};
    glm::vec4 PassiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    float ActiveScale = 1.3f;
    // Degrees (-180 ... 180): the zone holds needle angles a with ActiveSpace.y < a <= ActiveSpace.x.
    glm::vec2 ActiveSpace{0.0f, 0.0f};
    int m_multiplier = 1;

    // The active look, once: label to ActiveScale and ActiveColor over AnimationTime.
    void SetActiveText();
    // The passive look, once: label to scale 1 and PassiveColor.
    void DeActiveText();
    [[nodiscard]] bool IsValueInActiveSpace(float value) const;
    [[nodiscard]] int GetMultiplier() const { return m_multiplier; }
    [[nodiscard]] bool IsActive() const { return _isActive; }

protected:
    // Every label starts in the passive look.
    void awake() override;

private:
    bool _isActive = false;
};

#pragma once
// One toggle of the settings panel: its background, icon, label colour and state word show the
// state, and its button carries exactly one click action, bound to the state it shows.
#include <functional>
#include <glm/vec4.hpp>

#include "game/presentation/SettingsType.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace cv::ui {
class Button;
class Image;
class Text;
}  // namespace cv::ui

class SettingsButtonComponent : public cv::Component {
public:
    static constexpr const char* ON_BACKGROUND = "btn_med_green_30px";
    static constexpr const char* OFF_BACKGROUND = "btn_med_gray_30px";
    // The state word's colours: dark enough on the light plate in either state.
    static constexpr glm::vec4 STATE_ON_COLOR{0.05f, 0.45f, 0.2f, 1.0f};
    static constexpr glm::vec4 STATE_OFF_COLOR{0.3f, 0.3f, 0.33f, 1.0f};

    // Scene values.
    cv::ui::Image* m_icon = nullptr;
    cv::ui::Text* m_text = nullptr;
    cv::ui::Text* m_state = nullptr;  // "ON" or "OFF", so the state does not rest on colour alone
    cv::ui::Image* m_buttonImage = nullptr;
    cv::ui::Button* m_button = nullptr;

    void Init(bool isOn, SettingsType type, std::function<void()> onClick);
    // Icon and label of the type in that state; a type outside the three changes nothing.
    void SetTypes(SettingsType type, bool isOn);

    [[nodiscard]] glm::vec4 OnColor() const { return _onColor; }
    [[nodiscard]] glm::vec4 OffColor() const { return _offColor; }

private:
    glm::vec4 _onColor{0.0f, 0.61f, 0.48f, 1.0f};
    glm::vec4 _offColor{0.54f, 0.54f, 0.54f, 1.0f};
    cv::ScopedSubscription _click;
};

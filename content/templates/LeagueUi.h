#pragma once
// Small builders the league's and result's screens share, over the feedback screens' blocks.
#include <string>

#include "content/templates/FeedbackUi.h"

namespace templates::league_ui {

namespace ui = feedback_ui;
using Align = cv::ui::Text::Alignment;

inline constexpr glm::vec4 PANEL{0.07f, 0.09f, 0.15f, 0.86f};
inline constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 GOLD{1.0f, 0.84f, 0.3f, 1.0f};
inline constexpr glm::vec4 MUTED{0.72f, 0.76f, 0.84f, 1.0f};
inline constexpr const char* GREEN_BUTTON = "btn_med_green_30px";
inline constexpr const char* GREY_BUTTON = "btn_med_gray_30px";

// A text in its own alignment.
inline cv::ui::Text& Caption(cv::SceneObject& parent, const std::string& name, const ui::Place& place,
                             const std::string& text, float size, glm::vec4 color = glm::vec4(1.0f),
                             Align align = Align::Center) {
    cv::ui::Text& label = ui::Text(parent, name, place, text, size, color);
    label.set_alignment(align);
    return label;
}

// A picture that lets touches through to what lies under it.
inline cv::ui::Image& Picture(cv::SceneObject& parent, const std::string& name, const ui::Place& place,
                              const std::string& sprite, glm::vec4 color = glm::vec4(1.0f)) {
    cv::ui::Image& image = ui::Image(parent, name, place, sprite, color);
    image.set_raycast_target(false);
    return image;
}

// Everything below the money bar (which keeps the top 160 units) darkened.
inline cv::ui::Image& Dimmer(cv::SceneObject& canvas, float alpha = DIM.a) {
    return Picture(canvas, "Dim", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, -160.0f}, {0.0f, 0.0f}},
                   "", {DIM.r, DIM.g, DIM.b, alpha});
}

// A button with its label over the whole of it.
inline cv::ui::Button& LabelledButton(cv::SceneObject& parent, const std::string& name,
                                      const ui::Place& place, const char* sprite, const std::string& text,
                                      float size) {
    cv::ui::Button& button = ui::Button(parent, name, place, sprite);
    Caption(button.object(), "Label", ui::Stretch(), text, size);
    return button;
}

}  // namespace templates::league_ui

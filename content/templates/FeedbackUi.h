#pragma once
// Building blocks of the feedback screens: canvases and elements placed by anchors, pivot, size and
// position, in canvas units of the 1080 x 1920 reference screen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace templates::feedback_ui {

struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100.0f};
    glm::vec2 position{0.0f};
};

// A root canvas; `hidden` leaves it as a CanvasController screen rests when hidden.
inline cv::SceneObject& Canvas(cv::SceneObject& parent, const std::string& name, int sortOrder, bool hidden) {
    cv::SceneObject& o = parent.scene().create_object(name, &parent);
    o.set_layer(cv::kUiLayer);
    auto& canvas = o.add_component<cv::ui::Canvas>();
    canvas.set_sort_order(sortOrder);
    // Between width and height, but never narrower than the reference: from 9:16 to 9:21 every
    // piece laid out on the reference screen stays across the screen.
    auto& scaler = o.add_component<cv::ui::CanvasScaler>();
    scaler.set_match_width_or_height(0.5f);
    scaler.set_keep_reference_width(true);
    o.add_component<cv::ui::RectTransform>();
    auto& group = o.add_component<cv::ui::CanvasGroup>();
    if (hidden) {
        canvas.set_enabled(false);
        group.set_alpha(0.0f);
        group.set_blocks_raycasts(false);
        group.set_interactable(false);
    }
    return o;
}

inline cv::SceneObject& Element(cv::SceneObject& parent, const std::string& name, const Place& place) {
    cv::SceneObject& o = parent.scene().create_object(name, &parent);
    o.set_layer(cv::kUiLayer);
    auto& rt = o.add_component<cv::ui::RectTransform>();
    rt.set_anchors(place.anchorMin, place.anchorMax);
    rt.set_pivot(place.pivot);
    rt.set_size_delta(place.size);
    rt.set_anchored_position(place.position);
    return o;
}

inline cv::ui::Image& Image(cv::SceneObject& parent, const std::string& name, const Place& place,
                            const std::string& sprite, glm::vec4 color = glm::vec4(1.0f)) {
    auto& image = Element(parent, name, place).add_component<cv::ui::Image>();
    image.set_sprite(sprite);
    image.set_color(color);
    return image;
}

// Texts take no touches, so buttons under them stay clickable.
inline cv::ui::Text& Text(cv::SceneObject& parent, const std::string& name, const Place& place,
                          const std::string& text, float fontSize, glm::vec4 color = glm::vec4(1.0f)) {
    auto& t = Element(parent, name, place).add_component<cv::ui::Text>();
    t.set_text(text);
    t.set_font_size(fontSize);
    t.set_color(color);
    t.set_alignment(cv::ui::Text::Alignment::Center);
    t.set_raycast_target(false);
    return t;
}

// An image that is also a button.
inline cv::ui::Button& Button(cv::SceneObject& parent, const std::string& name, const Place& place,
                              const std::string& sprite, glm::vec4 color = glm::vec4(1.0f)) {
    cv::ui::Image& image = Image(parent, name, place, sprite, color);
    return image.object().add_component<cv::ui::Button>();
}

inline Place Stretch() {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
}

}  // namespace templates::feedback_ui

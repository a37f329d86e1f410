#pragma once
// Graphic: what images and texts share: a colour and whether the element takes pointer hits.
//
// A graphic is hit by the event system's raycast when raycast_target is set, the component is
// enabled on an active object with a RectTransform, every canvas above it is enabled, and the
// groups above it block raycasts (event_system.h). Its colour's alpha does not matter for hits.
#include <glm/vec4.hpp>

#include "platform/core/scene_object.h"

namespace cv::ui {

class Graphic : public Component {
public:
    // Linear rgba, each in [0, 1].
    glm::vec4 color() const { return color_; }
    void set_color(glm::vec4 color) { color_ = color; }
    float alpha() const { return color_.a; }
    void set_alpha(float alpha) { color_.a = alpha; }

    bool raycast_target() const { return raycast_target_; }
    void set_raycast_target(bool value) { raycast_target_ = value; }

    // Alpha as drawn: the colour's alpha times the groups' alpha.
    [[nodiscard]] float drawn_alpha() const;

private:
    glm::vec4 color_{1.0f};
    bool raycast_target_ = true;
};

}  // namespace cv::ui

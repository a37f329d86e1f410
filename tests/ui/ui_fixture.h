#pragma once
// A real engine with the pointer input, a manual finger and builders for canvases and elements.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace uitest {

constexpr double FRAME = 1.0 / 60.0;

class UiTest : public ::testing::Test {
protected:
    cv::SceneObject& make_canvas(const std::string& name, int sort_order = 0) {
        cv::SceneObject& o = scene_.create_object(name);
        o.set_layer(cv::kUiLayer);
        o.add_component<cv::ui::Canvas>().set_sort_order(sort_order);
        o.add_component<cv::ui::CanvasScaler>();
        o.add_component<cv::ui::RectTransform>();
        return o;
    }

    // An element with a RectTransform placed by canvas-unit corners relative to its parent's
    // bottom-left corner (anchors at the bottom-left, pivot at the centre).
    cv::SceneObject& make_element(cv::SceneObject& parent, const std::string& name, glm::vec2 min,
                                  glm::vec2 max) {
        cv::SceneObject& o = scene_.create_object(name, &parent);
        o.set_layer(cv::kUiLayer);
        auto& rt = o.add_component<cv::ui::RectTransform>();
        rt.set_anchors({0, 0}, {0, 0});
        rt.set_size_delta(max - min);
        rt.set_anchored_position((min + max) * 0.5f);
        return o;
    }

    // An element with an image, the usual raycast target.
    cv::SceneObject& make_image(cv::SceneObject& parent, const std::string& name, glm::vec2 min,
                                glm::vec2 max) {
        cv::SceneObject& o = make_element(parent, name, min, max);
        o.add_component<cv::ui::Image>();
        return o;
    }

    cv::SceneObject& make_event_system() {
        cv::SceneObject& o = scene_.create_object("EventSystem");
        o.add_component<cv::ui::EventSystem>();
        return o;
    }

    void step() { engine_.frame(FRAME); }
    void tap(glm::vec2 screen) {
        finger_.press(screen);
        step();
        finger_.release();
        step();
    }

    cv::Engine engine_;
    cv::PointerInput& input_ = engine_.add_module<cv::PointerInput>(engine_.clock());
    cv::ManualPointerSource& finger_ = input_.emplace_source<cv::ManualPointerSource>();
    cv::Scene& scene_ = engine_.scene();
};

// Screen pixels of a canvas point on the headless 1080 x 1920 screen at scale 1.
inline glm::vec2 px(float x, float y) {
    return {x, cv::HEADLESS_SCREEN_HEIGHT - y};
}

}  // namespace uitest

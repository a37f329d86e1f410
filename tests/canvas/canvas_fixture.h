#pragma once
// A real engine with the pointer input and a manual finger, for the canvas framework's tests.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/ui_canvas.h"

namespace canvastest {

constexpr double FRAME = 1.0 / 60.0;

class CanvasTest : public ::testing::Test {
protected:
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.frame(FRAME);
    }
    // Frames until `seconds` of game time have passed since now.
    void run_for(double seconds) { step(static_cast<int>(seconds / FRAME + 0.5)); }

    cv::SceneObject& make_canvas(const std::string& name) {
        return test_support::make_root_canvas(scene_, name);
    }

    // A full-screen container under the canvas.
    cv::SceneObject& make_container(cv::SceneObject& canvas, const std::string& name) {
        cv::SceneObject& o = scene_.create_object(name, &canvas);
        o.set_layer(cv::kUiLayer);
        auto& rt = o.add_component<cv::ui::RectTransform>();
        rt.set_anchors({0, 0}, {1, 1});
        rt.set_size_delta({0, 0});
        return o;
    }

    cv::Engine engine_;
    cv::PointerInput& input_ = engine_.add_module<cv::PointerInput>(engine_.clock());
    cv::ManualPointerSource& finger_ = input_.emplace_source<cv::ManualPointerSource>();
    cv::TweenManager& tweens_ = engine_.add_module<cv::TweenManager>();
    cv::Scene& scene_ = engine_.scene();
};

}  // namespace canvastest

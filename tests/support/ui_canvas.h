#pragma once
// Screens built by hand in tests and benchmarks: a root canvas with the game's scaler
// (reference 1080 x 1920, match width) and plain elements centred in their parent.
#include <glm/vec2.hpp>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

namespace test_support {

inline cv::SceneObject& make_root_canvas(cv::Scene& scene, const std::string& name = "Canvas") {
    cv::SceneObject& o = scene.create_object(name);
    o.set_layer(cv::kUiLayer);
    o.add_component<cv::ui::Canvas>();
    o.add_component<cv::ui::CanvasScaler>();
    o.add_component<cv::ui::RectTransform>();
    return o;
}

// An element of `size` canvas units at the centre of its parent.
inline cv::ui::RectTransform& make_centred_element(cv::SceneObject& parent, const std::string& name,
                                                   glm::vec2 size) {
    cv::SceneObject& o = parent.scene().create_object(name, &parent);
    o.set_layer(cv::kUiLayer);
    auto& rt = o.add_component<cv::ui::RectTransform>();
    rt.set_size_delta(size);
    return rt;
}

}  // namespace test_support

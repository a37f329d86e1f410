#pragma once
// The UI pass on the CPU: one shared atlas (baking it takes a moment), a real engine with a
// hand-driven pointer, builders for canvases and elements, and readers of the draw list.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"
#include "platform/render/ui_atlas.h"
#include "platform/render/ui_builder.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace render_ui_test {

// Built once per test program; a failure to build fails every test that needs it.
const cv::render::UiAtlas& atlas();

// Pixel bounds of some vertices.
struct Bounds {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    void add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
};

struct Quad {
    Bounds bounds;
    glm::vec2 uv_min{0.0f};  // the vertices' smallest and largest texture coordinates
    glm::vec2 uv_max{0.0f};
    glm::vec4 color{0.0f};
    bool glyph = false;
};

class RenderUiTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    // A root canvas with the game's scaler settings (reference 1080 x 1920).
    cv::SceneObject& make_canvas(const std::string& name, int sort_order = 0,
                                 cv::SceneObject* parent = nullptr);
    // An element placed by canvas-unit corners relative to its parent's bottom-left corner.
    cv::SceneObject& make_element(cv::SceneObject& parent, const std::string& name, glm::vec2 min,
                                  glm::vec2 max);
    cv::ui::Image& make_image(cv::SceneObject& parent, const std::string& name, glm::vec2 min, glm::vec2 max,
                              const std::string& sprite = "");
    cv::ui::Text& make_text(cv::SceneObject& parent, const std::string& name, glm::vec2 min, glm::vec2 max,
                            const std::string& text, float size = 40.0f);

    void step() { engine_.frame(FRAME); }
    void build(int width = 1080, int height = 1920) { builder_.build(scene_, width, height, list_); }

    // What a graphic drew (empty when nothing).
    std::vector<cv::render::UiVertex> vertices_of(const void* source) const;
    std::vector<Quad> quads_of(const void* source) const;  // for graphics drawn as quads
    Bounds bounds_of(const void* source) const;
    // Sum of the areas of its triangles, square pixels.
    float area_of(const void* source) const;

    cv::Engine engine_;
    cv::PointerInput& input_ = engine_.add_module<cv::PointerInput>(engine_.clock());
    cv::ManualPointerSource& finger_ = input_.emplace_source<cv::ManualPointerSource>();
    cv::Scene& scene_ = engine_.scene();
    cv::render::UiBuilder builder_{atlas()};
    cv::render::UiDrawList list_;
};

}  // namespace render_ui_test

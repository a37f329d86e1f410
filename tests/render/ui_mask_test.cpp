// A masked scroll list drawn by the UI pass into a real window: its green rows show inside the
// viewport only, though the cells run past it on every side (wider than the view, rows cut by its
// edges, and the spare cell below it).
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/render/ui_renderer.h"
#include "platform/render/window.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list_view.h"
#include "tests/render/ui_window.h"
#include "tests/support/ui_canvas.h"

namespace {

using namespace render_test;

// Forty green rows of 85 units; the cells are 200 units wider than the viewport.
class GreenRows : public cv::ui::ScrollListSource {
public:
    int row_count(const cv::ui::ScrollListView& /*view*/) override { return 40; }
    float row_height(const cv::ui::ScrollListView& /*view*/, int /*row*/) override { return 85.0f; }
    void fill_cell(cv::ui::ScrollListView& /*view*/, cv::SceneObject& cell, int row) override {
        // Alternate shades, so that the rows are told apart, both clearly green.
        const float g = row % 2 ? 0.85f : 0.65f;
        cell.get_component<cv::ui::Image>()->set_color({0.1f, g, 0.2f, 1.0f});
    }
};

using UiMask = UiWindowTest;

TEST_F(UiMask, AMaskedListDrawsOnlyInsideItsViewport) {
    cv::Scene& scene = engine_.scene();
    cv::SceneObject& canvas = test_support::make_root_canvas(scene);
    // 600 x 850 units, centred on the 1080 x 1920 canvas.
    cv::ui::RectTransform& view_rt = test_support::make_centred_element(canvas, "Viewport", {600.0f, 850.0f});
    cv::SceneObject& viewport = view_rt.object();
    GreenRows rows;
    auto& list = viewport.add_component<cv::ui::ScrollListView>();
    list.set_source(&rows);
    list.set_cell_template(cv::Template{"Row", [](cv::SceneObject& root) {
                                            root.set_layer(cv::kUiLayer);
                                            auto& rt = root.add_component<cv::ui::RectTransform>();
                                            rt.set_anchors({0.0f, 1.0f}, {1.0f, 1.0f});
                                            rt.set_size_delta({200.0f, 85.0f});
                                            root.add_component<cv::ui::Image>();
                                        }});
    list.reload_at_top();
    engine_.frame(1.0 / 60.0);
    ASSERT_EQ(list.cell_count(), 11u);

    cv::render::UiRenderer ui;
    const cv::Status started = ui.init();
    ASSERT_TRUE(started.ok()) << started.error();
    const auto draw = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size_.x, size_.y);
        glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const cv::render::DrawStats stats = ui.draw(scene, size_.x, size_.y);
        EXPECT_GE(stats.draw_calls, 1);
        return ReadBackBuffer(size_.x, size_.y);
    };

    const cv::ui::Rect box = cv::ui::screen_rect(view_rt);  // pixels, min top-left
    ASSERT_GT(box.width(), 100.0f);
    const float row = box.height() / 10.0f;  // 85 units
    const float w = static_cast<float>(size_.x);
    const float h = static_cast<float>(size_.y);
    const Region inside{box.min + 2.0f, box.max - 2.0f};
    const Region above{{box.min.x - 40.0f, box.min.y - row}, {box.max.x + 40.0f, box.min.y - 1.0f}};
    const Region below{{box.min.x - 40.0f, box.max.y + 1.0f}, {box.max.x + 40.0f, box.max.y + row}};
    const Region left{{0.0f, box.min.y}, {box.min.x - 1.0f, box.max.y}};
    const Region right{{box.max.x + 1.0f, box.min.y}, {w, box.max.y}};
    const auto expect_only_inside = [&](const Image& shot, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_GT(Share(shot, inside, IsGreen), 0.97) << "the rows fill the viewport";
        EXPECT_LT(Share(shot, above, IsGreen), 0.001);
        EXPECT_LT(Share(shot, below, IsGreen), 0.001);
        EXPECT_LT(Share(shot, left, IsGreen), 0.001) << "the cells' overhang on the left";
        EXPECT_LT(Share(shot, right, IsGreen), 0.001) << "the cells' overhang on the right";
        EXPECT_LT(Share(shot, {{0.0f, 0.0f}, {w, box.min.y - 1.0f}}, IsGreen), 0.001);
        EXPECT_LT(Share(shot, {{0.0f, box.max.y + 1.0f}, {w, h}}, IsGreen), 0.001);
    };

    // At the top, rows 0 to 9 fill the view and the spare cell holds row 10, wholly below it.
    const Image top = draw();
    expect_only_inside(top, "at the top");
    // Scrolled by 40: 40 units of row 0 stand above the view and row 10 crosses its bottom.
    list.set_scroll_position(40.0f);
    expect_only_inside(draw(), "cut rows");

    // Without the mask the same cells do spill over, so the checks above can fail.
    list.object().get_component<cv::ui::RectMask>()->set_enabled(false);
    list.set_scroll_position(0.0f);
    const Image spilled = draw();
    EXPECT_GT(Share(spilled, below, IsGreen), 0.4) << "the spare row";
    EXPECT_GT(Share(spilled, left, IsGreen), 0.3) << "the overhang";
}

}  // namespace

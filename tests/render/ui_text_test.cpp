// A user-interface text with an inline cash icon, drawn by the UI pass into a real window: the
// icon's green note stands at the start of the line and the white digits follow it.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/render/ui_renderer.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/render/ui_window.h"

namespace {

using namespace render_test;

using UiText = UiWindowTest;

TEST_F(UiText, InlineCashIconBesideItsNumber) {
    cv::SceneObject& canvas = engine_.scene().create_object("Canvas");
    canvas.set_layer(cv::kUiLayer);
    canvas.add_component<cv::ui::Canvas>();
    canvas.add_component<cv::ui::CanvasScaler>();
    canvas.add_component<cv::ui::RectTransform>();
    cv::SceneObject& label = engine_.scene().create_object("Money", &canvas);
    label.set_layer(cv::kUiLayer);
    auto& rt = label.add_component<cv::ui::RectTransform>();
    rt.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.set_size_delta({900.0f, 160.0f});
    auto& text = label.add_component<cv::ui::Text>();
    text.set_text("<sprite=\"cash\" index=0> 1,250");
    text.set_font_size(110.0f);
    text.set_alignment(cv::ui::Text::Alignment::Left);
    text.set_color({1.0f, 1.0f, 1.0f, 1.0f});
    engine_.frame(1.0 / 60.0);

    cv::render::UiRenderer ui;
    const cv::Status started = ui.init();
    ASSERT_TRUE(started.ok()) << started.error();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
    glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const cv::render::DrawStats stats = ui.draw(engine_.scene(), size_.x, size_.y);
    EXPECT_GT(stats.draw_calls, 0);
    EXPECT_GE(stats.triangles, 2 * 6) << "an icon and five glyphs";
    const Image shot = ReadBackBuffer(size_.x, size_.y);

    const cv::ui::Rect box = cv::ui::screen_rect(rt);
    const float h = box.max.y - box.min.y;
    ASSERT_GT(h, 10.0f);
    // The first text-height of the line holds the icon; the digits come after it.
    const Region icon{box.min, {box.min.x + h, box.max.y}};
    const Region digits{{box.min.x + h * 1.2f, box.min.y}, {box.min.x + h * 4.0f, box.max.y}};
    EXPECT_GT(Share(shot, icon, IsGreen), 0.08) << "the cash icon's green at the start of the line";
    EXPECT_GT(Share(shot, digits, IsWhite), 0.03) << "white digits after the icon";
    EXPECT_LT(Share(shot, digits, IsGreen), 0.01) << "no icon among the digits";
    // Nothing green beyond the text.
    EXPECT_LT(Share(shot, {{0, 0}, {static_cast<float>(size_.x), box.min.y - 4}}, IsGreen), 0.001);
}

}  // namespace

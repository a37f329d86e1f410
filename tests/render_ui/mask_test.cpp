// Masks in the UI pass: each graphic's draw command carries its clip as a scissor in whole pixels.
#include <gtest/gtest.h>

#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "tests/render_ui/render_ui_fixture.h"

namespace {

using cv::ui::Image;
using cv::ui::Rect;
using render_ui_test::RenderUiTest;

class Mask : public RenderUiTest {
protected:
    // The command that draws a graphic's first triangle, or null when it drew nothing.
    const cv::render::UiDrawCommand* command_of(const void* graphic) const {
        const cv::render::UiSpan* span = list_.span_of(graphic);
        if (!span) return nullptr;
        for (const auto& c : list_.commands) {
            for (std::uint32_t i = c.first_index; i < c.first_index + c.index_count; ++i) {
                const std::uint32_t v = list_.indices[i];
                if (v >= span->first_vertex && v < span->first_vertex + span->vertex_count) return &c;
            }
        }
        return nullptr;
    }

    void expect_clip(const void* graphic, glm::vec2 min, glm::vec2 max) const {
        const cv::render::UiDrawCommand* c = command_of(graphic);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->clip.min, min);
        EXPECT_EQ(c->clip.max, max);
    }

    // At 540 x 960 the canvas (reference 1080 x 1920) has half a pixel per unit.
    void build_half() {
        ASSERT_TRUE(input_.set_screen_size({540, 960}));
        build(540, 960);
    }
};

TEST_F(Mask, GraphicsUnderAMaskAreScissoredToItInPixels) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    Image& before = make_image(canvas, "Before", {0, 0}, {100, 100});
    Image& panel = make_image(canvas, "Panel", {100, 200}, {500, 900});
    panel.object().add_component<cv::ui::RectMask>();
    Image& inside = make_image(panel.object(), "Inside", {-100, 0}, {200, 800});
    Image& after = make_image(canvas, "After", {0, 0}, {100, 100});
    build_half();

    const glm::vec2 screen(540, 960);
    expect_clip(&before, {0, 0}, screen);
    // Canvas x 100 to 500, y 200 to 900, y flipped: pixels x 50 to 250, y 510 to 860.
    expect_clip(&panel, {50, 510}, {250, 860});
    expect_clip(&inside, {50, 510}, {250, 860});
    expect_clip(&after, {0, 0}, screen);
    // The masked pair shares one command between two unclipped ones.
    EXPECT_EQ(list_.commands.size(), 3u);
    // The vertices are not cut: the scissor does the clipping.
    EXPECT_FLOAT_EQ(area_of(&inside), 150.0f * 400.0f);
}

TEST_F(Mask, TheScissorIsTheMaskStateRoundedToWholePixels) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& outer = make_element(canvas, "Outer", {101, 99.2f}, {703, 1001});
    outer.add_component<cv::ui::RectMask>();
    cv::SceneObject& inner = make_element(outer, "Inner", {300, -50}, {900, 500});
    inner.add_component<cv::ui::RectMask>();
    inner.transform().set_local_scale({1.5f, 1.0f, 1.0f});
    Image& leaf = make_image(inner, "Leaf", {0, 0}, {600, 550});
    build_half();

    const cv::ui::ClipState state = cv::ui::clip_state(leaf.object());
    ASSERT_TRUE(state.clipped);
    const Rect pixels = cv::ui::canvas_to_screen(leaf.object(), state.rect);
    // A pixel is in when its centre is: an edge at e keeps the pixels from ceil(e - 0.5) on.
    expect_clip(&leaf, glm::ceil(pixels.min - 0.5f), glm::ceil(pixels.max - 0.5f));
    // Left: Inner's, scaled 1.5 about its centre to 251 units (125.5 pixels: pixel 125 is in);
    // right: Outer's at 703 units (351.5 pixels: pixel 351 is out).
    EXPECT_EQ(command_of(&leaf)->clip.min.x, 125.0f);
    EXPECT_EQ(command_of(&leaf)->clip.max.x, 351.0f);
}

TEST_F(Mask, NothingIsEmittedForAnEmptyClip) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& a = make_element(canvas, "A", {0, 0}, {100, 100});
    a.add_component<cv::ui::RectMask>();
    cv::SceneObject& b = make_element(a, "B", {200, 200}, {300, 300});
    b.add_component<cv::ui::RectMask>();
    Image& hidden = make_image(b, "Hidden", {0, 0}, {100, 100});
    Image& shown = make_image(a, "Shown", {0, 0}, {100, 100});
    // A mask thinner than half a pixel rounds to nothing as well.
    cv::SceneObject& thin = make_element(canvas, "Thin", {400, 400}, {400.4f, 800});
    thin.add_component<cv::ui::RectMask>();
    Image& sliver = make_image(thin, "Sliver", {0, 0}, {100, 100});
    build_half();
    EXPECT_EQ(list_.span_of(&hidden), nullptr);
    EXPECT_EQ(list_.span_of(&sliver), nullptr);
    expect_clip(&shown, {0, 910}, {50, 960});
}

TEST_F(Mask, ADisabledMaskClipsNothing) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& panel = make_element(canvas, "Panel", {0, 0}, {200, 200});
    auto& mask = panel.add_component<cv::ui::RectMask>();
    Image& child = make_image(panel, "Child", {0, 0}, {400, 400});
    mask.set_enabled(false);
    build_half();
    expect_clip(&child, {0, 0}, {540, 960});
    mask.set_enabled(true);
    build_half();
    expect_clip(&child, {0, 860}, {100, 960});
}

}  // namespace

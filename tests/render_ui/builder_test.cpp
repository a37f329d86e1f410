// The UI pass's CPU half on real scenes: what each canvas element turns into, in screen pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/render/ui_text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "tests/render_ui/render_ui_fixture.h"

namespace {

using cv::render::UiBuilder;
using cv::ui::Image;
using render_ui_test::atlas;
using render_ui_test::Bounds;
using render_ui_test::RenderUiTest;

// Canvas rectangles here have y growing upwards, drawn vertices have it growing downwards. A
// canvas height y is therefore expected at H - y: 200 lands at 1720.
constexpr float H = 1920.0f;  // the headless screen's height; canvases are at scale 1 on it

// The colour of a graphic's first vertex.
glm::vec4 first_colour(const std::vector<cv::render::UiVertex>& v) {
    // The -1 stands for "nothing drawn". It is no valid colour channel, so comparisons with an
    // expected colour fail instead of reading an empty list.
    return v.empty() ? glm::vec4(-1.0f) : cv::render::unpack_color(v.front().color);
}

using Builder = RenderUiTest;

TEST_F(Builder, AnImageCoversItsRectangleInScreenPixels) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    Image& image = make_image(canvas, "Image", {100, 200}, {400, 300});
    image.set_color({1.0f, 0.5f, 0.25f, 1.0f});
    build();
    const Bounds b = bounds_of(&image);
    // The flip swaps the edges: the rectangle's top at 300 gives the smaller screen y, 1620, and
    // its bottom at 200 gives the larger, 1720.
    EXPECT_EQ(b.min, glm::vec2(100.0f, H - 300.0f));
    EXPECT_EQ(b.max, glm::vec2(400.0f, H - 200.0f));
    EXPECT_FLOAT_EQ(area_of(&image), 300.0f * 100.0f);
    // The tolerance is one step of an 8-bit channel, because 0.5 falls between 127/255 and
    // 128/255.
    EXPECT_NEAR(first_colour(vertices_of(&image)).g, 0.5f, 1.0f / 255.0f);
    // A plain image samples the white block only.
    for (const auto& v : vertices_of(&image)) EXPECT_EQ(v.uv, atlas().white_uv());
    // One quad is two triangles, and a single image needs a single draw command.
    EXPECT_EQ(list_.commands.size(), 1u);
    EXPECT_EQ(list_.triangle_count(), 2);
}

// Compares the drawn vertices with the rectangle the UI code itself reports, so a finger hits an
// element where it is seen. The panel's uneven scale, centred anchors and offset make the child's
// place depend on the whole chain of transforms above it.
TEST_F(Builder, WhatIsDrawnIsWhereTheRaycastLooksAtAnyScreenSize) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& panel = make_element(canvas, "Panel", {200, 400}, {900, 1400});
    panel.transform().set_local_scale({0.8f, 1.2f, 1.0f});
    auto& rt = *panel.get_component<cv::ui::RectTransform>();
    rt.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.set_anchored_position({30.0f, -50.0f});
    Image& image = make_image(panel, "Child", {10, 20}, {300, 200});
    auto& child_rt = *image.object().get_component<cv::ui::RectTransform>();
    // The second size keeps the first one's 9:16 shape at half the scale. The third is 3:4, so the
    // shape changes too.
    for (const glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(540, 960), glm::vec2(1200, 1600)}) {
        // The input's screen size and the size given to build() have to agree, otherwise
        // screen_rect() and the vertices would describe different screens.
        ASSERT_TRUE(input_.set_screen_size(screen));
        build(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const Bounds b = bounds_of(&image);
        const cv::ui::Rect expected = child_rt.screen_rect();
        EXPECT_NEAR(b.min.x, expected.min.x, 1e-2f) << screen.x;
        EXPECT_NEAR(b.min.y, expected.min.y, 1e-2f) << screen.x;
        EXPECT_NEAR(b.max.x, expected.max.x, 1e-2f) << screen.x;
        EXPECT_NEAR(b.max.y, expected.max.y, 1e-2f) << screen.x;
    }
}

// An element's drawn alpha is the product of its own alpha and that of the enabled groups above
// it, up to a group that ignores its parents. The image and the text go through the same cases.
TEST_F(Builder, CanvasGroupAlphaScalesColoursAndZeroEmitsNothing) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& group = canvas.add_component<cv::ui::CanvasGroup>();
    cv::SceneObject& holder = make_element(canvas, "Holder", {0, 0}, {500, 500});
    auto& inner = holder.add_component<cv::ui::CanvasGroup>();
    Image& image = make_image(holder, "Image", {0, 0}, {100, 100});
    cv::ui::Text& text = make_text(holder, "Text", {0, 100}, {400, 200}, "Fade");

    struct Case {
        float group_alpha;
        float inner_alpha;
        float colour_alpha;
        float expected;  // < 0: nothing drawn
    };
    // The third case, for example, is 0.5 * 0.5 * 1 = 0.25. In the last one 0.001 is only 0.255 of
    // 255, below one step of an 8-bit alpha, so it counts as invisible just like a true zero.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 1.0f, 1.0f, 0.5f},  {0.5f, 0.5f, 1.0f, 0.25f},
        {1.0f, 1.0f, 0.4f, 0.4f},  {0.5f, 1.0f, 0.5f, 0.25f}, {0.0f, 1.0f, 1.0f, -1.0f},
        {1.0f, 0.0f, 1.0f, -1.0f}, {1.0f, 1.0f, 0.0f, -1.0f}, {0.001f, 1.0f, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group_alpha) + " " + std::to_string(c.inner_alpha) + " " +
                     std::to_string(c.colour_alpha));
        group.set_alpha(c.group_alpha);
        inner.set_alpha(c.inner_alpha);
        image.set_alpha(c.colour_alpha);
        text.set_alpha(c.colour_alpha);
        build();
        if (c.expected < 0.0f) {
            EXPECT_TRUE(vertices_of(&image).empty());
            EXPECT_TRUE(vertices_of(&text).empty());
            // Invisible graphics must not leave empty commands behind either.
            EXPECT_TRUE(list_.empty());
            continue;
        }
        EXPECT_NEAR(first_colour(vertices_of(&image)).a, c.expected, 1.0f / 255.0f);
        const auto glyphs = vertices_of(&text);
        // Four letters in "Fade" with four vertices each. The assertion also keeps the loop below
        // from passing on an empty list.
        ASSERT_EQ(glyphs.size(), 4u * 4u);
        for (const auto& v : glyphs)
            EXPECT_NEAR(cv::render::unpack_color(v.color).a, c.expected, 1.0f / 255.0f);
    }

    // A group that ignores its parents shows through a parent at alpha 0; a disabled one changes nothing.
    group.set_alpha(0.0f);
    // With the parent at 0 the plain product would be 0, so seeing 0.5 proves that the parent was
    // skipped.
    inner.set_alpha(0.5f);
    inner.set_ignore_parent_groups(true);
    image.set_alpha(1.0f);
    build();
    EXPECT_NEAR(first_colour(vertices_of(&image)).a, 0.5f, 1.0f / 255.0f);
    // Undoes the previous case before disabling the inner group. Its alpha is still 0.5, so a
    // result of 1 shows that a disabled group's alpha is not applied.
    inner.set_ignore_parent_groups(false);
    group.set_alpha(1.0f);
    inner.set_enabled(false);
    build();
    EXPECT_NEAR(first_colour(vertices_of(&image)).a, 1.0f, 1.0f / 255.0f);
}

TEST_F(Builder, HiddenThingsDrawNothing) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    Image& image = make_image(canvas, "Image", {0, 0}, {100, 100});
    Image& other = make_image(canvas, "Other", {200, 0}, {300, 100});
    build();
    // Shows that the image does draw at first, so that the empty results below mean something.
    // Each switch is put back before the next one is tried, which leaves one possible cause for
    // each result.
    ASSERT_FALSE(vertices_of(&image).empty());

    image.set_enabled(false);
    build();
    EXPECT_TRUE(vertices_of(&image).empty());
    // Disabling one image must not take its neighbour on the same canvas with it.
    EXPECT_FALSE(vertices_of(&other).empty());
    image.set_enabled(true);

    image.object().set_active(false);
    build();
    EXPECT_TRUE(vertices_of(&image).empty());
    image.object().set_active(true);

    canvas.get_component<cv::ui::Canvas>()->set_enabled(false);
    build();
    EXPECT_TRUE(list_.empty());
    canvas.get_component<cv::ui::Canvas>()->set_enabled(true);

    // Zero-sized elements and zero-sized screens.
    image.object().get_component<cv::ui::RectTransform>()->set_size_delta({0.0f, 50.0f});
    build();
    EXPECT_TRUE(vertices_of(&image).empty());
    // The list still has the other image from the build before, so an empty list here also shows
    // that a screen without area clears the old contents.
    build(0, 1920);
    EXPECT_TRUE(list_.empty());
    build(1080, -5);
    EXPECT_TRUE(list_.empty());

    // A graphic outside any canvas that has a RectTransform is not a world text: nothing.
    cv::SceneObject& loose = scene_.create_object("Loose");
    // The RectTransform is what sets this text apart from the world texts tested further down,
    // which are made without one.
    loose.add_component<cv::ui::RectTransform>();
    auto& loose_text = loose.add_component<cv::ui::Text>();
    loose_text.set_text("loose");
    build();
    EXPECT_TRUE(vertices_of(&loose_text).empty());
}

TEST_F(Builder, FilledImagesCoverTheirFillAmount) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    const glm::vec2 lo{100, 100};
    const glm::vec2 hi{500, 300};  // not square: fills work in the rectangle's own fractions
    Image& image = make_image(canvas, "Fill", lo, hi);
    image.set_type(Image::Type::Filled);
    using M = Image::FillMethod;
    // One fill setting and what it should show. The area alone would accept the wrong half of the
    // image, so each case also gives the part in which the vertices must lie.
    struct Case {
        M method;
        int origin;
        bool clockwise;
        float amount;
        float covered;  // fraction of the rectangle
        // Which part holds every vertex, in fractions of the rectangle (y up).
        glm::vec2 part_min;
        glm::vec2 part_max;
    };
    const glm::vec2 all_min{0, 0};
    const glm::vec2 all_max{1, 1};
    // Sweeps are measured in the rectangle's fractions, as if it were square. An eighth of a full
    // turn from the bottom, for example, runs from the middle of the bottom edge to the
    // bottom-left corner: the triangle (0.5, 0.5), (0.5, 0), (0, 0) with area 0.5 * 0.5 / 2 =
    // 0.125, inside the lower left quarter. Radial origins 0 to 3 go bottom, left, top, right for
    // the half and full sweeps with the numbers used here only where the expected parts say so.
    const Case cases[] = {
        {M::Horizontal, Image::ORIGIN_LEFT, true, 0.5f, 0.5f, {0, 0}, {0.5f, 1}},
        {M::Horizontal, Image::ORIGIN_RIGHT, true, 0.25f, 0.25f, {0.75f, 0}, {1, 1}},
        {M::Vertical, Image::ORIGIN_BOTTOM, true, 0.5f, 0.5f, {0, 0}, {1, 0.5f}},
        {M::Vertical, Image::ORIGIN_TOP, true, 0.3f, 0.3f, {0, 0.7f}, {1, 1}},
        {M::Horizontal, Image::ORIGIN_LEFT, true, 1.0f, 1.0f, all_min, all_max},
        // Radial 360 from the bottom: clockwise sweeps through the left half first.
        {M::Radial360, 0, true, 0.5f, 0.5f, {0, 0}, {0.5f, 1}},
        {M::Radial360, 0, false, 0.5f, 0.5f, {0.5f, 0}, {1, 1}},
        {M::Radial360, 2, true, 0.5f, 0.5f, {0.5f, 0}, {1, 1}},
        {M::Radial360, 1, true, 0.25f, 0.25f, {0.5f, 0}, {1, 0.5f}},
        {M::Radial360, 3, false, 0.75f, 0.75f, all_min, all_max},
        {M::Radial360, 0, true, 1.0f, 1.0f, all_min, all_max},
        {M::Radial360, 0, true, 0.125f, 0.125f, {0, 0}, {0.5f, 0.5f}},
        // Radial 180 from the bottom edge: clockwise starts on the left.
        {M::Radial180, 0, true, 0.5f, 0.5f, {0, 0}, {0.5f, 1}},
        {M::Radial180, 0, false, 0.5f, 0.5f, {0.5f, 0}, {1, 1}},
        {M::Radial180, 1, true, 0.5f, 0.5f, {0, 0.5f}, {1, 1}},
        {M::Radial180, 3, false, 1.0f, 1.0f, all_min, all_max},
        // Radial 90 from a corner: half is the triangle on one side of the diagonal.
        {M::Radial90, 0, true, 0.5f, 0.5f, all_min, all_max},
        {M::Radial90, 2, false, 1.0f, 1.0f, all_min, all_max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                     (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount));
        image.set_fill_method(c.method);
        image.set_fill_origin(c.origin);
        image.set_fill_clockwise(c.clockwise);
        image.set_fill_amount(c.amount);
        build();
        // The whole rectangle is 400 * 200 = 80000 square pixels, so a half fill has to cover
        // 40000.
        const float full = (hi.x - lo.x) * (hi.y - lo.y);
        EXPECT_NEAR(area_of(&image) / full, c.covered, 1e-3f);
        for (const auto& v : vertices_of(&image)) {
            // Turns a vertex back into fractions of the rectangle, undoing the vertical flip: a
            // screen y of 1720 is 200 on the canvas and (200 - 100) / 200 = 0.5.
            const glm::vec2 f{(v.position.x - lo.x) / (hi.x - lo.x),
                              ((H - v.position.y) - lo.y) / (hi.y - lo.y)};
            EXPECT_GE(f.x, c.part_min.x - 1e-3f);
            EXPECT_GE(f.y, c.part_min.y - 1e-3f);
            EXPECT_LE(f.x, c.part_max.x + 1e-3f);
            EXPECT_LE(f.y, c.part_max.y + 1e-3f);
        }
    }
    // Radial 90 from the bottom-left corner, clockwise: the half above the diagonal.
    image.set_fill_method(M::Radial90);
    image.set_fill_origin(0);
    image.set_fill_clockwise(true);
    image.set_fill_amount(0.5f);
    build();
    for (const auto& v : vertices_of(&image)) {
        const glm::vec2 f{(v.position.x - lo.x) / (hi.x - lo.x), ((H - v.position.y) - lo.y) / (hi.y - lo.y)};
        // The table cannot tell the two halves apart, because the triangle on either side of the
        // diagonal touches all the rectangle's edges. Here y >= x in fractions picks the upper
        // left one.
        EXPECT_GE(f.y, f.x - 1e-3f);
    }
    // Nothing at all at zero, for every method.
    for (const M m : {M::Horizontal, M::Vertical, M::Radial90, M::Radial180, M::Radial360}) {
        image.set_fill_method(m);
        // Zero has to give no vertices at all, not triangles without area. The amount is set again
        // for each method only to keep the case complete.
        image.set_fill_amount(0.0f);
        build();
        EXPECT_TRUE(vertices_of(&image).empty()) << static_cast<int>(m);
    }
    // A filled sprite's texture coordinates follow the shown part.
    image.set_sprite("ic_cash");
    // The loop above ended on a radial fill at zero, so method, origin and amount all have to be
    // set again.
    image.set_fill_method(M::Horizontal);
    image.set_fill_origin(Image::ORIGIN_LEFT);
    image.set_fill_amount(0.5f);
    build();
    const auto frame = atlas().icons().find("ic_cash");
    const auto quads = quads_of(&image);
    ASSERT_EQ(quads.size(), 1u);
    // The texture is cut at the same fraction as the rectangle: half the width ends halfway
    // between the frame's left and right coordinates. The icon is uncovered rather than squeezed
    // into the smaller quad.
    EXPECT_NEAR(quads[0].uv_max.x, (frame.uv_min.x + frame.uv_max.x) * 0.5f, 1e-6f);
    EXPECT_NEAR(quads[0].uv_min.y, frame.uv_min.y, 1e-6f);
}

TEST_F(Builder, APressedButtonLooksDifferentUntilReleasedOrLeft) {
    // The event system turns the finger's position into the button's pressed state, so the
    // finger's changes below are followed by a step() before the colours are read.
    scene_.create_object("EventSystem").add_component<cv::ui::EventSystem>();
    cv::SceneObject& canvas = make_canvas("Canvas");
    Image& background = make_image(canvas, "Button", {100, 100}, {500, 300}, "btn_med_green_30px");
    auto& button = background.object().add_component<cv::ui::Button>();
    cv::ui::Text& label = make_text(background.object(), "Label", {0, 0}, {400, 200}, "OK");
    step();

    // Builds anew on each call, so changes made directly to the button or a group are seen without
    // a step() in between.
    const auto colours = [&] {
        build();
        return std::pair{first_colour(vertices_of(&background)), first_colour(vertices_of(&label))};
    };
    const auto [normal, label_normal] = colours();
    EXPECT_EQ(normal, glm::vec4(1.0f));

    // The finger works in screen pixels with y downwards: (300, 1720) is the centre of the button,
    // which spans 100 to 500 across and 100 to 300 up the canvas.
    finger_.press({300.0f, H - 200.0f});
    step();
    const auto [pressed, label_pressed] = colours();
    EXPECT_NEAR(pressed.r, UiBuilder::PRESSED_TINT.r, 1.0f / 255.0f);
    // Guards against a pressed tint of plain white, which would satisfy the line above without any
    // visible change.
    EXPECT_NE(pressed, normal);
    EXPECT_EQ(label_pressed, label_normal);  // only the button's own image takes the tint

    // Sliding off while held: the normal look again; back on: pressed.
    finger_.move({900.0f, 100.0f});
    step();
    EXPECT_EQ(colours().first, normal);
    finger_.move({200.0f, H - 150.0f});
    step();
    // (200, 1770) is 150 up the canvas, inside the button again. The finger was never lifted, so
    // the press is still the button's.
    EXPECT_EQ(colours().first, pressed);

    finger_.release();
    step();
    EXPECT_EQ(colours().first, normal);

    // Not interactable: the disabled look, pressed or not.
    button.set_interactable(false);
    const glm::vec4 disabled = colours().first;
    EXPECT_NEAR(disabled.a, UiBuilder::DISABLED_TINT.a, 1.0f / 255.0f);
    finger_.press({300.0f, H - 200.0f});
    step();
    EXPECT_EQ(colours().first, disabled);
    // Lifts the finger before the button becomes interactable again, so that the next check does
    // not start with a held button.
    finger_.release();
    step();
    // A group above that is not interactable does the same.
    button.set_interactable(true);
    // The button itself is interactable again at this point, so the disabled look can only come
    // from the group.
    canvas.add_component<cv::ui::CanvasGroup>().set_interactable(false);
    EXPECT_EQ(colours().first, disabled);
    // A button given an opaque disabled tint draws with it, pressed or not.
    button.set_disabled_tint({0.9f, 0.9f, 0.9f, 1.0f});
    // The group still blocks the button here, which is why its disabled tint applies.
    const glm::vec4 opaque = colours().first;
    EXPECT_NEAR(opaque.a, 1.0f, 1.0f / 255.0f);
    // The tint multiplies the normal colour. Two steps of tolerance, since both sides of the
    // comparison come from rounded colours.
    EXPECT_NEAR(opaque.r, 0.9f * normal.r, 2.0f / 255.0f);
    finger_.press({300.0f, H - 200.0f});
    step();
    EXPECT_EQ(colours().first, opaque);
    finger_.release();
    step();
}

// The canvases are created in the order 5, -1, 2, so drawing them in order of creation would fail
// this test.
TEST_F(Builder, CanvasesDrawBySortOrderThenHierarchy) {
    cv::SceneObject& top = make_canvas("Top", 5);
    cv::SceneObject& bottom = make_canvas("Bottom", -1);
    cv::SceneObject& middle = make_canvas("Middle", 2);
    Image& top_image = make_image(top, "TopImage", {0, 0}, {100, 100});
    Image& bottom_image = make_image(bottom, "BottomImage", {0, 0}, {100, 100});
    Image& back = make_image(middle, "Back", {0, 0}, {100, 100});
    Image& back_child = make_image(back.object(), "BackChild", {0, 0}, {50, 50});
    Image& front = make_image(middle, "Front", {0, 0}, {100, 100});
    // A nested canvas that overrides sorting draws by its own order.
    cv::SceneObject& nested = make_element(bottom, "Nested", {0, 0}, {100, 100});
    auto& nested_canvas = nested.add_component<cv::ui::Canvas>();
    // The nested canvas sits inside the one with order -1, yet its own order 9 must put it above
    // the canvas with order 5.
    nested_canvas.set_sort_order(9);
    nested_canvas.set_override_sorting(true);
    Image& nested_image = make_image(nested, "NestedImage", {0, 0}, {100, 100});
    build();
    // Later vertices are drawn over earlier ones, so a graphic's first vertex tells its place in
    // the drawing order. The expected sequence is -1, then 2 with parent, child and next sibling,
    // then 5, then 9.
    const auto first = [&](const void* g) { return list_.span_of(g)->first_vertex; };
    EXPECT_LT(first(&bottom_image), first(&back));
    EXPECT_LT(first(&back), first(&back_child));
    EXPECT_LT(first(&back_child), first(&front));
    EXPECT_LT(first(&front), first(&top_image));
    EXPECT_LT(first(&top_image), first(&nested_image));
    // One clip, one command.
    EXPECT_EQ(list_.commands.size(), 1u);
    // The single command must also cover the indices of all the graphics, or some would be built
    // but not drawn.
    EXPECT_EQ(list_.commands[0].index_count, list_.indices.size());
}

TEST_F(Builder, SlicedBackgroundsKeepTheirCorners) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    Image& wide = make_image(canvas, "Wide", {100, 100}, {780, 250}, "btn_med_green_30px");
    Image& small = make_image(canvas, "Small", {100, 400}, {160, 460}, "btn_med_green_30px");
    build();
    const auto frame = atlas().icons().find("btn_med_green_30px");
    const auto quads = quads_of(&wide);
    // Three columns by three rows: four corners, four edges and the middle.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner: as large as the border, showing the drawing's corner.
    EXPECT_EQ(quads[0].bounds.size(), glm::vec2(frame.border.x, frame.border.y));
    // Texture v grows downwards, so the bottom-left corner of the drawing has the smallest u and
    // the largest v.
    EXPECT_NEAR(quads[0].uv_min.x, frame.uv_min.x, 1e-6f);
    EXPECT_NEAR(quads[0].uv_max.y, frame.uv_max.y, 1e-6f);
    // 680 * 150 is the whole element. Together with the nine pieces this shows that none is
    // missing and the areas add up without a surplus.
    EXPECT_FLOAT_EQ(area_of(&wide), 680.0f * 150.0f);
    // Too small for two borders: the corners shrink to fit and the whole still covers the element.
    EXPECT_FLOAT_EQ(area_of(&small), 60.0f * 60.0f);
    const Bounds b = bounds_of(&small);
    EXPECT_EQ(b.size(), glm::vec2(60.0f, 60.0f));
}

// An unknown name must stay visible on screen and be reported, but not once per frame, which would
// flood the log.
TEST_F(Builder, UnknownSpritesShowThePlaceholderAndWarnOnce) {
    cv::log::Capture capture;
    cv::SceneObject& canvas = make_canvas("Canvas");
    Image& image = make_image(canvas, "Image", {0, 0}, {100, 100}, "no_such_sprite_anywhere");
    build();
    // The second build stands for the next frame and must add no warning.
    build();
    const auto quads = quads_of(&image);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].uv_min.x, atlas().icons().placeholder().uv_min.x, 1e-6f);
    std::size_t warnings = 0;
    for (const auto& line : capture.lines()) {
        if (line.text.find("no_such_sprite_anywhere") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1u);
}

TEST_F(Builder, TheCashIconAppearsInlineInACanvasText) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::ui::Text& text =
        make_text(canvas, "Offer", {100, 800}, {980, 900}, "GET <sprite=\"cash\" index=0> +250", 64.0f);
    text.set_alignment(cv::ui::Text::Alignment::Center);
    text.set_color({1.0f, 1.0f, 0.0f, 1.0f});
    build();
    const auto quads = quads_of(&text);
    // Three letters, the icon and the four characters of "+250". The spaces move the pen but make
    // no quads.
    ASSERT_EQ(quads.size(), 3u + 1u + 4u);
    const auto cash = atlas().icons().find("ic_cash");
    // Starts at a value no quad can have, so the assertion below fails if no icon is found. Being
    // at index 3 puts it straight after "GET".
    std::size_t icon = quads.size();
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (!quads[i].glyph) icon = i;
    }
    ASSERT_EQ(icon, 3u);
    EXPECT_NEAR(quads[icon].uv_min.x, cash.uv_min.x, 1e-6f);
    EXPECT_EQ(quads[icon].color, glm::vec4(1.0f));  // its own colours, not the text's yellow
    EXPECT_EQ(quads[0].color, glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
    // Screen x grows along the line: "GET" before the icon, "+250" after it, all on one row.
    for (std::size_t i = 0; i < icon; ++i) EXPECT_LT(quads[i].bounds.center().x, quads[icon].bounds.min.x);
    for (std::size_t i = icon + 1; i < quads.size(); ++i)
        EXPECT_GT(quads[i].bounds.center().x, quads[icon].bounds.max.x);
    // Each quad's vertical range must overlap the icon's, which is what being on the same row
    // means here.
    for (const auto& q : quads) {
        EXPECT_LT(q.bounds.min.y, quads[icon].bounds.max.y);
        EXPECT_GT(q.bounds.max.y, quads[icon].bounds.min.y);
    }
    // Centred in its element.
    const Bounds all = bounds_of(&text);
    // The element's centre is (100 + 980) / 2 = 540 across and 850 up. The tolerances allow for
    // letters that do not fill their line evenly.
    EXPECT_NEAR(all.center().x, 540.0f, 6.0f);
    EXPECT_NEAR(all.center().y, H - 850.0f, 10.0f);
}

TEST_F(Builder, ScaledElementsShrinkAroundTheirPivot) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::ui::Text& text = make_text(canvas, "Strike", {300, 600}, {700, 800}, "x1", 80.0f);
    text.set_alignment(cv::ui::Text::Alignment::Center);
    build();
    const Bounds full = bounds_of(&text);
    text.transform().set_local_scale({0.5f, 0.5f, 1.0f});
    build();
    const Bounds half = bounds_of(&text);
    EXPECT_NEAR(half.size().x, full.size().x * 0.5f, 0.01f);
    EXPECT_NEAR(half.size().y, full.size().y * 0.5f, 0.01f);
    // The pivot is at x = 500, the middle of 300 to 700. The text's own centre may sit slightly
    // off it, and that offset has to halve as well: 504 at full size would become 502.
    EXPECT_NEAR(half.center().x, 500.0f + (full.center().x - 500.0f) * 0.5f, 0.01f);
    text.transform().set_local_scale({0.0f, 0.0f, 1.0f});
    build();
    // Asks only for no visible width. The world texts below are held to more: at scale 0 they must
    // have no vertices.
    EXPECT_LT(bounds_of(&text).size().x, 1e-3f);
}

// World texts are placed by the camera's projection and drawn below the canvas, the farthest
// first. The camera stands at the origin and sees along positive z, so the text at z = -10 is
// behind it.
TEST_F(Builder, WorldTextsFaceTheMainCameraBelowTheCanvases) {
    cv::SceneObject& eye = scene_.create_object("Camera");
    auto& camera = eye.add_component<cv::Camera>();
    camera.set_main(true);
    const auto world_text = [&](const std::string& name, glm::vec3 at) -> cv::ui::Text& {
        cv::SceneObject& o = scene_.create_object(name);
        o.transform().set_position(at);
        auto& t = o.add_component<cv::ui::Text>();
        t.set_text("PERFECT!");
        t.set_font_size(1.0f);
        t.set_alignment(cv::ui::Text::Alignment::Center);
        return t;
    };
    cv::ui::Text& ahead = world_text("Ahead", {0.0f, 0.0f, 10.0f});
    cv::ui::Text& far = world_text("Far", {2.0f, 1.0f, 40.0f});
    cv::ui::Text& behind = world_text("Behind", {0.0f, 0.0f, -10.0f});
    Image& hud = make_image(make_canvas("Hud"), "Hud", {0, 0}, {100, 100});
    step();
    build();

    // Centred where the camera sees its position (within the glyphs' uneven side bearings), one
    // metre of font at 10 m.
    const Bounds b = bounds_of(&ahead);
    EXPECT_NEAR(b.center().x, 540.0f, 0.01f * b.size().x);
    EXPECT_NEAR(b.center().y, 960.0f, 25.0f);
    // Half the screen's height, 960 pixels, shows 10 * tan(half the field of view) metres at a
    // distance of 10. With a field of view of 60 degrees, for example, that is 5.77 m, or about
    // 166 pixels per metre.
    const float pixels_per_metre = 960.0f / std::tan(glm::radians(camera.field_of_view() * 0.5f)) / 10.0f;
    // The limits are loose because a glyph's quad is not exactly one em high.
    EXPECT_GT(b.size().y, 0.6f * pixels_per_metre);
    EXPECT_LT(b.size().y, 1.3f * pixels_per_metre);
    const glm::vec3 far_on_screen = camera.world_to_screen({2.0f, 1.0f, 40.0f}, {1080.0f, 1920.0f});
    EXPECT_NEAR(bounds_of(&far).center().x, far_on_screen.x, 2.0f);
    // Four times as far away, at 40 m instead of 10, the same text is a quarter as wide.
    EXPECT_NEAR(bounds_of(&far).size().x, b.size().x / 4.0f, 2.0f);
    // A point behind the camera would be mirrored by the perspective division, so such a text has
    // to be dropped before it is drawn.
    EXPECT_TRUE(vertices_of(&behind).empty());
    // Far first, then near, then every canvas.
    EXPECT_LT(list_.span_of(&far)->first_vertex, list_.span_of(&ahead)->first_vertex);
    EXPECT_LT(list_.span_of(&ahead)->first_vertex, list_.span_of(&hud)->first_vertex);

    // Hidden at scale 0, as the feedback texts rest.
    ahead.transform().set_local_scale(glm::vec3(0.0f));
    build();
    EXPECT_TRUE(vertices_of(&ahead).empty());
    ahead.transform().set_local_scale(glm::vec3(2.0f));
    build();
    // The scale was 0 just before, so this also shows that a hidden text comes back, at twice its
    // first height.
    EXPECT_NEAR(bounds_of(&ahead).size().y, 2.0f * b.size().y, 1.0f);

    // Without a main camera no world text is drawn; canvases still are.
    camera.set_enabled(false);
    build();
    // The far text was drawn while the camera was enabled, so its absence comes from the camera
    // alone.
    EXPECT_TRUE(vertices_of(&far).empty());
    EXPECT_FALSE(vertices_of(&hud).empty());
}

// A placed text takes its position and size from a box on the screen and its order from its
// placement. Its world position still decides whether it is shown at all.
TEST_F(Builder, APlacedWorldTextFitsItsScreenBoxAmongTheCanvases) {
    cv::SceneObject& eye = scene_.create_object("Camera");
    eye.add_component<cv::Camera>().set_main(true);
    cv::SceneObject& o = scene_.create_object("Placed");
    // Far to the side of the view: the box, not the point, says where it is drawn.
    o.transform().set_position({30.0f, 0.0f, 10.0f});
    auto& text = o.add_component<cv::ui::Text>();
    text.set_text("PERFECT!");
    text.set_font_size(1.0f);
    text.set_alignment(cv::ui::Text::Alignment::Center);
    Image& under = make_image(make_canvas("Under", 3), "Under", {0, 0}, {100, 100});
    Image& over = make_image(make_canvas("Over", 5), "Over", {0, 0}, {100, 100});
    // The geometric mean of the screen's sides, here exactly 1440. An em of 0.05 is therefore 72
    // pixels at scale 1.
    const float unit = std::sqrt(1080.0f * 1920.0f);

    // The box is in fractions of the screen with y downwards, so an align of 0 means left or top
    // and 1 means right or bottom.
    struct Case {
        const char* name;
        cv::ui::Rect box;  // fractions
        glm::vec2 align;
        float scale;
        bool shrinks;  // wider than its box at that scale
    };
    // The narrow box is 0.35 * 1080 = 378 pixels wide, too little for eight characters at an em of
    // 3 * 72 = 216. The low box is 0.02 * 1920 = 38.4 pixels high against an em of 144. The two
    // cases thus hit different limits, width and height.
    const Case cases[] = {
        {"small, centred", {{0.1f, 0.1f}, {0.9f, 0.3f}}, {0.5f, 0.5f}, 1.0f, false},
        {"small, to the left and top", {{0.1f, 0.1f}, {0.9f, 0.3f}}, {0.0f, 0.0f}, 1.0f, false},
        {"small, to the right and bottom", {{0.1f, 0.1f}, {0.9f, 0.3f}}, {1.0f, 1.0f}, 1.0f, false},
        {"grown past a narrow box", {{0.6f, 0.2f}, {0.95f, 0.3f}}, {0.0f, 0.5f}, 3.0f, true},
        {"grown past a low box", {{0.05f, 0.5f}, {0.95f, 0.52f}}, {0.5f, 0.5f}, 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.set_screen_placement(
            cv::ui::Text::ScreenPlacement{.box = c.box, .align = c.align, .em = 0.05f, .sort_order = 4});
        o.transform().set_local_scale(glm::vec3(c.scale));
        step();
        build();
        const Bounds b = bounds_of(&text);
        // No vertical flip here, since the box and the drawn vertices both count y from the top.
        const glm::vec2 lo = c.box.min * glm::vec2(1080.0f, 1920.0f);
        const glm::vec2 hi = c.box.max * glm::vec2(1080.0f, 1920.0f);
        ASSERT_GT(b.size().x, 0.0f);
        EXPECT_GE(b.min.x, lo.x - 0.5f);
        EXPECT_GE(b.min.y, lo.y - 0.5f);
        EXPECT_LE(b.max.x, hi.x + 0.5f);
        EXPECT_LE(b.max.y, hi.y + 0.5f);
        // Its size comes from the screen, not from its distance; a box smaller than that shrinks it.
        const float natural = 0.05f * unit * c.scale;
        if (c.shrinks) {
            EXPECT_LT(b.size().y, natural);
            // The shrunk text must touch the box's full width or height, so it is made no smaller
            // than it has to be.
            EXPECT_TRUE(std::abs(b.size().x - (hi.x - lo.x)) < 1.0f ||
                        std::abs(b.size().y - (hi.y - lo.y)) < 1.0f);
        } else {
            EXPECT_GT(b.size().y, natural);  // an em plus the glyphs' padding
            EXPECT_LT(b.size().y, 1.6f * natural);
            // The free space is shared out by align: with a box 864 pixels wide and a text 400
            // wide, 0.5 leaves (864 - 400) * 0.5 = 232 pixels on the left.
            EXPECT_NEAR(b.min.x - lo.x, c.align.x * ((hi.x - lo.x) - b.size().x), 1.0f);
            EXPECT_NEAR(b.min.y - lo.y, c.align.y * ((hi.y - lo.y) - b.size().y), 1.0f);
        }
        // Between the canvases by its order.
        EXPECT_LT(list_.span_of(&under)->first_vertex, list_.span_of(&text)->first_vertex);
        // The text's order 4 lies between the canvases' 3 and 5, unlike an unplaced world text,
        // which goes below them all.
        EXPECT_LT(list_.span_of(&text)->first_vertex, list_.span_of(&over)->first_vertex);
    }

    // Its point behind the camera hides it, as an unplaced world text.
    o.transform().set_position({0.0f, 0.0f, -5.0f});
    // Only the position has changed since the last case that drew, so the box cannot keep the text
    // visible.
    build();
    EXPECT_TRUE(vertices_of(&text).empty());
}

TEST_F(Builder, AnOutlinedTextDrawsItsRimsUnderAllItsGlyphs) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::ui::Text& plain = make_text(canvas, "Plain", {100, 100}, {900, 300}, "SLOW", 80.0f);
    cv::ui::Text& text = make_text(canvas, "Outlined", {100, 400}, {900, 600}, "SLOW", 80.0f);
    // The alpha of 0.8 differs from the text's own 1, which lets the checks below tell rims from
    // glyphs.
    const glm::vec4 rim{0.1f, 0.0f, 0.2f, 0.8f};
    text.set_outline(rim, 0.07f);
    step();
    build();
    const std::vector<render_ui_test::Quad> plainQuads = quads_of(&plain);
    const std::vector<render_ui_test::Quad> quads = quads_of(&text);
    ASSERT_EQ(plainQuads.size(), 4u);
    // Four rims, then four glyphs. With rim and glyph in turns, each letter's rim would be painted
    // over the edge of the letter before it.
    ASSERT_EQ(quads.size(), 8u);
    // Each quad has four vertices, so vertex i * 4 is the first of quad i. Its glyph value is 1
    // plus the growth as a share of the reach: 0.07 / 0.125 = 0.56 gives 1.56 for a rim.
    const auto vertices = vertices_of(&text);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        const bool isRim = i < 4;
        EXPECT_TRUE(quads[i].glyph);
        // The rims grow the glyph by 0.07 em of the field's 0.125 em reach; the glyphs grow nothing.
        EXPECT_NEAR(vertices[i * 4].glyph, isRim ? 1.0f + 0.07f * 8.0f : 1.0f, 1e-4f);
        EXPECT_NEAR(quads[i].color.a, isRim ? rim.a : 1.0f, 0.01f);
        // Each rim lies on its glyph, and the glyphs stand where they do without an outline.
        const render_ui_test::Quad& glyph = quads[i % 4 + 4];
        // i % 4 + 4 pairs each rim with its own letter: quad 1 is compared with quad 5. For the
        // glyphs themselves it gives the same quad, so these two checks matter for the rims.
        EXPECT_NEAR(quads[i].bounds.min.x, glyph.bounds.min.x, 1e-3f);
        EXPECT_NEAR(quads[i].bounds.max.y, glyph.bounds.max.y, 1e-3f);
        // Only x is compared with the plain text, because the two elements stand at different
        // heights on the canvas.
        EXPECT_NEAR(glyph.bounds.min.x, plainQuads[i % 4].bounds.min.x, 1e-3f);
    }
    EXPECT_NEAR(vertices_of(&plain)[0].glyph, 1.0f, 1e-6f);
}

}  // namespace

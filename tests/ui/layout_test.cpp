// Rect transform layout: anchors, pivot, offsets, scales, the canvas scaler and screen pixels.
#include "platform/ui/layout.h"

#include <cmath>

#include "tests/ui/ui_fixture.h"

namespace {

using cv::ui::Rect;
using cv::ui::RectTransform;
using uitest::UiTest;

// Compares each edge on its own, so a failure shows which one moved. The tolerance absorbs float
// rounding, which at coordinates near 1920 is already about 1e-4.
void expect_rect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// Anchors and pivot are fractions, of the parent and of the element itself; anchored and
// size_delta are in canvas units. The size is the anchor span plus size_delta. The pivot sits at
// its own fraction between the anchors, moved by anchored.
struct LayoutCase {
    const char* name;
    glm::vec2 anchor_min, anchor_max, pivot, anchored, size_delta;
    glm::vec2 want_min, want_max;  // on a 1080 x 1920 canvas
};

class Layouts : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, PlaceTheElementOnTheCanvas) {
    const LayoutCase& c = GetParam();
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& rt = scene_.create_object("E", &canvas).add_component<RectTransform>();
    rt.set_anchors(c.anchor_min, c.anchor_max);
    rt.set_pivot(c.pivot);
    rt.set_anchored_position(c.anchored);
    rt.set_size_delta(c.size_delta);
    expect_rect(rt.canvas_rect(), c.want_min, c.want_max);
    // The rect relative to the pivot has the same size.
    EXPECT_NEAR(rt.rect().width(), c.want_max.x - c.want_min.x, 1e-3f);
    // rect() has its origin at the pivot, so its left edge is minus the width times the pivot: -50
    // for a width of 100 and a pivot of 0.5, and 0 for a pivot at the left edge.
    EXPECT_NEAR(rt.rect().min.x, -(c.want_max.x - c.want_min.x) * c.pivot.x, 1e-3f);
}

// Take stretch_inset: the anchors span 1080 x 1920 and the delta takes off 40 and 60, leaving 1040
// x 1860. The pivot is the centre moved by (-10, -10), so (530, 950). Half the size to each side
// gives (10, 20) to (1050, 1880). When both anchors coincide the span is zero and size_delta is
// the size itself.
INSTANTIATE_TEST_SUITE_P(
    AnchorsAndPivots, Layouts,
    ::testing::Values(
        LayoutCase{"centred_default",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {100, 100},
                   {490, 910},
                   {590, 1010}},
        LayoutCase{"centred_moved",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {10, -20},
                   {100, 50},
                   {500, 915},
                   {600, 965}},
        LayoutCase{"top_left_pivot", {0, 1}, {0, 1}, {0, 1}, {50, -60}, {200, 100}, {50, 1760}, {250, 1860}},
        LayoutCase{"bottom_right_pivot", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 40}, {990, 10}, {1070, 50}},
        LayoutCase{"stretch_full", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        LayoutCase{
            "stretch_inset", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60}, {10, 20}, {1050, 1880}},
        LayoutCase{"horizontal_band", {.25f, 0}, {.75f, 0}, {.5f, 0}, {0, 0}, {0, 100}, {270, 0}, {810, 100}},
        LayoutCase{"pivot_off_centre_in_stretch",
                   {0, .5f},
                   {1, .5f},
                   {0, 0},
                   {20, 0},
                   {-40, 30},
                   {20, 960},
                   {1060, 990}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(UiTest, OffsetsFollowFromAnchoredPositionAndSizeAndMoveOneEdgeAtATime) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& rt = scene_.create_object("E", &canvas).add_component<RectTransform>();
    rt.set_anchors({0, 0}, {1, 1});
    rt.set_pivot({0.25f, 0.75f});
    rt.set_anchored_position({10, 20});
    rt.set_size_delta({-40, -80});
    // offset_min is the anchored position minus size_delta times the pivot: 10 + 40 * 0.25 = 20
    // and 20 + 80 * 0.75 = 80. offset_max adds size_delta times the rest, 1 - pivot: 10 - 30 = -20
    // and 20 - 20 = 0. The uneven pivot keeps a mix-up of the two shares from going unnoticed.
    EXPECT_EQ(rt.offset_min(), glm::vec2(10 + 10, 20 + 60));
    EXPECT_EQ(rt.offset_max(), glm::vec2(10 - 30, 20 - 20));

    // Lifting the bottom edge by 120 leaves the top edge where it was.
    const Rect before = rt.canvas_rect();
    // The setter takes both components, so x is passed back unchanged to move the bottom edge
    // alone, from 80 to 120. Size and anchored position must change together here, because
    // changing the size alone would grow the element around its pivot and shift the top edge too.
    rt.set_offset_min({rt.offset_min().x, 120});
    expect_rect(rt.canvas_rect(), {before.min.x, 120}, before.max);
    EXPECT_FLOAT_EQ(rt.offset_min().y, 120);

    // The offset is measured from the upper anchor, here the canvas top, so -5 puts the edge at
    // 1920 - 5 = 1915.
    rt.set_offset_max({rt.offset_max().x, -5});
    expect_rect(rt.canvas_rect(), {before.min.x, 120}, {before.max.x, 1915});
    EXPECT_FLOAT_EQ(rt.offset_max().y, -5);
    EXPECT_FLOAT_EQ(rt.offset_min().y, 120);

    // With the anchors at opposite corners, zero offsets on both sides mean an exact fit to the
    // parent.
    rt.set_offset_min({0, 0});
    rt.set_offset_max({0, 0});
    expect_rect(rt.canvas_rect(), {0, 0}, {1080, 1920});
}

TEST_F(UiTest, ChildrenAreLaidOutInTheirParentAndScaledAroundItsPivot) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& panel = scene_.create_object("Panel", &canvas);
    auto& panel_rt = panel.add_component<RectTransform>();
    panel_rt.set_size_delta({200, 100});  // centred: (440, 910) to (640, 1010)
    cv::SceneObject& corner = scene_.create_object("Corner", &panel);
    auto& corner_rt = corner.add_component<RectTransform>();
    // Anchor and pivot both at the top right pin the corner's own top right to the panel's, (640,
    // 1010). Its 50 x 20 size then extends left and down.
    corner_rt.set_anchors({1, 1}, {1, 1});
    corner_rt.set_pivot({1, 1});
    corner_rt.set_size_delta({50, 20});
    // A plain object between the panel and its grandchild is skipped.
    cv::SceneObject& holder = scene_.create_object("Holder", &panel);
    auto& fill_rt = scene_.create_object("Fill", &holder).add_component<RectTransform>();
    fill_rt.set_anchors({0, 0}, {1, 1});
    fill_rt.set_size_delta({0, 0});

    expect_rect(corner_rt.canvas_rect(), {590, 990}, {640, 1010});
    expect_rect(fill_rt.canvas_rect(), {440, 910}, {640, 1010});

    // The panel's scale scales it and its children around its pivot (the centre, 540, 960).
    panel.transform().set_local_scale({2, 0.5f, 1});
    expect_rect(panel_rt.canvas_rect(), {340, 935}, {740, 985});
    expect_rect(corner_rt.canvas_rect(), {640, 975}, {740, 985});
    expect_rect(fill_rt.canvas_rect(), {340, 935}, {740, 985});
    // The unscaled rect is unchanged.
    EXPECT_FLOAT_EQ(panel_rt.rect().width(), 200);

    // A child's own scale works around its own pivot, on top of the parent's.
    corner.transform().set_local_scale({0.5f, 0.5f, 1});
    expect_rect(corner_rt.canvas_rect(), {690, 980}, {740, 985});

    // A local position moves the element from its laid-out place, in the parent's units.
    panel.transform().set_local_scale({1, 1, 1});
    panel.transform().set_local_position({30, -40, 0});
    expect_rect(panel_rt.canvas_rect(), {470, 870}, {670, 970});
    expect_rect(fill_rt.canvas_rect(), {470, 870}, {670, 970});
}

// The screen decides the root canvas's rect. Its size delta and local scale are set to odd values
// to show that neither leaks into the layout.
TEST_F(UiTest, TheRootCanvasRectCoversTheScreenWhateverItsOwnFields) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& rt = *canvas.get_component<RectTransform>();
    rt.set_size_delta({5, 5});
    canvas.transform().set_local_scale({3, 3, 3});
    expect_rect(rt.canvas_rect(), {0, 0}, {1080, 1920});
    expect_rect(rt.screen_rect(), {0, 0}, {1080, 1920});
}

TEST_F(UiTest, ScreenRectsFlipToTopLeftPixels) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& e = make_element(canvas, "E", {10, 20}, {110, 70});
    const Rect screen = cv::ui::screen_rect(*e.get_component<RectTransform>());
    // Canvas y grows upward and screen y downward, so the edges swap roles: the top at 70 becomes
    // min.y = 1920 - 70 = 1850, and the bottom at 20 becomes max.y = 1900.
    expect_rect(screen, {10, 1850}, {110, 1900});
    EXPECT_EQ(cv::ui::element_center(scene_, "E"), glm::vec2(60, 1875));
}

// Without a canvas there is no scaler, so one unit is one pixel and the anchors refer to the
// screen. The element sits in the bottom left corner, which in pixels counted from the top is y
// 1890 to 1920.
TEST_F(UiTest, AnElementOutsideAnyCanvasIsLaidOutOnTheScreenInPixels) {
    auto& rt = scene_.create_object("Loose").add_component<RectTransform>();
    rt.set_anchors({0, 0}, {0, 0});
    rt.set_pivot({0, 0});
    rt.set_size_delta({40, 30});
    expect_rect(rt.screen_rect(), {0, 1890}, {40, 1920});
}

// want_scale is pixels per canvas unit, and want_canvas is the screen size divided by it. A match
// of 0 follows the width, 1 the height, and values between blend the two.
struct ScalerCase {
    glm::vec2 screen;
    float match;
    float want_scale;
    glm::vec2 want_canvas;
    // Defaulted so that rows which do not test this option can leave it out.
    bool keep_width = false;
};

class Scalers : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

// The scale is the width ratio to the power 1 - match times the height ratio to the power match,
// with ratios taken against 1080 x 1920. The scaler is changed after the canvas exists, so the
// canvas has to reflect the new settings when it is asked.
TEST_P(Scalers, ScaleInLogSpaceBetweenWidthAndHeight) {
    const ScalerCase& c = GetParam();
    ASSERT_TRUE(input_.set_screen_size(c.screen));
    cv::SceneObject& canvas = make_canvas("Canvas");
    canvas.get_component<cv::ui::CanvasScaler>()->set_match_width_or_height(c.match);
    canvas.get_component<cv::ui::CanvasScaler>()->set_keep_reference_width(c.keep_width);
    const auto& cv_canvas = *canvas.get_component<cv::ui::Canvas>();
    EXPECT_NEAR(cv_canvas.scale_factor(), c.want_scale, 1e-4f);
    EXPECT_NEAR(cv_canvas.size().x, c.want_canvas.x, 1e-2f);
    EXPECT_NEAR(cv_canvas.size().y, c.want_canvas.y, 1e-2f);

    // A full-width strip at the top spans the whole screen width in pixels, whatever the scale.
    cv::SceneObject& strip = scene_.create_object("Strip", &canvas);
    auto& rt = strip.add_component<RectTransform>();
    rt.set_anchors({0, 1}, {1, 1});
    rt.set_pivot({0.5f, 1});
    rt.set_size_delta({0, 100});
    // The strip's width comes from its anchors, so the scale cancels out across. Its height is a
    // fixed 100 units, so the scale shows there: at 1.25 it is 125 pixels.
    const Rect r = rt.screen_rect();
    EXPECT_NEAR(r.min.x, 0, 1e-2f);
    EXPECT_NEAR(r.max.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(r.min.y, 0, 1e-2f);
    EXPECT_NEAR(r.max.y, 100 * c.want_scale, 1e-2f);
}

// At 1080 x 2400 with match 1 the scale is 2400 / 1920 = 1.25, which leaves 1080 / 1.25 = 864
// units across. Keeping the reference width caps the scale at the width ratio: 1080 x 2520 with
// match 1 would blend to 1.3125 and show about 823 units, so it drops to 1. On 1536 x 2048 the
// canvas is already 1440 units wide and the cap changes nothing.
INSTANTIATE_TEST_SUITE_P(
    MatchWidthOrHeight, Scalers,
    ::testing::Values(
        ScalerCase{{1080, 1920}, 0, 1, {1080, 1920}}, ScalerCase{{1080, 1920}, 1, 1, {1080, 1920}},
        ScalerCase{{540, 960}, 0, 0.5f, {1080, 1920}}, ScalerCase{{540, 960}, 1, 0.5f, {1080, 1920}},
        // A taller phone: match width keeps 1080 units across, match height 1920 down.
        ScalerCase{{1080, 2400}, 0, 1, {1080, 2400}}, ScalerCase{{1080, 2400}, 1, 1.25f, {864, 1920}},
        // A tablet's 3:4 screen.
        ScalerCase{{1536, 2048}, 0, 1536.0f / 1080, {1080, 1440}},
        ScalerCase{{1536, 2048}, 1, 2048.0f / 1920, {1440, 1920}},
        // Twice as wide, half as tall: the log-space midpoint is 1, not the mean 1.25.
        ScalerCase{{2160, 960}, 0.5f, 1, {2160, 960}},
        // Keeping the reference width: a 9:20 window of 432 x 960 blends to 0.447 (966 units
        // across) but keeps all 1080; at 9:16 and on wider screens the blend holds.
        ScalerCase{{432, 960}, 0.5f, 0.4f, {1080, 2400}, true},
        ScalerCase{{1080, 2520}, 1, 1, {1080, 2520}, true},
        ScalerCase{{540, 960}, 0.5f, 0.5f, {1080, 1920}, true},
        ScalerCase{{1536, 2048}, 1, 2048.0f / 1920, {1440, 1920}, true},
        ScalerCase{{960, 540}, 0.5f, 0.5f, {1920, 1080}, true}));

TEST(CanvasScaler, RefusesBadValues) {
    cv::Engine engine;
    auto& scaler = engine.scene().create_object("C").add_component<cv::ui::CanvasScaler>();
    // A refused resolution must leave the old one whole, including the component that was valid.
    // NaN needs its own case because comparisons such as x <= 0 are false for it.
    EXPECT_FALSE(scaler.set_reference_resolution({0, 1920}));
    EXPECT_FALSE(scaler.set_reference_resolution({1080, std::nanf("")}));
    EXPECT_EQ(scaler.reference_resolution(), glm::vec2(1080, 1920));
    // Unlike the resolution, the match is corrected and not refused: 3 is clamped to 1, and NaN,
    // which has no nearest bound, becomes 0.
    scaler.set_match_width_or_height(3);
    EXPECT_EQ(scaler.match_width_or_height(), 1);
    scaler.set_match_width_or_height(std::nanf(""));
    EXPECT_EQ(scaler.match_width_or_height(), 0);
    // A screen without area gives a scale of 1. A scale of 0 would make the canvas size, screen
    // divided by scale, meaningless.
    EXPECT_EQ(scaler.scale_factor({0, 0}), 1);
    EXPECT_TRUE(scaler.set_reference_resolution({540, 960}));
    EXPECT_FLOAT_EQ(scaler.scale_factor({1080, 1920}), 2);
}

TEST_F(UiTest, ElementLookupByNameSkipsInactiveObjectsAndObjectsWithoutARect) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    // The two decoys carry the same name and are created before the real element, so a lookup that
    // stopped at the first match by name would fail.
    cv::SceneObject& hidden = make_element(canvas, "Play", {0, 0}, {10, 10});
    hidden.set_active(false);
    scene_.create_object("Play", &canvas);  // no RectTransform
    make_element(canvas, "Play", {100, 100}, {200, 200});
    // The centre comes back in screen pixels counted from the top, hence 1920 - 150. A name
    // without a usable element gives nullopt, not a made-up position.
    EXPECT_EQ(cv::ui::element_center(scene_, "Play"), glm::vec2(150, 1920 - 150));
    EXPECT_EQ(cv::ui::element_center(scene_, "Nothing"), std::nullopt);

    // At 540 x 960 the same element's centre is at half the pixels.
    ASSERT_TRUE(input_.set_screen_size({540, 960}));
    // The lookup follows the current screen: 150 units at a scale of 0.5 are 75 pixels, and y is
    // flipped against the new height of 960.
    EXPECT_EQ(cv::ui::element_center(scene_, "Play"), glm::vec2(75, 960 - 75));
}

}  // namespace

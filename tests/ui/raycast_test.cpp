// The user-interface raycast: what is hit, in which order, and what lets the ray through.
#include "platform/ui/raycast.h"

#include <vector>

#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::px;
using uitest::UiTest;

// Builds small canvas trees, casts a ray at a point and compares the names of the objects hit,
// top-most first. The hits() helper runs the raycast into a list kept by the fixture and returns
// the names, so a test can check the order first and then look at the details of the same results.
// The cases cover draw order, sorting between canvases, the switches that let a ray through, group
// and nested canvas rules, and the conversion from screen pixels.
class Raycast : public UiTest {
protected:
    // Names of the objects hit at a canvas point (scale 1 screen), top-most first.
    std::vector<std::string> hits(glm::vec2 canvas_point) {
        cv::ui::raycast(scene_, px(canvas_point.x, canvas_point.y), results_);
        std::vector<std::string> names;
        // The raycast's own order is kept and nothing is sorted here, so the expected lists check
        // order as well as membership.
        for (const auto& r : results_) names.push_back(r.object->name());
        return names;
    }

    // Holds the results of the latest raycast until the next one, and is deliberately reused so
    // that leftovers would show up.
    std::vector<cv::ui::RaycastResult> results_;
};

using Names = std::vector<std::string>;

// Children lie above their parent, and a later sibling lies above the whole subtree of an earlier
// one. At (60, 60) Front therefore comes before BackChild, although BackChild is deeper in the
// tree.
TEST_F(Raycast, LaterSiblingsAndChildrenAreOnTop) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& back = make_image(canvas, "Back", {0, 0}, {500, 500});
    make_image(back, "BackChild", {0, 0}, {100, 100});
    make_image(canvas, "Front", {50, 50}, {150, 150});
    make_image(canvas, "Elsewhere", {800, 800}, {900, 900});

    EXPECT_EQ(hits({60, 60}), (Names{"Front", "BackChild", "Back"}));
    EXPECT_EQ(hits({20, 20}), (Names{"BackChild", "Back"}));
    EXPECT_EQ(hits({400, 400}), (Names{"Back"}));
    EXPECT_EQ(hits({700, 700}), Names{});
    // Edges: the min edge is inside, the max edge outside.
    EXPECT_EQ(hits({800, 800}), (Names{"Elsewhere"}));
    // x 900 is exactly on the max edge while y 850 is well inside, so this miss comes from the
    // edge rule alone.
    EXPECT_EQ(hits({900, 850}), Names{});
}

// The canvases are created in the order 5, 0, 2, so neither creation order nor its reverse gives
// the expected list.
TEST_F(Raycast, HigherSortOrderCanvasesComeFirstWhateverTheHierarchy) {
    cv::SceneObject& top = make_canvas("Top", 5);
    cv::SceneObject& bottom = make_canvas("Bottom", 0);
    cv::SceneObject& middle = make_canvas("Middle", 2);
    make_image(top, "TopImage", {0, 0}, {100, 100});
    make_image(bottom, "BottomImage", {0, 0}, {100, 100});
    make_image(middle, "MiddleImage", {0, 0}, {100, 100});
    EXPECT_EQ(hits({50, 50}), (Names{"TopImage", "MiddleImage", "BottomImage"}));

    // A nested canvas that overrides sorting takes its own order; one that does not keeps its root's.
    cv::SceneObject& nested = make_element(bottom, "Nested", {0, 0}, {100, 100});
    // The order of 9 has no effect yet: without the override the nested canvas sorts with Bottom
    // at 0, and its image is merely above its parent's image.
    nested.add_component<cv::ui::Canvas>().set_sort_order(9);
    make_image(nested, "NestedImage", {0, 0}, {100, 100});
    EXPECT_EQ(hits({50, 50}), (Names{"TopImage", "MiddleImage", "NestedImage", "BottomImage"}));
    nested.get_component<cv::ui::Canvas>()->set_override_sorting(true);
    EXPECT_EQ(hits({50, 50}), (Names{"NestedImage", "TopImage", "MiddleImage", "BottomImage"}));
    // Guards the access to the first element below.
    ASSERT_EQ(results_.size(), 4u);
    EXPECT_EQ(results_[0].sort_order, 9);
}

TEST_F(Raycast, TextsAreTargetsAndTheCanvasObjectItselfCanBeHit) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    canvas.add_component<cv::ui::Image>();  // a full-screen backdrop
    cv::SceneObject& label = make_element(canvas, "Label", {0, 0}, {100, 100});
    label.add_component<cv::ui::Text>().set_text("<b>Play</b>");
    EXPECT_EQ(hits({50, 50}), (Names{"Label", "Canvas"}));
    // Outside the 100 by 100 label but still on the canvas, so the backdrop alone answers.
    EXPECT_EQ(hits({1000, 1800}), (Names{"Canvas"}));
    ASSERT_FALSE(results_.empty());
    // Refers to the second raycast, since hits() refills the list. The result names the component
    // that was hit as well as its object.
    EXPECT_EQ(results_[0].graphic, canvas.get_component<cv::ui::Image>());
}

// Each case switches one thing off on the top element and expects the ray to reach the one below.
struct ThroughCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(cv::SceneObject& top, cv::SceneObject& canvas);
    // False for the cases that switch off the whole canvas, where Bottom disappears together with
    // Top.
    bool bottom_hit;
};

// Raycast already derives from the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class PassesThrough : public Raycast, public ::testing::WithParamInterface<ThroughCase> {};

TEST_P(PassesThrough, OnlyTheElementsThatShouldTakeHitsDo) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    make_image(canvas, "Bottom", {0, 0}, {200, 200});
    // The group has no graphic of its own, so it never appears in the hits and can be switched off
    // without affecting Bottom, its sibling.
    cv::SceneObject& group = make_element(canvas, "Group", {0, 0}, {200, 200});
    cv::SceneObject& top = make_image(group, "Top", {0, 0}, {200, 200});
    GetParam().change(top, canvas);
    const Names want = GetParam().bottom_hit ? Names{"Bottom"} : Names{};
    EXPECT_EQ(hits({100, 100}), want);
}

// The last argument turns the label of a case into its test name, so labels must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassesThrough,
    ::testing::Values(
        ThroughCase{"not_a_raycast_target",
                    [](cv::SceneObject& top, cv::SceneObject&) {
                        top.get_component<cv::ui::Image>()->set_raycast_target(false);
                    },
                    true},
        ThroughCase{"image_disabled",
                    [](cv::SceneObject& top, cv::SceneObject&) {
                        top.get_component<cv::ui::Image>()->set_enabled(false);
                    },
                    true},
        ThroughCase{"object_inactive", [](cv::SceneObject& top, cv::SceneObject&) { top.set_active(false); },
                    true},
        ThroughCase{"parent_inactive",
                    [](cv::SceneObject& top, cv::SceneObject&) { top.parent()->set_active(false); }, true},
        ThroughCase{"parent_group_does_not_block",
                    [](cv::SceneObject& top, cv::SceneObject&) {
                        // The group sits on the parent, so the setting has to reach Top through
                        // the hierarchy.
                        top.parent()->add_component<cv::ui::CanvasGroup>().set_blocks_raycasts(false);
                    },
                    true},
        ThroughCase{"own_group_does_not_block",
                    [](cv::SceneObject& top, cv::SceneObject&) {
                        top.add_component<cv::ui::CanvasGroup>().set_blocks_raycasts(false);
                    },
                    true},
        ThroughCase{"canvas_disabled",
                    [](cv::SceneObject&, cv::SceneObject& c) {
                        c.get_component<cv::ui::Canvas>()->set_enabled(false);
                    },
                    false},
        ThroughCase{"canvas_inactive", [](cv::SceneObject&, cv::SceneObject& c) { c.set_active(false); },
                    false},
        ThroughCase{"scaled_to_nothing",
                    [](cv::SceneObject& top, cv::SceneObject&) {
                        // Zero scale in x and y leaves the rectangle no area, so no point can be
                        // inside it.
                        top.transform().set_local_scale({0, 0, 1});
                    },
                    true}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The steps build on each other: every check depends on the settings left by the earlier ones, so
// they can't be reordered.
TEST_F(Raycast, BlockingFollowsTheGroupChain) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& outer = make_element(canvas, "Outer", {0, 0}, {200, 200});
    auto& outer_group = outer.add_component<cv::ui::CanvasGroup>();
    cv::SceneObject& inner = make_element(outer, "Inner", {0, 0}, {200, 200});
    auto& inner_group = inner.add_component<cv::ui::CanvasGroup>();
    make_image(inner, "Target", {0, 0}, {200, 200});

    // A transparent group still catches the pointer.
    outer_group.set_alpha(0);
    EXPECT_EQ(hits({10, 10}), (Names{"Target"}));

    outer_group.set_blocks_raycasts(false);
    // The inner group still has its default setting, yet the outer one is enough to let the ray
    // through.
    EXPECT_EQ(hits({10, 10}), Names{});
    // A group that ignores its parents blocks again on its own.
    inner_group.set_ignore_parent_groups(true);
    EXPECT_EQ(hits({10, 10}), (Names{"Target"}));
    // A disabled group counts for nothing: the outer one rules again.
    inner_group.set_enabled(false);
    // With the inner group disabled, its request to ignore parents is dropped too.
    EXPECT_EQ(hits({10, 10}), Names{});
    outer_group.set_enabled(false);
    // With no enabled group left in the chain, a graphic takes hits.
    EXPECT_EQ(hits({10, 10}), (Names{"Target"}));
}

TEST_F(Raycast, ANestedDisabledCanvasHidesOnlyItsSubtree) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    make_image(canvas, "Below", {0, 0}, {100, 100});
    cv::SceneObject& popup = make_element(canvas, "Popup", {0, 0}, {100, 100});
    auto& popup_canvas = popup.add_component<cv::ui::Canvas>();
    make_image(popup, "PopupImage", {0, 0}, {100, 100});
    EXPECT_EQ(hits({50, 50}), (Names{"PopupImage", "Below"}));
    // Below belongs to the outer canvas, so it stays and is now the top-most hit.
    popup_canvas.set_enabled(false);
    EXPECT_EQ(hits({50, 50}), (Names{"Below"}));
}

TEST_F(Raycast, ScreenPixelsAreConvertedThroughTheScaler) {
    // Half of 1080 by 1920 in both directions, so one pixel covers two canvas units. The later
    // points rely on this size, hence the ASSERT.
    ASSERT_TRUE(input_.set_screen_size({540, 960}));
    cv::SceneObject& canvas = make_canvas("Canvas");
    make_image(canvas, "Corner", {0, 1820}, {100, 1920});  // top-left 100 units = 50 pixels
    // 49 pixels are 98 units, just inside the 100 unit corner.
    cv::ui::raycast(scene_, {49, 49}, results_);
    EXPECT_EQ(results_.size(), 1u);
    // 51 pixels are 102 units, just past its right edge.
    cv::ui::raycast(scene_, {51, 20}, results_);
    EXPECT_TRUE(results_.empty());
    // The explicit-screen form answers for another screen without changing the current one.
    cv::ui::raycast(scene_, {99, 99}, {1080, 1920}, results_);
    EXPECT_EQ(results_.size(), 1u);
}

TEST_F(Raycast, TheResultListIsClearedEachTime) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    make_image(canvas, "A", {0, 0}, {100, 100});
    // The returned names are not needed here; the call is made to fill the shared list.
    hits({50, 50});
    EXPECT_EQ(results_.size(), 1u);
    // If the raycast appended to the list instead of clearing it, "A" from the first call would
    // still be there.
    EXPECT_EQ(hits({500, 500}), Names{});
}

}  // namespace

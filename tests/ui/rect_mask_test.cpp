// Rectangular masks: the clip each graphic gets, and the raycast taking hits only inside it.
#include "platform/ui/rect_mask.h"

#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/raycast.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::px;
using uitest::UiTest;

void ExpectRect(const cv::ui::Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_FLOAT_EQ(r.min.x, min.x);
    EXPECT_FLOAT_EQ(r.min.y, min.y);
    EXPECT_FLOAT_EQ(r.max.x, max.x);
    EXPECT_FLOAT_EQ(r.max.y, max.y);
}

class Masks : public UiTest {
protected:
    // Canvas (scale 1) > Outer [100, 100]-[500, 500] > Inner [200, 0]-[600, 300] relative to Outer
    // > Leaf [0, 0]-[50, 50] relative to Inner; masks are added by each test.
    void SetUp() override {
        canvas_ = &make_canvas("Canvas");
        outer_ = &make_image(*canvas_, "Outer", {100, 100}, {500, 500});
        inner_ = &make_image(*outer_, "Inner", {200, 0}, {600, 300});
        leaf_ = &make_image(*inner_, "Leaf", {0, 0}, {50, 50});
    }

    std::vector<std::string> hits(glm::vec2 canvas_point) {
        std::vector<cv::ui::RaycastResult> results;
        cv::ui::raycast(scene_, px(canvas_point.x, canvas_point.y), results);
        std::vector<std::string> names;
        for (const auto& r : results) names.push_back(r.object->name());
        return names;
    }

    cv::SceneObject* canvas_ = nullptr;
    cv::SceneObject* outer_ = nullptr;
    cv::SceneObject* inner_ = nullptr;
    cv::SceneObject* leaf_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(Masks, NothingClipsWithoutAMaskOrOutsideACanvas) {
    EXPECT_FALSE(cv::ui::clip_state(*leaf_).clipped);
    cv::SceneObject& loose = scene_.create_object("Loose");
    loose.add_component<cv::ui::RectMask>();
    cv::SceneObject& below = scene_.create_object("Below", &loose);
    EXPECT_FALSE(cv::ui::clip_state(below).clipped) << "a mask with no canvas above it";
}

TEST_F(Masks, AMaskClipsItsWholeSubtreeToItsRect) {
    outer_->add_component<cv::ui::RectMask>();
    for (cv::SceneObject* o : {outer_, inner_, leaf_}) {
        SCOPED_TRACE(o->name());
        const cv::ui::ClipState clip = cv::ui::clip_state(*o);
        EXPECT_TRUE(clip.clipped);
        ExpectRect(clip.rect, {100, 100}, {500, 500});
    }
}

TEST_F(Masks, NestedMasksIntersect) {
    outer_->add_component<cv::ui::RectMask>();
    inner_->add_component<cv::ui::RectMask>();
    // Inner spans [300, 100]-[700, 400] on the canvas; Outer cuts it at x 500.
    ExpectRect(cv::ui::clip_state(*inner_).rect, {300, 100}, {500, 400});
    ExpectRect(cv::ui::clip_state(*leaf_).rect, {300, 100}, {500, 400});
    ExpectRect(cv::ui::clip_state(*outer_).rect, {100, 100}, {500, 500});
}

TEST_F(Masks, DisjointMasksLeaveNothing) {
    outer_->add_component<cv::ui::RectMask>();
    inner_->get_component<cv::ui::RectTransform>()->set_anchored_position({1000, 1000});
    inner_->add_component<cv::ui::RectMask>();
    const cv::ui::ClipState clip = cv::ui::clip_state(*leaf_);
    EXPECT_TRUE(clip.clipped);
    EXPECT_TRUE(clip.empty());
    EXPECT_TRUE(clip.hides({1000, 1000}));
}

TEST_F(Masks, ADisabledMaskClipsNothing) {
    auto& mask = outer_->add_component<cv::ui::RectMask>();
    mask.set_enabled(false);
    EXPECT_FALSE(cv::ui::clip_state(*leaf_).clipped);
    EXPECT_EQ(hits({650, 150}), (Names{"Inner"}));
    mask.set_enabled(true);
    EXPECT_EQ(hits({650, 150}), Names{});
}

TEST_F(Masks, TheClipFollowsScaleAndMovesOfTheMask) {
    outer_->add_component<cv::ui::RectMask>();
    // Scaled 2x around its centre (300, 300), then moved 50 to the right.
    outer_->transform().set_local_scale({2.0f, 2.0f, 1.0f});
    outer_->transform().set_local_position({50.0f, 0.0f, 0.0f});
    ExpectRect(cv::ui::clip_state(*leaf_).rect, {-50, -100}, {750, 700});
}

TEST_F(Masks, TheRaycastIgnoresClippedOutParts) {
    outer_->add_component<cv::ui::RectMask>();
    // Inner pokes out of Outer to the right (x 500 to 700): that part takes no hits.
    EXPECT_EQ(hits({400, 150}), (Names{"Inner", "Outer"}));
    EXPECT_EQ(hits({650, 150}), Names{});
    EXPECT_EQ(hits({320, 120}), (Names{"Leaf", "Inner", "Outer"}));
    // The max edge of the mask is outside, as for any rectangle.
    EXPECT_EQ(hits({500, 150}), Names{});
    EXPECT_EQ(hits({499.5f, 150}), (Names{"Inner", "Outer"}));
}

TEST_F(Masks, APressOnAClippedOutPartOfAButtonDoesNotClickIt) {
    make_event_system();
    outer_->add_component<cv::ui::RectMask>();
    auto& button = inner_->add_component<cv::ui::Button>();
    int clicks = 0;
    [[maybe_unused]] const auto subscription = button.on_click().subscribe([&] { ++clicks; });

    tap(px(650, 150));
    EXPECT_EQ(clicks, 0) << "outside the mask";
    tap(px(400, 150));
    EXPECT_EQ(clicks, 1) << "inside the mask";
    // A press inside that is released on the clipped part is not a click either.
    finger_.press(px(400, 150));
    step();
    finger_.move(px(650, 150));
    step();
    finger_.release();
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Masks, AMaskOnTheCanvasObjectClipsToTheCanvas) {
    canvas_->add_component<cv::ui::RectMask>();
    ExpectRect(cv::ui::clip_state(*leaf_).rect, {0, 0},
               {cv::HEADLESS_SCREEN_WIDTH, cv::HEADLESS_SCREEN_HEIGHT});
}

}  // namespace

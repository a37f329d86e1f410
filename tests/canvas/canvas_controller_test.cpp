// Screens: Show and Hide fades, input blocking and interactivity, overlapping calls.
#include <string>
#include <vector>

#include "game/presentation/CanvasController.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "tests/canvas/canvas_fixture.h"

// At global scope, as the game's screens are.
class ProbeScreen : public CanvasController<ProbeScreen> {};

// A screen with a Show of its own that prepares and then calls the base.
class PreparedScreen : public CanvasController<PreparedScreen> {
public:
    void Show(std::function<void()> onComplete = {}) override {
        ++Prepared;
        CanvasController<PreparedScreen>::Show(std::move(onComplete));
    }
    int Prepared = 0;
};

namespace {

using canvastest::CanvasTest;
using canvastest::FRAME;

class Screens : public CanvasTest {
protected:
    void SetUp() override {
        make_event_system();
        // What lies below every screen: a full-screen button on a canvas drawn underneath.
        cv::SceneObject& world = make_canvas("World");
        cv::SceneObject& below = make_container(world, "Below");
        below.add_component<cv::ui::Image>();
        (void)below.add_component<cv::ui::Button>().on_click().subscribe([this] { ++below_clicks_; });

        // The screen, authored hidden.
        screen_object_ = &make_canvas("Screen");
        screen_object_->get_component<cv::ui::Canvas>()->set_sort_order(10);
        screen_object_->get_component<cv::ui::Canvas>()->set_enabled(false);
        group_ = &screen_object_->add_component<cv::ui::CanvasGroup>();
        group_->set_alpha(0);
        group_->set_blocks_raycasts(false);
        group_->set_interactable(false);
        cv::SceneObject& ok = make_container(*screen_object_, "Ok");
        ok.get_component<cv::ui::RectTransform>()->set_anchors({0.25f, 0.25f}, {0.75f, 0.75f});
        ok.add_component<cv::ui::Image>();
        (void)ok.add_component<cv::ui::Button>().on_click().subscribe([this] { ++ok_clicks_; });
        screen_ = &screen_object_->add_component<ProbeScreen>();
    }

    void make_event_system() { scene_.create_object("EventSystem").add_component<cv::ui::EventSystem>(); }

    // A tap in the middle of the screen, on the Ok button's place: two frames.
    void tap() {
        finger_.press({540, 960});
        step();
        finger_.release();
        step();
    }

    bool canvas_on() const { return screen_object_->get_component<cv::ui::Canvas>()->enabled(); }

    cv::SceneObject* screen_object_ = nullptr;
    cv::ui::CanvasGroup* group_ = nullptr;
    ProbeScreen* screen_ = nullptr;
    int below_clicks_ = 0;
    int ok_clicks_ = 0;
};

TEST_F(Screens, ShowBlocksAtOnceAndTakesClicksOnlyAfterTheFade) {
    std::vector<bool> interactable_when_done;
    screen_->Show([&] { interactable_when_done.push_back(group_->interactable()); });
    // At once: on and blocking, still transparent and not interactable.
    EXPECT_TRUE(canvas_on());
    EXPECT_TRUE(group_->blocks_raycasts());
    EXPECT_FALSE(group_->interactable());
    EXPECT_EQ(group_->alpha(), 0);

    // A tap in the first frames reaches neither the screen's button nor what lies below.
    tap();
    EXPECT_EQ(ok_clicks_, 0);
    EXPECT_EQ(below_clicks_, 0);

    // Half way through (9 frames = 0.15 s): OutQuad at one half is three quarters.
    step(7);
    EXPECT_NEAR(group_->alpha(), 0.75f, 1e-3f);
    run_for(0.1);  // 0.25 s in
    EXPECT_FALSE(group_->interactable());
    EXPECT_TRUE(interactable_when_done.empty());

    run_for(0.06);  // past 0.3 s
    ASSERT_EQ(interactable_when_done.size(), 1u);
    EXPECT_FALSE(interactable_when_done[0]);  // onComplete runs before the group is interactable
    EXPECT_TRUE(group_->interactable());
    EXPECT_FLOAT_EQ(group_->alpha(), 1);

    tap();
    EXPECT_EQ(ok_clicks_, 1);
    EXPECT_EQ(below_clicks_, 0);
    run_for(0.5);
    EXPECT_EQ(interactable_when_done.size(), 1u);  // once
}

TEST_F(Screens, ShowFadesToTheTargetAlpha) {
    screen_->TargetAlpha = 0.6f;
    screen_->Show();
    run_for(0.4);
    EXPECT_FLOAT_EQ(group_->alpha(), 0.6f);
    EXPECT_TRUE(group_->interactable());
}

TEST_F(Screens, HideKeepsBlockingUntilTheFadeEndsThenLetsTouchesThrough) {
    screen_->Show();
    run_for(0.4);
    screen_->Hide();
    EXPECT_TRUE(group_->blocks_raycasts());
    EXPECT_TRUE(group_->interactable());
    run_for(0.1);
    tap();  // 0.13 s in: still the screen's
    EXPECT_EQ(ok_clicks_, 1);
    EXPECT_EQ(below_clicks_, 0);
    EXPECT_GT(group_->alpha(), 0);
    EXPECT_TRUE(canvas_on());

    run_for(0.2);
    EXPECT_FALSE(canvas_on());
    EXPECT_FALSE(group_->blocks_raycasts());
    EXPECT_FALSE(group_->interactable());
    EXPECT_EQ(group_->alpha(), 0);
    tap();
    EXPECT_EQ(ok_clicks_, 1);
    EXPECT_EQ(below_clicks_, 1);
}

TEST_F(Screens, AHideDuringAShowHidesForGoodAndTheShowsCallbackStillRuns) {
    int shown = 0;
    screen_->Show([&] { ++shown; });
    run_for(0.1);
    screen_->Hide();
    run_for(0.25);  // the Show's fade has ended; the Hide's not yet
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(group_->interactable());  // the Hide owns the screen now
    run_for(0.2);
    EXPECT_FALSE(canvas_on());
    EXPECT_EQ(group_->alpha(), 0);
    EXPECT_FALSE(group_->blocks_raycasts());
}

TEST_F(Screens, AShowDuringAHideIsNotSwitchedOffByTheOlderHide) {
    screen_->Show();
    run_for(0.4);
    screen_->Hide();
    run_for(0.15);
    const float mid = group_->alpha();
    screen_->Show();
    step();
    EXPECT_GT(group_->alpha(), mid);  // the newest fade drives the alpha
    run_for(0.4);
    EXPECT_TRUE(canvas_on());
    EXPECT_TRUE(group_->blocks_raycasts());
    EXPECT_TRUE(group_->interactable());
    EXPECT_FLOAT_EQ(group_->alpha(), 1);
}

TEST_F(Screens, TheScreenIsReachedThroughItsInstanceAndOverridesShow) {
    EXPECT_EQ(ProbeScreen::Instance(), screen_);
    cv::SceneObject& other = make_canvas("Prepared");
    other.add_component<cv::ui::CanvasGroup>().set_alpha(0);
    PreparedScreen& prepared = other.add_component<PreparedScreen>();
    CanvasController<PreparedScreen>& base = prepared;
    base.Show();  // through the base: the override runs
    EXPECT_EQ(prepared.Prepared, 1);
    run_for(0.4);
    EXPECT_FLOAT_EQ(other.get_component<cv::ui::CanvasGroup>()->alpha(), 1);
}

TEST_F(Screens, AScreenDestroyedWhileFadingLeavesNothingRunning) {
    int done = 0;
    screen_->Show([&] { ++done; });
    step(3);
    scene_.destroy(*screen_object_);
    run_for(0.5);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens_.active_count(), 0u);
}

TEST_F(CanvasTest, AScreenWithoutItsPartsLogsAndStillCompletes) {
    cv::SceneObject& o = scene_.create_object("Bare");
    ProbeScreen& screen = o.add_component<ProbeScreen>();
    cv::log::Capture capture;
    int done = 0;
    screen.Show([&] { ++done; });
    screen.Hide();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 2u);
    EXPECT_TRUE(
        capture.contains("ProbeScreen on 'Bare' needs a Canvas and a CanvasGroup", cv::log::Level::Error));
}

}  // namespace

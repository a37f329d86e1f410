// The press animation of buttons.
#include <algorithm>
#include <vector>

#include "game/presentation/ButtonAnimator.h"
#include "platform/ui/button.h"
#include "tests/canvas/canvas_fixture.h"

namespace {

using canvastest::CanvasTest;

// Drives a ButtonAnimator with a manual finger, frame by frame, and checks the button's scale.
// SetUp builds one button that fills the canvas, so a press in the middle lands on it, and counts
// its clicks apart from the animation. A test presses or releases, then calls watch, which
// advances the engine and returns the scale after each frame. Frames add up across watch calls, so
// two calls in a row measure time from the same press or release.
class Animator : public CanvasTest {
protected:
    void SetUp() override {
        scene_.create_object("EventSystem").add_component<cv::ui::EventSystem>();
        cv::SceneObject& canvas = make_canvas("Canvas");
        button_object_ = &make_container(canvas, "Button");
        button_object_->add_component<cv::ui::Image>();
        button_ = &button_object_->add_component<cv::ui::Button>();
        (void)button_->on_click().subscribe([this] { ++clicks_; });
        animator_ = &button_object_->add_component<ButtonAnimator>();
    }

    float scale() const { return button_object_->transform().local_scale().x; }

    // Runs frames for `seconds` and returns the scales seen after each.
    std::vector<float> watch(double seconds) {
        std::vector<float> seen;
        // Adding 0.5 rounds to the nearest frame, since the cast alone cuts down: 0.1 s is 6
        // frames, and 0.12 s is 7.2, so 7.
        const int frames = static_cast<int>(seconds / canvastest::FRAME + 0.5);
        for (int i = 0; i < frames; ++i) {
            step();
            seen.push_back(scale());
            EXPECT_EQ(button_object_->transform().local_scale().y, scale());  // uniform
        }
        return seen;
    }

    void press() { finger_.press({540, 960}); }

    cv::SceneObject* button_object_ = nullptr;
    cv::ui::Button* button_ = nullptr;
    ButtonAnimator* animator_ = nullptr;
    int clicks_ = 0;
};

// The list must not be empty, as the iterator is dereferenced unchecked; watch returns an empty
// one for less than half a frame.
float max_of(const std::vector<float>& v) {
    return *std::max_element(v.begin(), v.end());
}
float min_of(const std::vector<float>& v) {
    return *std::min_element(v.begin(), v.end());
}

TEST_F(Animator, PressShrinksAndReleaseGrowsPastOneAndSettles) {
    press();
    const std::vector<float> down = watch(0.1);
    EXPECT_TRUE(animator_->Activated());
    // InFlash with one flash: slow at first.
    EXPECT_GT(down.front(), 0.999f);
    EXPECT_GT(down.back(), 0.98f);
    EXPECT_LT(down.back(), 1.0f);
    // With the 6 frames above this makes 15, or 0.25 s, by which the shrink has ended.
    watch(0.15);
    EXPECT_NEAR(scale(), ButtonAnimator::DownScale, 1e-4f);

    finger_.release();
    const std::vector<float> up = watch(0.1);
    EXPECT_NEAR(up.back(), ButtonAnimator::UpScale, 1e-4f);
    EXPECT_TRUE(animator_->Activated());
    const std::vector<float> back = watch(0.12);
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);
    EXPECT_LE(max_of(back), ButtonAnimator::UpScale + 1e-4f);
    EXPECT_FALSE(animator_->Activated());
    EXPECT_EQ(clicks_, 1);  // the animation leaves the click alone
}

TEST_F(Animator, AButtonMadeNonInteractableWhileHeldStillSpringsBack) {
    press();
    watch(0.25);
    button_->set_interactable(false);
    finger_.release();
    const std::vector<float> up = watch(0.3);
    EXPECT_NEAR(max_of(up), ButtonAnimator::UpScale, 1e-4f);
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);
    EXPECT_FALSE(animator_->Activated());
    EXPECT_EQ(clicks_, 0);
}

TEST_F(Animator, AButtonPressedWhileNonInteractableDoesNotMove) {
    button_->set_interactable(false);
    press();
    const std::vector<float> held = watch(0.3);
    finger_.release();
    const std::vector<float> after = watch(0.3);
    // Smallest and largest both exactly 1 means that no frame moved the scale.
    EXPECT_EQ(min_of(held), 1.0f);
    EXPECT_EQ(max_of(held), 1.0f);
    EXPECT_EQ(min_of(after), 1.0f);
    EXPECT_EQ(max_of(after), 1.0f);
    EXPECT_FALSE(animator_->Activated());
    EXPECT_EQ(tweens_.active_count(), 0u);
}

TEST_F(Animator, AQuickSecondPressIsNotUndoneByTheFirstSpringBack) {
    press();
    watch(0.25);
    finger_.release();
    // 3 frames are half of the time to the peak, so the second press comes while the button is
    // still growing. The 24 frames after it outlast the first spring-back, which would have
    // brought the scale to 1 had it gone on.
    watch(0.05);
    press();
    watch(0.4);
    EXPECT_NEAR(scale(), ButtonAnimator::DownScale, 1e-4f);
    EXPECT_TRUE(animator_->Activated());
    finger_.release();
    watch(0.3);
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);
    EXPECT_EQ(clicks_, 2);
}

TEST_F(Animator, ADestroyedButtonStopsItsAnimation) {
    press();
    watch(0.1);
    finger_.release();
    step();
    // button_object_ dangles from here on, so the remaining frames go through run_for, as watch
    // would read the freed transform.
    scene_.destroy(*button_object_);
    run_for(0.3);  // the tweens must not touch the freed transform
    EXPECT_EQ(tweens_.active_count(), 0u);
}

// Built on the plain fixture, because Animator's SetUp adds a Button.
TEST_F(CanvasTest, AnAnimatorWithoutAButtonNeverAnimates) {
    scene_.create_object("EventSystem").add_component<cv::ui::EventSystem>();
    cv::SceneObject& canvas = make_canvas("Canvas");
    cv::SceneObject& plain = make_container(canvas, "Plain");
    plain.add_component<cv::ui::Image>();
    plain.add_component<ButtonAnimator>();
    finger_.press({540, 960});
    step(5);
    finger_.release();
    step(20);
    EXPECT_EQ(plain.transform().local_scale().x, 1.0f);
}

}  // namespace

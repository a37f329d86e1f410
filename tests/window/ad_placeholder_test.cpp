// The ad placeholder follows the simulated network: what shows, the countdown, the presses it
// takes from the game, and the quads it draws.
#include "platform/render/ad_placeholder.h"

#include <gtest/gtest.h>

#include "platform/sdk/ad_network.h"
#include "platform/sdk/event_log.h"

namespace {

using cv::render::AdPlaceholder;

// Plays a simulated ad network against the placeholder that stands in for its ads. Each test calls
// Ready to load the units; a show asked of the network then reaches the placeholder through
// Frames, where the pump moves the network on and the update reads its new state. Presses and
// releases go the other way: the placeholder gets the network with each one, and the tests look
// for the effect there after another frame. Time is simulated, so a wait is a number of frames
// times their step.
constexpr glm::vec2 SCREEN{540.0f, 960.0f};

class AdPlaceholderTest : public ::testing::Test {
protected:
    AdPlaceholderTest() : network_(log_) {}

    // Initialised, with both full-screen units loaded and a banner unit configured.
    void Ready(double display_seconds) {
        network_.initialise("key", {"rewarded-unit"}, {"banner-unit"}, {"interstitial-unit"}, false);
        network_.options.display_seconds = display_seconds;
        Frames(2);
        // ASSERT_TRUE returns from the function it stands in, so it needs a void helper, and a
        // failure here leaves Ready but not the calling test.
        ASSERT_TRUE(network_.is_interstitial_ready());
    }
    // Frames of 0.25 s: the network's pump, then the placeholder's update, as the window runs them.
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) {
            network_.pump(dt);
            placeholder_.update(network_, SCREEN, dt);
        }
    }

    // Declared before network_, because members are constructed in declaration order and network_
    // is handed log_ in the constructor; destruction runs in reverse, so the log also outlives the
    // network.
    cv::sdk::EventLog log_;
    cv::sdk::AdNetwork network_;
    AdPlaceholder placeholder_;
};

TEST_F(AdPlaceholderTest, NothingShowsOrIsTakenWithoutAnAd) {
    Ready(3.0);
    EXPECT_FALSE(placeholder_.full_screen_visible());
    EXPECT_FALSE(placeholder_.banner_visible());
    EXPECT_FALSE(placeholder_.press(SCREEN * 0.5f, network_));
    // Two pixels above the bottom edge, where the strip would lie if a banner were showing.
    EXPECT_FALSE(placeholder_.press({SCREEN.x * 0.5f, SCREEN.y - 2.0f}, network_));
    cv::render::OverlayQuads quads;
    placeholder_.build(quads);
    EXPECT_TRUE(quads.empty());
}

TEST_F(AdPlaceholderTest, AFullScreenAdCountsDownAndTakesEveryPress) {
    Ready(3.0);
    network_.show_interstitial();
    Frames(1);
    ASSERT_TRUE(placeholder_.full_screen_visible());
    // The countdown rounds up: whether or not the opening frame's 0.25 s is already taken off, 3.0
    // and 2.75 both show 3.
    EXPECT_EQ(placeholder_.countdown(), 3);
    Frames(4);  // a second later
    EXPECT_EQ(placeholder_.countdown(), 2);
    EXPECT_TRUE(placeholder_.press(SCREEN * 0.5f, network_));
    // The bottom left corner, far from the close button at the top right.
    EXPECT_TRUE(placeholder_.press({5.0f, SCREEN.y - 5.0f}, network_));
    EXPECT_TRUE(placeholder_.full_screen_visible()) << "a press beside the close button closes nothing";

    cv::render::OverlayQuads quads;
    placeholder_.build(quads);
    ASSERT_FALSE(quads.empty());
    // The veil covers the whole screen.
    const auto& veil = quads.quads().front();
    // The veil has to be the first quad built, as front() picks it; corners 0 and 2 are diagonal
    // opposites, so these two fix the whole rectangle.
    EXPECT_EQ(veil.corners[0], glm::vec2(0.0f));
    EXPECT_EQ(veil.corners[2], SCREEN);
    EXPECT_GT(veil.color.a, 0.9f);

    Frames(8);  // the network's own time is up: hidden
    // 1 + 4 + 8 frames of 0.25 s make 3.25 s, just past the three seconds of display.
    EXPECT_FALSE(network_.showing());
    EXPECT_FALSE(placeholder_.full_screen_visible());
    EXPECT_FALSE(placeholder_.press(SCREEN * 0.5f, network_));
}

TEST_F(AdPlaceholderTest, TheCloseButtonEndsTheShow) {
    Ready(5.0);
    network_.show_interstitial();
    Frames(1);
    const cv::render::PixelRect close = placeholder_.close_button();
    EXPECT_GT(close.min.x, SCREEN.x * 0.5f) << "top right";
    EXPECT_LT(close.max.y, SCREEN.y * 0.25f);
    EXPECT_TRUE(placeholder_.press(close.centre(), network_));
    // The placeholder hides within press itself, with no frame in between.
    EXPECT_FALSE(placeholder_.full_screen_visible());
    EXPECT_FALSE(placeholder_.press(SCREEN * 0.5f, network_)) << "the game gets its presses back";
    // Closing ends the show at once, long before its five seconds.
    Frames(1);
    EXPECT_FALSE(network_.showing()) << "the network hid the closed ad";
    // The next show opens again, with a fresh countdown.
    Frames(24);
    // With the 24 frames before it this makes 6.5 s, longer than the closed show would have
    // lasted, and leaves the network time to have the next ad ready.
    Frames(2);
    ASSERT_TRUE(network_.is_interstitial_ready());
    network_.show_interstitial();
    Frames(1);
    EXPECT_TRUE(placeholder_.full_screen_visible());
    EXPECT_EQ(placeholder_.countdown(), 5);
}

TEST_F(AdPlaceholderTest, TheBannerTakesOnlyThePressesOnItsStrip) {
    Ready(0.0);
    network_.load_banner();
    Frames(1);
    network_.show_banner();
    Frames(1);
    ASSERT_TRUE(placeholder_.banner_visible());
    const cv::render::PixelRect strip = placeholder_.banner_rect();
    // The banner's height is given at the reference width, so the strip scales with the screen's
    // width and not with its height.
    EXPECT_FLOAT_EQ(strip.size().y, AdPlaceholder::BANNER_HEIGHT * SCREEN.x / AdPlaceholder::REFERENCE_WIDTH);
    EXPECT_FLOAT_EQ(strip.max.y, SCREEN.y);
    EXPECT_FALSE(placeholder_.press({SCREEN.x * 0.5f, strip.min.y - 1.0f}, network_));
    EXPECT_TRUE(placeholder_.press(strip.centre(), network_));
    EXPECT_TRUE(placeholder_.banner_pressed());
    int clicks = 0;
    auto clicked = network_.on_clicked.subscribe([&](const cv::sdk::AdInfo&) { ++clicks; });
    placeholder_.release(strip.centre(), network_);
    EXPECT_FALSE(placeholder_.banner_pressed());
    // The click is counted after a pump has followed the release.
    Frames(1);
    EXPECT_EQ(clicks, 1) << "a tap released on the banner is a click";
    EXPECT_TRUE(placeholder_.press(strip.centre(), network_));
    placeholder_.release({SCREEN.x * 0.5f, strip.min.y - 20.0f}, network_);
    Frames(1);
    EXPECT_EQ(clicks, 1) << "a press dragged off the banner is no click";
    // The handler holds a reference to the local clicks, while network_ belongs to the fixture and
    // outlives the test body, so the handler has to go first.
    network_.on_clicked.unsubscribe(clicked);

    network_.hide_banner();
    Frames(1);
    EXPECT_FALSE(placeholder_.banner_visible());
    EXPECT_FALSE(placeholder_.press(strip.centre(), network_));
}

TEST_F(AdPlaceholderTest, TheCountdownFollowsRealTimeAndStopsAtZero) {
    Ready(1.0);
    network_.show_interstitial();
    // A frame of no length lets the show reach the placeholder with its full second left.
    Frames(1, 0.0);
    EXPECT_EQ(placeholder_.countdown(), 1);
    // Updating without a pump moves the placeholder's clock alone, so the network cannot end the
    // show: 1.0 - 0.6 leaves 0.4, which rounds up to 1.
    placeholder_.update(network_, SCREEN, 0.6);
    EXPECT_EQ(placeholder_.countdown(), 1);
    // 0.4 - 0.6 would be -0.2, and the countdown stops at 0.
    placeholder_.update(network_, SCREEN, 0.6);
    EXPECT_EQ(placeholder_.countdown(), 0);
    placeholder_.update(network_, SCREEN, -5.0);  // a clock that went back changes nothing
    EXPECT_EQ(placeholder_.countdown(), 0);
}

}  // namespace

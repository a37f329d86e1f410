#pragma once
// AdPlaceholder: what a person sees of the simulated ad network (platform/sdk/ad_network.h) in a
// window. The network itself decides what shows and for how long; this only draws its state and
// takes the presses that land on an ad, so they never reach the game under it.
//
//  - While a full-screen ad is up: a dark veil over the whole screen with an ad card in the
//    middle, a countdown of the seconds left (the network's display_seconds from the moment the
//    show began, rounded up) in the top-left corner and a close button in the top-right corner.
//    Every press is the ad's. A press on the close button closes the ad (the network ends the
//    show early: an interstitial is hidden, a rewarded video counts as skipped).
//  - While the banner is visible: a strip along the bottom of the screen, BANNER_HEIGHT of a
//    1080-pixel-wide screen high (the game's banner backdrop is the same height), which takes the
//    presses that land on it, shows them by a brighter look while held, and tells the network of
//    a click when the press is released on it.
#include <glm/vec2.hpp>

#include "platform/render/window_overlay.h"

namespace cv::sdk {
class AdNetwork;
}

namespace cv::render {

class AdPlaceholder {
public:
    static constexpr float BANNER_HEIGHT = 150.0f;  // at 1080 pixels of width
    static constexpr float REFERENCE_WIDTH = 1080.0f;

    // Reads the network's state; `unscaled_dt` is the frame's real time (the countdown does not
    // stop for a paused game). Call once per frame, after the engine's frame.
    void update(const sdk::AdNetwork& network, glm::vec2 screen, double unscaled_dt);

    // Whether a press at `position` belongs to an ad (then the game must not see it).
    [[nodiscard]] bool press(glm::vec2 position, sdk::AdNetwork& network);
    void release(glm::vec2 position, sdk::AdNetwork& network);
    // Drops a press without a click (the window lost focus).
    void cancel() { banner_pressed_ = false; }

    [[nodiscard]] bool full_screen_visible() const { return showing_ && !closed_; }
    [[nodiscard]] bool banner_visible() const { return banner_; }
    // Whole seconds left on the countdown (0 once the display time is over).
    [[nodiscard]] int countdown() const;
    [[nodiscard]] PixelRect close_button() const;
    [[nodiscard]] PixelRect banner_rect() const;
    [[nodiscard]] PixelRect card_rect() const;
    [[nodiscard]] bool banner_pressed() const { return banner_pressed_; }

    // Appends this frame's quads (nothing when no ad is visible).
    void build(OverlayQuads& out) const;

private:
    glm::vec2 screen_{1080.0f, 1920.0f};
    bool showing_ = false;
    bool closed_ = false;
    bool banner_ = false;
    bool banner_pressed_ = false;
    double elapsed_ = 0.0;
    double display_seconds_ = 0.0;
};

}  // namespace cv::render

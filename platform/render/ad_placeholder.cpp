/*
 * Copies the ad network's state once a frame in update() and works from that copy until the next.
 * press() and release() pass the user's choices back to the network, while build() only reads. A
 * full-screen ad outranks the banner both in press() and in build(). Rectangles are derived from
 * the last screen size on demand, so drawing and hit tests agree.
 */
#include "platform/render/ad_placeholder.h"

#include <algorithm>
#include <cmath>

#include "platform/sdk/ad_network.h"

namespace cv::render {

namespace {
const glm::vec4 VEIL{0.04f, 0.04f, 0.06f, 0.94f};
const glm::vec4 CARD{0.20f, 0.36f, 0.85f, 1.0f};
const glm::vec4 CARD_STRIPE{0.95f, 0.78f, 0.18f, 1.0f};
const glm::vec4 LIGHT{0.96f, 0.96f, 0.98f, 1.0f};
const glm::vec4 BUTTON{0.25f, 0.25f, 0.28f, 1.0f};
const glm::vec4 BANNER{0.86f, 0.88f, 0.92f, 1.0f};
const glm::vec4 BANNER_PRESSED{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 BANNER_MARK{0.20f, 0.36f, 0.85f, 1.0f};
}  // namespace

void AdPlaceholder::update(const sdk::AdNetwork& network, glm::vec2 screen, double unscaled_dt) {
    screen_ = screen;
    const bool showing = network.showing();
    // Only the step from hidden to showing restarts the countdown and clears closed_. Until then
    // closed_ holds, so an ad dismissed in press() vanishes at once, even before the next
    // update().
    if (showing && !showing_) {
        elapsed_ = 0.0;
        closed_ = false;
        display_seconds_ = network.options.display_seconds;
    } else if (showing) {
        elapsed_ += std::max(0.0, unscaled_dt);
    }
    showing_ = showing;
    banner_ = network.banner_visible();
    if (!banner_) banner_pressed_ = false;
}

int AdPlaceholder::countdown() const {
    // With 5 s to show and 2.1 s elapsed, 2.9 rounds up to 3. The tiny subtraction keeps a
    // rounding error such as 3.0000000001 from showing as 4.
    return std::max(0, static_cast<int>(std::ceil(display_seconds_ - elapsed_ - 1e-9)));
}

PixelRect AdPlaceholder::close_button() const {
    const float side = std::min(screen_.x, screen_.y) * 0.1f;
    const float margin = side * 0.4f;
    return {{screen_.x - margin - side, margin}, {screen_.x - margin, margin + side}};
}

PixelRect AdPlaceholder::banner_rect() const {
    // A width of 1080 pixels gives a 150-pixel strip, 720 gives 100.
    const float height = BANNER_HEIGHT * screen_.x / REFERENCE_WIDTH;
    return {{0.0f, screen_.y - height}, screen_};
}

PixelRect AdPlaceholder::card_rect() const {
    const glm::vec2 half{screen_.x * 0.38f, screen_.y * 0.2f};
    return {screen_ * 0.5f - half, screen_ * 0.5f + half};
}

bool AdPlaceholder::press(glm::vec2 position, sdk::AdNetwork& network) {
    if (full_screen_visible()) {
        if (close_button().contains(position)) {
            closed_ = true;
            network.close_full_screen();
        }
        // A press beside the close button is swallowed too.
        return true;
    }
    if (banner_ && banner_rect().contains(position)) {
        banner_pressed_ = true;
        return true;
    }
    return false;
}

void AdPlaceholder::release(glm::vec2 position, sdk::AdNetwork& network) {
    // A click needs a press that began on the banner, a banner that is still visible and a release
    // that lands on it; otherwise the press is just dropped.
    if (banner_pressed_ && banner_ && banner_rect().contains(position)) network.click_banner();
    banner_pressed_ = false;
}

void AdPlaceholder::build(OverlayQuads& out) const {
    if (banner_ && !full_screen_visible()) {
        const PixelRect r = banner_rect();
        out.rect(r, banner_pressed_ ? BANNER_PRESSED : BANNER);
        const float h = r.size().y;
        const PixelRect mark{{r.min.x + h * 0.2f, r.min.y + h * 0.2f},
                             {r.min.x + h * 0.8f, r.max.y - h * 0.2f}};
        out.rect(mark, BANNER_MARK);
        // Two lines of "text".
        out.rect({{mark.max.x + h * 0.3f, r.min.y + h * 0.28f}, {r.max.x - h * 1.6f, r.min.y + h * 0.42f}},
                 BUTTON);
        out.rect({{mark.max.x + h * 0.3f, r.min.y + h * 0.58f}, {r.max.x - h * 2.6f, r.min.y + h * 0.70f}},
                 BUTTON);
    }
    if (!full_screen_visible()) return;

    out.rect({{0.0f, 0.0f}, screen_}, VEIL);
    const PixelRect card = card_rect();
    out.rect(card, CARD);
    const float band = card.size().y * 0.12f;
    out.rect({{card.min.x, card.centre().y - band * 0.5f}, {card.max.x, card.centre().y + band * 0.5f}},
             CARD_STRIPE);

    const PixelRect close = close_button();
    out.rect(close, BUTTON);
    const float inset = close.size().x * 0.25f;
    const float stroke = close.size().x * 0.1f;
    out.bar(close.min + inset, close.max - inset, stroke, LIGHT);
    out.bar({close.max.x - inset, close.min.y + inset}, {close.min.x + inset, close.max.y - inset}, stroke,
            LIGHT);

    // The countdown, as tall as the close button, level with it on the left.
    const float side = close.size().y;
    // The left margin equals the close button's right margin, 0.4 of its side: on a 1080 by 1920
    // screen the digits span x 43.2 to 259.2.
    const PixelRect digits{{side * 0.4f, close.min.y}, {side * 0.4f + side * 2.0f, close.max.y}};
    out.number(countdown(), digits, LIGHT);
}

}  // namespace cv::render

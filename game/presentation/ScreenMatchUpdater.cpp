/*
 * Sets the canvas scaler to match height on tablet-shaped iOS screens and width elsewhere. The
 * scaler is looked up in awake, and the match is applied there and again in start.
 */
#include "game/presentation/ScreenMatchUpdater.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/input/pointer_input.h"

namespace {

constexpr float TABLET_ASPECT = 0.6f;

}  // namespace

bool ScreenMatchUpdater::IsIpad() {
    if (!cv::application().is_ios()) return false;
    const glm::vec2 screen = cv::screen_size();
    const float long_side = std::max(screen.x, screen.y);
    // Short over long side ignores orientation: 1536 by 2048 is 0.75 either way up. The zero check
    // avoids dividing by an empty screen size.
    return long_side > 0.0f && std::min(screen.x, screen.y) / long_side >= TABLET_ASPECT;
}

void ScreenMatchUpdater::awake() {
    _canvasScaler = get_component<cv::ui::CanvasScaler>();
    SetMatch();
}

void ScreenMatchUpdater::start() {
    SetMatch();
}

void ScreenMatchUpdater::SetMatch() {
    if (!_canvasScaler) {
        cv::log::error("ScreenMatchUpdater on '{}' has no CanvasScaler to set.", object().name());
        return;
    }
    _canvasScaler->set_match_width_or_height(IsIpad() ? 1.0f : 0.0f);
}

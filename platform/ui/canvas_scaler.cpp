/*
 * Turns a screen size into pixels per canvas unit by blending the width and height ratios as
 * logarithms. The checks on both sizes keep the logarithms' input positive.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace cv::ui {
namespace {

bool positive_finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0.0f && v.y > 0.0f;
}

}  // namespace

bool CanvasScaler::set_reference_resolution(glm::vec2 resolution) {
    if (!positive_finite(resolution)) return false;
    reference_resolution_ = resolution;
    return true;
}

void CanvasScaler::set_match_width_or_height(float match) {
    match_ = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
}

float CanvasScaler::scale_factor(glm::vec2 screen) const {
    if (!positive_finite(screen)) return 1.0f;
    const float log_width = std::log2(screen.x / reference_resolution_.x);
    const float log_height = std::log2(screen.y / reference_resolution_.y);
    const float blended = log_width + (log_height - log_width) * match_;
    // For a reference of 1080 by 1920, a 1080 by 2400 screen at match 1 gives 1.25; keeping the
    // reference width caps it at 1.
    return std::exp2(keep_reference_width_ ? std::min(blended, log_width) : blended);
}

}  // namespace cv::ui

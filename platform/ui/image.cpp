/*
 * Keeps the fill amount a fraction and cuts a rectangle to the part a straight fill shows, moving
 * one edge and leaving the edge at the fill's origin in place.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace cv::ui {

void Image::set_fill_amount(float amount) {
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::fill_rect(const Rect& full) const {
    if (type_ != Type::Filled) return full;
    Rect shown = full;
    const glm::vec2 size = full.size();
    switch (fill_method_) {
        case FillMethod::Horizontal:
            if (fill_origin_ == ORIGIN_RIGHT) {
                // Filling from the right moves the left edge: x from 100 to 300 at amount 0.25 is
                // shown from 250 to 300.
                shown.min.x = full.max.x - size.x * fill_amount_;
            } else {
                shown.max.x = full.min.x + size.x * fill_amount_;
            }
            break;
        case FillMethod::Vertical:
            if (fill_origin_ == ORIGIN_TOP) {
                shown.min.y = full.max.y - size.y * fill_amount_;
            } else {
                shown.max.y = full.min.y + size.y * fill_amount_;
            }
            break;
        default:
            break;
    }
    return shown;
}

}  // namespace cv::ui

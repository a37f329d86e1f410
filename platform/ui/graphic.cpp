/*
 * Scales the colour's alpha by the canvas groups, climbed afresh on each call.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/canvas_group.h"

namespace cv::ui {

float Graphic::drawn_alpha() const {
    return color_.a * group_state(object()).alpha;
}

}  // namespace cv::ui

/*
 * Converts user-interface geometry to the bar's units by way of canvas units: an element's place
 * is read on the canvas, then shifted and divided by the bar's frame. Follow uses this to place
 * and size a trigger, and the meter's distance measurement uses the same conversion for pivots.
 */
#include "game/shooting/ShootBarTriggerFollower.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/rect_transform.h"

namespace {

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Canvas units to `space`'s own units.
bool ToSpace(const cv::ui::Layout& space, glm::vec2 canvas, glm::vec2& out) {
    // A canvas y of 300 with the origin at 100 and a scale of 400 gives 0.5. Zero scale is refused
    // before dividing, and a tiny scale that overflows is caught by Finite. Use out only when the
    // result is true.
    const glm::vec2 scale = space.frame.scale;
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    out = (canvas - space.frame.origin) / scale;
    return Finite(out);
}

}  // namespace

bool ShootBarTriggerFollower::PivotIn(const cv::ui::RectTransform& element,
                                      const cv::ui::RectTransform& space, glm::vec2& out) {
    return ToSpace(space.layout(), element.layout().frame.origin, out);
}

bool ShootBarTriggerFollower::RectIn(const cv::ui::RectTransform& element, const cv::ui::RectTransform& space,
                                     cv::ui::Rect& out) {
    const cv::ui::Layout frame = space.layout();
    const cv::ui::Rect canvas = element.canvas_rect();
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
    if (!ToSpace(frame, canvas.min, a) || !ToSpace(frame, canvas.max, b)) return false;
    out = cv::ui::Rect::from_corners(a, b);
    return true;
}

void ShootBarTriggerFollower::Follow() {
    if (!m_element || !m_space) return;
    cv::ui::Rect rect;
    // When the bar cannot be measured, the trigger keeps its last place and size.
    if (!RectIn(*m_element, *m_space, rect)) return;
    // The centre, not the pivot: the green band's pivot can be its top-left corner, which would
    // shift the box by half its size.
    const glm::vec2 centre = rect.center();
    transform().set_local_position({centre.x, centre.y, 0.0f});
    if (auto* box = get_component<cv::BoxCollider>()) box->set_size({rect.width(), rect.height(), m_depth});
}

#pragma once
// Keeps one of the meter's triggers where its user-interface element is.
//
// The meter is drawn on a screen canvas, and canvas elements have no place in the physics world.
// So each trigger of the meter (the marker's and the two bands') sits on an object of its own
// under a plain rig object, and before every physics step this component puts it at its
// element's place measured in the bar's own units, and sizes its box collider to the element's
// rectangle. The bar is one unit tall, so in the rig one unit is one metre: the trigger layout is
// the bar's layout, and distances between triggers are in bar heights.
#include <glm/glm.hpp>  // before rect.h, which uses glm::min and glm::max

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace cv::ui {
class RectTransform;
}

class ShootBarTriggerFollower : public cv::Component {
public:
    // Authored.
    const cv::ui::RectTransform* m_element = nullptr;  // what the trigger stands for
    const cv::ui::RectTransform* m_space = nullptr;    // the bar, whose units become metres
    float m_depth = 0.01f;                             // metres: the box's thickness

    // Places the trigger now (the physics step does it too).
    void Follow();

    // The element's pivot and rectangle in `space`'s own units, relative to its pivot, with every
    // scale below `space` applied. None while `space` is scaled flat.
    [[nodiscard]] static bool PivotIn(const cv::ui::RectTransform& element,
                                      const cv::ui::RectTransform& space, glm::vec2& out);
    [[nodiscard]] static bool RectIn(const cv::ui::RectTransform& element, const cv::ui::RectTransform& space,
                                     cv::ui::Rect& out);

protected:
    void on_enable() override { Follow(); }
    void fixed_update() override { Follow(); }
};

/*
 * Tests interactability when the click arrives, so a button switched off between press and release
 * raises nothing.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas_group.h"

namespace cv::ui {

bool Button::is_interactable() const {
    return interactable_ && is_active_and_enabled() && group_state(object()).interactable;
}

void Button::on_pointer_click(const PointerEventData& /*data*/) {
    if (!is_interactable()) return;
    on_click_.raise();
}

}  // namespace cv::ui

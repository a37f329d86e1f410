#pragma once
// Button: raises on_click when pressed and released over it while it is interactable.
//
// Interactable means its own flag is set, it is enabled on an active object, and every canvas
// group above it is interactable. A non-interactable button still catches the pointer (it is
// not transparent to touches); it only ignores the click. Other components on the button object
// (press animations) receive the pointer's down and up through pointer_events.h.
#include <glm/vec4.hpp>

#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/ui/pointer_events.h"

namespace cv::ui {

class Button : public Component, public PointerClickHandler {
public:
    bool interactable() const { return interactable_; }
    void set_interactable(bool value) { interactable_ = value; }
    // The flag, the component's state and the groups above it together.
    [[nodiscard]] bool is_interactable() const;

    // The tint drawn over the button's image while it is not interactable: half see-through by
    // default; a button that stands over the scene can take an opaque one to stay readable.
    static constexpr glm::vec4 DEFAULT_DISABLED_TINT{0.78f, 0.78f, 0.78f, 0.5f};
    glm::vec4 disabled_tint() const { return disabled_tint_; }
    void set_disabled_tint(glm::vec4 tint) { disabled_tint_ = tint; }

    // Subscribers run in subscription order; clear() drops every click action.
    Event<>& on_click() { return on_click_; }

    void on_pointer_click(const PointerEventData& data) override;

private:
    bool interactable_ = true;
    glm::vec4 disabled_tint_ = DEFAULT_DISABLED_TINT;
    Event<> on_click_;
};

}  // namespace cv::ui

#pragma once
// Button: raises on_click when pressed and released over it while it is interactable.
//
// Interactable means its own flag is set, it is enabled on an active object, and every canvas
// group above it is interactable. A non-interactable button still catches the pointer (it is
// not transparent to touches); it only ignores the click. Other components on the button object
// (press animations) receive the pointer's down and up through pointer_events.h.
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

    // Subscribers run in subscription order; clear() drops every click action.
    Event<>& on_click() { return on_click_; }

    void on_pointer_click(const PointerEventData& data) override;

private:
    bool interactable_ = true;
    Event<> on_click_;
};

}  // namespace cv::ui

#pragma once
// EventSystem: one per scene; turns the primary pointer into pointer events on elements and
// answers raycasts.
//
// Pointer processing runs in the EventSystem's own update hook (frame step 3), so it always sees
// the pointer polled at step 1 of the same frame, needs no call from the app or the tests, and
// its clicks run where the game's other per-frame code runs, as the field's engines do it. Only
// the current event system processes the pointer; another one in the scene stays idle.
//
// Per frame: a press raycasts the pointer's position and sends enter, then down (see
// pointer_events.h for who receives each event); while held, enter and exit follow the pointer;
// a release sends up to the pressed object, then click if the release is over the same click
// handler, then exit. A press and a release within one frame give down, up and click in that
// frame. When the pointer is released and pressed again within one frame, the release comes
// first.
//
// Frames without a press, hold or release cost nothing: no raycast, no allocation.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/scene_object.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/raycast.h"

namespace cv::ui {

class EventSystem : public Component {
public:
    // The first enabled event system, or null.
    static EventSystem* current();

    // Raycasts a screen point (pixels, origin top-left) against every canvas; top-most first.
    void raycast_all(glm::vec2 screen_point, std::vector<RaycastResult>& out) const;

    // The object that took the current press, or null.
    SceneObject* pressed_object() const { return press_.get(); }
    // The top-most element under the held pointer, or null.
    SceneObject* hovered_object() const { return hover_.get(); }
    // The current press ends without a click wherever it is released: a scroll view that starts
    // to drag takes the gesture from the button it began on. Up still goes to the pressed object.
    void cancel_click() { click_.reset(); }

    void update() override;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void process(const PointerFrame& pointer);
    void press(glm::vec2 position);
    void release(glm::vec2 position);
    // Sends exit and enter as the hovered element changes from the old one to `now`.
    void hover(SceneObject* now, glm::vec2 position);
    SceneObject* top_hit(glm::vec2 position);
    PointerEventData data(glm::vec2 position, SceneObject* hit) const;

    std::vector<RaycastResult> hits_;
    WeakRef<SceneObject> press_;  // took the down
    WeakRef<SceneObject> click_;  // the click handler under the press
    WeakRef<SceneObject> hover_;
    glm::vec2 press_position_{0.0f};
    bool pressing_ = false;
};

}  // namespace cv::ui

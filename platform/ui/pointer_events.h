#pragma once
// What the event system tells components about the primary pointer.
//
// A component takes an event by also deriving from the matching handler interface:
//     class ButtonAnimator : public cv::Component, public cv::ui::PointerDownHandler,
//                            public cv::ui::PointerUpHandler { ... };
// Each event goes to every enabled component on ONE object that implements its interface: the
// first object, from the hit element up through its parents, that has such a component.
//  - down: when the pointer goes down over it;
//  - up: to the object that took the down, wherever the pointer is released (so a press that
//    slides off still ends);
//  - click: after the up, when the release is over the same click handler as the press;
//  - enter / exit: as the held pointer comes onto or leaves an element and its parents (a touch
//    screen hovers only while touching: enter before the down, exit after the up).
#include <glm/vec2.hpp>

namespace cv {
class SceneObject;
}

namespace cv::ui {

// Valid during the call only.
struct PointerEventData {
    glm::vec2 position{0.0f};        // screen pixels, origin top-left, y down
    glm::vec2 press_position{0.0f};  // where the press began
    SceneObject* hit = nullptr;      // the top-most element under the pointer, or null
    SceneObject* press = nullptr;    // the object that took the press, or null
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEventData& data) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEventData& data) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEventData& data) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void on_pointer_enter(const PointerEventData& data) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void on_pointer_exit(const PointerEventData& data) = 0;
};

}  // namespace cv::ui

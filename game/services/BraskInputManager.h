#pragma once
// The studio's pointer event hub: runs by itself every frame and raises static press, hold,
// release, swipe and double-click events with the pointer position (screen pixels).
//
// A swipe is a held frame in which the pointer moved more than SwipeThreshold pixels since the
// previous held frame. A double click is a release within DoubleClickTime of the release that
// opened the window; the window stays open, so a third quick release is another double click.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"

class BraskInputManager : public cv::Component {
public:
    // What the hub's subscribers take: one 2D position (the swipe: the frame's movement).
    using OnInput = cv::Event<glm::vec2>::Handler;

    inline static cv::Event<glm::vec2> OnDown;
    inline static cv::Event<glm::vec2> OnHold;
    inline static cv::Event<glm::vec2> OnUp;
    inline static cv::Event<glm::vec2> OnSwipe;
    inline static cv::Event<glm::vec2> OnDoubleClick;

    // When false the hub reports nothing.
    inline static bool GetInput = true;
    // The hub's view of whether the pointer is pressed.
    inline static bool IsDown = false;

    static constexpr float SwipeThreshold = 100.0f;  // screen pixels per frame
    static constexpr float DoubleClickTime = 0.2f;   // seconds

    // Turning input off while pressed reports the release at once; turning it on while the
    // pointer is held reports a press.
    static void SetInputActive(bool setActive);

protected:
    void update() override;

private:
    glm::vec3 _mousePosLastFrame{0.0f};
    bool _checkDoubleClick = false;
    float _timer = 0.0f;
};

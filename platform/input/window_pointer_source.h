#pragma once
// WindowPointerSource: one of the window's input devices (the mouse's left button, the touch
// screen, the hold key) as a pointer source. The window runner keeps one per device and adds each
// to the pointer input, which merges them with the input script (pointer_input.h): the first
// device to press owns the pointer until it lets go.
//
// No SDL here: the window translates its events into these calls, so the headless build links
// nothing of the window and the rules below are tested without a display.
//  - A press while this device already holds is only a move; a release while free is ignored
//    (a button released outside the window, a key's auto-repeat).
//  - Touch: the first finger down is the primary pointer; other fingers are ignored until it
//    lifts, and a second finger's lift does not release the first.
//  - cancel() lets go where the pointer last was: the window lost focus while held, and the
//    release will never arrive.
// Positions are screen pixels (origin top-left, y down), as the pointer input expects.
#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/input/pointer_source.h"

namespace cv {

class WindowPointerSource : public PointerSource {
public:
    void press(glm::vec2 position);
    void move(glm::vec2 position);
    void release(glm::vec2 position);

    void finger_down(std::int64_t finger, glm::vec2 position);
    void finger_move(std::int64_t finger, glm::vec2 position);
    void finger_up(std::int64_t finger, glm::vec2 position);

    void cancel();

    [[nodiscard]] bool held() const { return held_; }

    void poll(double time, PointerEvents& out) override;

private:
    PointerEvents queued_;  // kept between frames, so a warm source allocates nothing
    glm::vec2 last_{0.0f};
    bool held_ = false;
    bool finger_held_ = false;
    std::int64_t finger_ = 0;
};

}  // namespace cv

/*
 * Button calls and finger calls end in one queue, which poll hands over in arrival order. Finger
 * calls pass only the primary finger on to press, move and release, so held_ alone decides which
 * events are queued.
 */
#include "platform/input/window_pointer_source.h"

namespace cv {

void WindowPointerSource::press(glm::vec2 position) {
    last_ = position;
    // The kind is chosen before held_ is set, so two presses in a row queue Down, then Move.
    queued_.push_back({held_ ? PointerEvent::Kind::Move : PointerEvent::Kind::Down, position});
    held_ = true;
}

void WindowPointerSource::move(glm::vec2 position) {
    last_ = position;
    queued_.push_back({PointerEvent::Kind::Move, position});
}

void WindowPointerSource::release(glm::vec2 position) {
    if (!held_) return;
    last_ = position;
    queued_.push_back({PointerEvent::Kind::Up, position});
    held_ = false;
}

void WindowPointerSource::finger_down(std::int64_t finger, glm::vec2 position) {
    if (finger_held_) return;
    finger_held_ = true;
    finger_ = finger;
    press(position);
}

void WindowPointerSource::finger_move(std::int64_t finger, glm::vec2 position) {
    if (finger_held_ && finger == finger_) move(position);
}

void WindowPointerSource::finger_up(std::int64_t finger, glm::vec2 position) {
    if (!finger_held_ || finger != finger_) return;
    finger_held_ = false;
    release(position);
}

void WindowPointerSource::cancel() {
    // Cleared first, so a late finger_up for this finger is ignored.
    finger_held_ = false;
    release(last_);
}

void WindowPointerSource::poll(double /*time*/, PointerEvents& out) {
    // Appends, keeping events already in out.
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

}  // namespace cv

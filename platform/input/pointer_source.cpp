/*
 * Queues pointer events pushed by hand and delivers them in call order at the next poll, which
 * empties the queue so that none is reported twice.
 */
#include "platform/input/pointer_source.h"

namespace cv {

void ManualPointerSource::press(glm::vec2 position) {
    queued_.push_back({PointerEvent::Kind::Down, position});
    last_ = position;
}

void ManualPointerSource::move(glm::vec2 position) {
    queued_.push_back({PointerEvent::Kind::Move, position});
    last_ = position;
}

void ManualPointerSource::release() {
    queued_.push_back({PointerEvent::Kind::Up, last_});
}

void ManualPointerSource::poll(double /*time*/, PointerEvents& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

}  // namespace cv

#pragma once
// Pointer sources: whatever reports presses, moves and releases of the primary pointer (the
// window's mouse and touch, the input script). The pointer input polls each source once per frame,
// in the order they were added, and merges what they report (pointer_input.h).
//
// Positions are screen pixels: origin at the top-left corner of the screen, x to the right, y
// down (SDL's convention). They are not clamped to the screen: a drag may leave it.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/input/forward.h"

namespace cv {

struct PointerEvent {
    enum class Kind : std::uint8_t { Down, Move, Up };
    Kind kind = Kind::Move;
    // Where it happened; an Up carries the position of the release.
    glm::vec2 position{0.0f};
};

// Reused from frame to frame, so polling allocates nothing once warmed up.
using PointerEvents = std::vector<PointerEvent>;

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Appends the events that belong to this frame, oldest first. `time` is the frame's game time
    // (scaled seconds since start, the clock's time). Called once per frame, at input poll.
    virtual void poll(double time, PointerEvents& out) = 0;
};

// A source fed by hand: events pushed between frames are delivered at the next poll, in order.
// For tests and tools that drive the pointer directly.
class ManualPointerSource : public PointerSource {
public:
    void press(glm::vec2 position);
    void move(glm::vec2 position);
    // Releases where the pointer was last pressed or moved to.
    void release();

    void poll(double time, PointerEvents& out) override;

private:
    PointerEvents queued_;
    glm::vec2 last_{0.0f};
};

}  // namespace cv

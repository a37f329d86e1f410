/*
 * Polls the global pointer once per step and turns it into events, drag deltas and offsets. The
 * modules differ only in the two flags their Update passes to Step. The anchor and last position
 * carry over from step to step, so a skipped frame folds its movement into the next delta.
 */
#include "game/services/InputModule.h"

#include <glm/geometric.hpp>

#include "game/services/InputNormalizer.h"
#include "platform/input/pointer_input.h"

namespace {

// Vectors of length 1 or less pass unchanged, so zero is never divided; (3, 4) becomes (0.6, 0.8).
glm::vec2 ShortenedToOne(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

}  // namespace

glm::vec2 InputModule::MousePosition() {
    _mousePosition = cv::pointer().position;
    return _mousePosition;
}

bool InputModule::MouseDown() const {
    return cv::pointer().down;
}
bool InputModule::MouseHold() const {
    return cv::pointer().held;
}
bool InputModule::MouseUp() const {
    return cv::pointer().up;
}

void InputModule::Update() {
    Step(false, false);
}

// Taken from the screen size at the moment of the call; a later resize needs another call.
void InputModule::GetNormalizer() {
    Normalizer = InputNormalizer::GetNormalizer();
}

void InputModule::Step(bool anchorTrailsFinger, bool limitNormalizedOffset) {
    const glm::vec2 pointer = MousePosition();

    if (MouseDown()) {
        _downPosition = pointer;
        // Makes the press frame's delta zero instead of a jump from where the pointer was before.
        _lastPosition = pointer;
        OnMouseDown.raise(pointer);
    }

    if (MouseHold()) {
        const glm::vec2 scale = Normalizer * Sensitivity();
        _delta = (pointer - _lastPosition) * scale;
        _offset = (pointer - _downPosition) * scale;
        if (anchorTrailsFinger) {
            // The anchor is dragged along so the finger is never farther than MaxOffset from it.
            const float length = glm::length(_offset);
            // With a scale of 1 and MaxOffset 100, a pointer 150 right of the anchor pulls the
            // anchor 50 right, leaving an offset of 100.
            if (length > MaxOffset() && length > 0.0f) {
                _downPosition = pointer - (_offset / length) * MaxOffset();
                _offset = pointer - _downPosition;
            }
        }
        OnMouseHold.raise(pointer);
    }

    if (MouseUp()) {
        _delta = glm::vec2{0.0f};
        _offset = glm::vec2{0.0f};
        OnMouseUp.raise(pointer);
    }

    // Runs after the events, so their handlers still read the previous step's normalized values.
    const float maxOffset = MaxOffset();
    if (maxOffset > 0.0f) {
        _normalizedDelta = ShortenedToOne(_delta / maxOffset);
        _normalizedOffset = _offset / maxOffset;
        if (limitNormalizedOffset) _normalizedOffset = ShortenedToOne(_normalizedOffset);
    } else {
        _normalizedDelta = glm::vec2{0.0f};
        _normalizedOffset = glm::vec2{0.0f};
    }

    _lastPosition = pointer;
}

#pragma once
// The base of the touch input modules: a data asset that its owner steps once per frame, turning
// the primary pointer into press, hold and release events with drag deltas and offsets.
//
// One step (Update), in this order:
//   1. pressed this frame: the press point becomes the anchor and the last position; OnMouseDown;
//   2. held (the press frame too): delta since the last step and offset from the anchor, both
//      scaled by Normalizer x Sensitivity; OnMouseHold;
//   3. released this frame: delta and offset back to zero; OnMouseUp;
//   4. normalized delta = delta / MaxOffset, at most length 1;
//   5. normalized offset = offset / MaxOffset (the locked module also limits it to length 1);
//   6. the pointer position becomes the last position.
// Each event calls the subscribers present when it is raised, so a handler that subscribes to
// OnMouseHold from inside OnMouseDown is called by the hold of the same step.
//
// Positions are screen pixels (origin top-left, y down). With MaxOffset not positive the
// normalized values stay zero instead of dividing by it.
#include <glm/vec2.hpp>

#include "platform/core/event.h"

class InputModule {
public:
    InputModule() = default;
    virtual ~InputModule() = default;
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    // Each carries the pointer position.
    cv::Event<glm::vec2> OnMouseDown;
    cv::Event<glm::vec2> OnMouseHold;
    cv::Event<glm::vec2> OnMouseUp;

    // Applied component-wise to deltas and offsets.
    glm::vec2 Normalizer{1.0f, 1.0f};

    static constexpr bool ReadOnly = true;

    // Read by the module's owner; the step itself does not consult it.
    virtual bool IsActive() const { return _isActive; }
    virtual void SetIsActive(bool value) { _isActive = value; }
    virtual float MaxOffset() const { return _maxOffset; }
    virtual void SetMaxOffset(float value) { _maxOffset = value; }
    virtual float Sensitivity() const { return _sensitivity; }
    virtual void SetSensitivity(float value) { _sensitivity = value; }
    virtual glm::vec2 Delta() const { return _delta; }
    virtual glm::vec2 Offset() const { return _offset; }
    virtual glm::vec2 NormalizedDelta() const { return _normalizedDelta; }
    virtual glm::vec2 NormalizedOffset() const { return _normalizedOffset; }
    virtual glm::vec2 DownPosition() const { return _downPosition; }
    virtual glm::vec2 LastPosition() const { return _lastPosition; }
    // Reads the pointer position of this frame and keeps it.
    virtual glm::vec2 MousePosition();
    virtual bool MouseDown() const;
    virtual bool MouseHold() const;
    virtual bool MouseUp() const;
    // One step; the plain module keeps the anchor and does not limit the normalized offset.
    virtual void Update();

    // Normalizer = reference size 1080 x 1920 over the screen size.
    void GetNormalizer();

protected:
    // The shared step; the derived modules choose how the anchor and the offset are limited.
    void Step(bool anchorTrailsFinger, bool limitNormalizedOffset);

    bool _isActive = true;
    float _maxOffset = 100.0f;  // screen pixels
    float _sensitivity = 1.0f;

    glm::vec2 _delta{0.0f};
    glm::vec2 _offset{0.0f};
    glm::vec2 _normalizedDelta{0.0f};
    glm::vec2 _normalizedOffset{0.0f};
    glm::vec2 _downPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    glm::vec2 _mousePosition{0.0f};
};

/*
 * Turns the polled pointer frame into static events: update handles press, hold and release in
 * that order, and SetInputActive fills in the press or release that switching input would hide.
 */
#include "game/services/BraskInputManager.h"

#include <glm/geometric.hpp>

#include "platform/core/time.h"
#include "platform/input/pointer_input.h"

void BraskInputManager::SetInputActive(bool setActive) {
    GetInput = setActive;
    const cv::PointerFrame& pointer = cv::pointer();
    if (!GetInput && IsDown) {
        // Cleared before the event, so a listener that reads IsDown sees the released state.
        IsDown = false;
        OnUp.raise(pointer.position);
    }
    if (GetInput && pointer.held) {
        IsDown = true;
        OnDown.raise(pointer.position);
    }
}

void BraskInputManager::update() {
    if (!GetInput) return;
    const cv::PointerFrame& pointer = cv::pointer();
    const glm::vec3 position{pointer.position, 0.0f};

    if (pointer.down) {
        IsDown = true;
        OnDown.raise(pointer.position);
        // The first held frame then measures its movement from the press, not from the previous
        // gesture.
        _mousePosLastFrame = position;
    }

    if (pointer.held) {
        OnHold.raise(pointer.position);
        const glm::vec3 movement = position - _mousePosLastFrame;
        if (glm::length(movement) > SwipeThreshold) OnSwipe.raise(glm::vec2{movement.x, movement.y});
        _mousePosLastFrame = position;
    }

    if (pointer.up) {
        IsDown = false;
        OnUp.raise(pointer.position);
        if (_checkDoubleClick) {
            OnDoubleClick.raise(pointer.position);
        } else {
            _checkDoubleClick = true;
            _timer = 0.0f;
        }
    }

    // Runs after the release check, so a release in the frame that passes the limit still counts.
    if (_checkDoubleClick) {
        _timer += cv::Time::delta_time();
        if (_timer > DoubleClickTime) _checkDoubleClick = false;
    }
}

#pragma once
// RectTransform: an element's rectangle, laid out inside its parent's rectangle.
//
// All values are canvas units, y up (rect.h). The anchors are fractions of the parent's
// rectangle; the pivot is a fraction of the element's own. The element's size is the distance
// between its anchors plus size_delta; its pivot sits at the anchors' reference point (the anchor
// rectangle at the pivot's fractions) plus anchored_position. The offsets are the element's
// edges relative to its anchors, derived from the same values:
//     offset_min = anchored_position - size_delta * pivot
//     offset_max = anchored_position + size_delta * (1 - pivot)
//
// The parent rectangle is the nearest RectTransform above (objects without one are skipped), or
// the root canvas's rectangle; an element with no canvas above it is laid out on the screen at
// one unit per pixel. The root canvas's own RectTransform, if it has one, always covers the
// canvas. The object's Transform takes part too: its local scale (x, y) scales the element and
// everything below it around the element's pivot, and its local position (x, y) moves the element
// from its laid-out place (in the parent's units), which is what move tweens and effects change;
// rotation is not applied to user-interface layout.
//
// Nothing is cached: each call walks the parent chain, so a screen resize or a parent's change
// shows at once.
#include <glm/vec2.hpp>

#include "platform/core/scene_object.h"
#include "platform/ui/rect.h"

namespace cv::ui {

class RectTransform : public Component {
public:
    glm::vec2 anchor_min() const { return anchor_min_; }
    void set_anchor_min(glm::vec2 v) { anchor_min_ = v; }
    glm::vec2 anchor_max() const { return anchor_max_; }
    void set_anchor_max(glm::vec2 v) { anchor_max_ = v; }
    // Both anchors at once.
    void set_anchors(glm::vec2 min, glm::vec2 max) {
        anchor_min_ = min;
        anchor_max_ = max;
    }
    glm::vec2 pivot() const { return pivot_; }
    void set_pivot(glm::vec2 v) { pivot_ = v; }
    glm::vec2 anchored_position() const { return anchored_position_; }
    void set_anchored_position(glm::vec2 v) { anchored_position_ = v; }
    glm::vec2 size_delta() const { return size_delta_; }
    void set_size_delta(glm::vec2 v) { size_delta_ = v; }

    glm::vec2 offset_min() const { return anchored_position_ - size_delta_ * pivot_; }
    glm::vec2 offset_max() const { return anchored_position_ + size_delta_ * (glm::vec2(1.0f) - pivot_); }
    // Move one edge pair and keep the other where it is.
    void set_offset_min(glm::vec2 v);
    void set_offset_max(glm::vec2 v);

    // The element laid out in its parent, walking up the chain.
    [[nodiscard]] Layout layout() const;
    // The element laid out inside an already computed parent layout (for walks down a tree).
    [[nodiscard]] Layout layout_in(const Layout& parent) const;
    // Its rectangle relative to its pivot, before scaling (the field's `rect`).
    [[nodiscard]] Rect rect() const { return layout().rect; }
    // Its rectangle on the root canvas, scales applied.
    [[nodiscard]] Rect canvas_rect() const { return layout().canvas_rect(); }
    // Its rectangle in screen pixels: min is the top-left corner, max the bottom-right.
    [[nodiscard]] Rect screen_rect() const;

private:
    glm::vec2 anchor_min_{0.5f};
    glm::vec2 anchor_max_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchored_position_{0.0f};
    glm::vec2 size_delta_{100.0f};
};

// The layout an object's children are placed in: its RectTransform's, a root canvas's, or, for
// an object with neither, its parent's (walking up), or the screen.
[[nodiscard]] Layout layout_of(const SceneObject& object);

}  // namespace cv::ui

#pragma once
// Rectangles and the frames user-interface elements are laid out in.
//
// Canvas units: x to the right, y UP, origin at the bottom-left corner of the canvas (the
// convention the screens are authored in: a positive lower offset lifts an edge). Screen pixels,
// as the pointer reports them, have their origin at the top-left corner with y down; layout.h
// converts between the two.
#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace cv::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Min edges inside, max edges outside, so two rectangles that share an edge never both hold a
    // point; an empty rectangle holds nothing.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }

    // The same rectangle with min <= max on both axes (a negative scale flips corners).
    static Rect from_corners(glm::vec2 a, glm::vec2 b) { return Rect{glm::min(a, b), glm::max(a, b)}; }
};

// Maps a point of an element's own space (origin at its pivot, before its own scale) to the
// root canvas: canvas = origin + scale * local.
struct RectFrame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 apply(glm::vec2 local) const { return origin + scale * local; }
};

// An element's laid-out rectangle: `rect` in its own space (relative to its pivot, unscaled, what
// the field's engines call the rect), and the frame that places that space on the canvas.
struct Layout {
    Rect rect;
    RectFrame frame;

    Rect canvas_rect() const { return Rect::from_corners(frame.apply(rect.min), frame.apply(rect.max)); }
};

}  // namespace cv::ui

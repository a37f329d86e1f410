#pragma once
// RectMask: clips everything at and below its object to the object's rectangle.
//
// While the component is enabled, every graphic on its object and on any object below it is drawn
// only inside the mask's rectangle, and the raycast takes hits only there (a press on a clipped-out
// part of a button does not reach it). Masks below masks intersect; an empty intersection hides
// the graphic. The rectangle is the one the element is laid out in, scales included; rotation does
// not apply to user-interface layout, so the clip is always an axis-aligned rectangle (the UI pass
// draws it with a scissor).
//
// Only masks at or below a root canvas clip; world texts are never clipped.
#include "platform/core/scene_object.h"
#include "platform/ui/rect.h"

namespace cv::ui {

class RectMask : public Component {};

// The clip that applies to an object's graphics, in root canvas units (y up).
struct ClipState {
    bool clipped = false;  // false: nothing clips, `rect` means nothing
    Rect rect;

    // True when the point (root canvas units) lies outside the clip.
    [[nodiscard]] bool hides(glm::vec2 canvas_point) const { return clipped && !rect.contains(canvas_point); }
    // True when nothing at all is left to draw.
    [[nodiscard]] bool empty() const { return clipped && !(rect.width() > 0.0f && rect.height() > 0.0f); }
};

// The clip of the object given the clip above it and the object's own layout (for walks down a
// tree, as fold_groups): an enabled mask on the object intersects `above` with its rectangle.
[[nodiscard]] ClipState fold_clip(const ClipState& above, const SceneObject& object, const Layout& layout);

// The clip of an object's graphics, walking up to its root canvas; not clipped outside any canvas.
[[nodiscard]] ClipState clip_state(const SceneObject& object);

// Intersection of two rectangles; an empty one (max below min on an axis) when they do not meet.
[[nodiscard]] Rect intersect(const Rect& a, const Rect& b);

}  // namespace cv::ui

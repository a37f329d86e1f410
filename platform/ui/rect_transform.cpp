/*
 * Computes where an element lies from its anchors, pivot, size and the layout of what is above it.
 * layout() gets the parent's layout from layout_of, which climbs to the nearest element or root
 * canvas, or falls back to the screen; layout_in then places the element inside it. No result is
 * stored here, so each call repeats the climb.
 */
#include "platform/ui/rect_transform.h"

#include "platform/input/pointer_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"

namespace cv::ui {
namespace {

const Canvas* root_canvas_on(const SceneObject& o) {
    const Canvas* c = o.get_component<Canvas>();
    return c && c->is_root() ? c : nullptr;
}

// No canvas above: the screen, one canvas unit per pixel.
Layout screen_layout() {
    Layout layout;
    layout.rect = Rect{{0.0f, 0.0f}, cv::screen_size()};
    return layout;
}

}  // namespace

// Moves the min edges and keeps the max ones: with pivot 0.5 and a delta of 10, the size shrinks
// by 10 and the pivot moves by 5.
void RectTransform::set_offset_min(glm::vec2 v) {
    const glm::vec2 delta = v - offset_min();
    size_delta_ -= delta;
    anchored_position_ += delta * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::set_offset_max(glm::vec2 v) {
    const glm::vec2 delta = v - offset_max();
    size_delta_ += delta;
    anchored_position_ += delta * pivot_;
}

// Objects with neither a root canvas nor a RectTransform are passed over, so their own position
// and scale play no part.
Layout layout_of(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const Canvas* c = root_canvas_on(*o)) return c->root_layout();
        if (const RectTransform* rt = o->get_component<RectTransform>()) return rt->layout();
    }
    return screen_layout();
}

Layout RectTransform::layout() const {
    if (const Canvas* c = root_canvas_on(object())) return c->root_layout();
    const SceneObject* parent = object().parent();
    return layout_in(parent ? layout_of(*parent) : screen_layout());
}

Layout RectTransform::layout_in(const Layout& parent) const {
    const glm::vec2 parent_size = parent.rect.size();
    const glm::vec2 anchor_lo = parent.rect.min + parent_size * anchor_min_;
    const glm::vec2 anchor_hi = parent.rect.min + parent_size * anchor_max_;
    // With a parent spanning 0 to 800, anchors 0 and 1, size delta -20, pivot 0.5 and no shift,
    // the size is 780 and the pivot sits at 400, so the edges land at 10 and 790.
    const glm::vec2 size = (anchor_hi - anchor_lo) + size_delta_;
    const glm::vec2 moved{transform().local_position()};
    const glm::vec2 pivot_at = anchor_lo + (anchor_hi - anchor_lo) * pivot_ + anchored_position_ + moved;

    Layout own;
    own.rect = Rect{-size * pivot_, size * (glm::vec2(1.0f) - pivot_)};
    // pivot_at is in the parent's space, so the parent's frame maps it. The element's own scale
    // enters only its own frame and so acts about the pivot.
    own.frame.origin = parent.frame.apply(pivot_at);
    own.frame.scale = parent.frame.scale * glm::vec2(transform().local_scale());
    return own;
}

Rect RectTransform::screen_rect() const {
    return canvas_to_screen(object(), canvas_rect());
}

}  // namespace cv::ui

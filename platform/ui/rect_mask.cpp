#include "platform/ui/rect_mask.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace cv::ui {
namespace {

bool has_enabled_mask(const SceneObject& o) {
    for (std::size_t i = 0; i < o.component_count(); ++i) {
        const auto* m = dynamic_cast<const RectMask*>(&o.component(i));
        if (m && m->enabled() && !m->destroyed()) return true;
    }
    return false;
}

}  // namespace

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    // Keep an empty result empty on both axes, so that width() and height() never mislead.
    r.max = glm::max(r.max, r.min);
    if (r.max.x == r.min.x || r.max.y == r.min.y) r.max = r.min;
    return r;
}

ClipState fold_clip(const ClipState& above, const SceneObject& object, const Layout& layout) {
    if (!has_enabled_mask(object)) return above;
    const Rect own = layout.canvas_rect();
    ClipState out;
    out.clipped = true;
    out.rect = above.clipped ? intersect(above.rect, own) : own;
    return out;
}

ClipState clip_state(const SceneObject& object) {
    // The chain from the root canvas down to the object, folded in that order.
    const Canvas* canvas = canvas_of(object);
    if (!canvas) return ClipState{};
    const SceneObject& top = canvas->root().object();
    ClipState clip;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (has_enabled_mask(*o)) {
            const Rect own = layout_of(*o).canvas_rect();
            clip.rect = clip.clipped ? intersect(clip.rect, own) : own;
            clip.clipped = true;
        }
        if (o == &top) break;
    }
    return clip;
}

}  // namespace cv::ui

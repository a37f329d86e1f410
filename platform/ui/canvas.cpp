/*
 * Works out a canvas's place in its chain of canvases and derives its sort order, scale and size
 * from it. Queries climb the parents afresh and keep no result, so reparenting or a new screen
 * size shows at the next call. The scale is read from the topmost canvas's object, whichever
 * canvas is asked.
 */
#include "platform/ui/canvas.h"

#include "platform/input/pointer_input.h"
#include "platform/ui/canvas_scaler.h"

namespace cv::ui {

bool Canvas::is_root() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (o->get_component<Canvas>()) return false;
    }
    return true;
}

const Canvas& Canvas::root() const {
    const Canvas* top = this;
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (const Canvas* c = o->get_component<Canvas>()) top = c;
    }
    return *top;
}

int Canvas::effective_sort_order() const {
    if (override_sorting_) return sort_order_;
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        const Canvas* c = o->get_component<Canvas>();
        if (!c) continue;
        // Nested canvases that neither override sorting nor are the root are skipped: under a root
        // of order 5, a plain nested canvas of order 9 gets 5.
        if (c->override_sorting_ || c->is_root()) return c->sort_order_;
    }
    return sort_order_;
}

float Canvas::scale_factor() const {
    return scale_factor(cv::screen_size());
}

float Canvas::scale_factor(glm::vec2 screen) const {
    const Canvas& top = root();
    const CanvasScaler* scaler = top.object().get_component<CanvasScaler>();
    return scaler ? scaler->scale_factor(screen) : 1.0f;
}

glm::vec2 Canvas::size() const {
    const glm::vec2 screen = cv::screen_size();
    return screen / scale_factor(screen);
}

Layout Canvas::root_layout() const {
    return root_layout(cv::screen_size());
}

Layout Canvas::root_layout(glm::vec2 screen) const {
    Layout layout;
    // One screen value feeds both the scale and the division: 2160 by 3840 at scale 2 gives a
    // rectangle of 1080 by 1920.
    layout.rect = Rect{{0.0f, 0.0f}, screen / scale_factor(screen)};
    return layout;
}

Canvas* canvas_of(const SceneObject& object) {
    return object.get_component_in_parent<Canvas>();
}

}  // namespace cv::ui

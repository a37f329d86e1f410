/*
 * Converts between screen pixels, with y down from the top, and canvas units, with y up from the
 * bottom, and finds elements by name for scripted pointers. The scale and the screen height are
 * enough for both directions, and each undoes the other.
 */
#include "platform/ui/layout.h"

#include "platform/input/pointer_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace cv::ui {

float screen_scale_of(const SceneObject& object) {
    const Canvas* c = canvas_of(object);
    return c ? c->scale_factor() : 1.0f;
}

glm::vec2 screen_to_canvas(glm::vec2 screen_point, float scale, float screen_height) {
    // The flip comes before the division because the height is in pixels: at height 1920 and scale
    // 2, (200, 320) becomes (100, 800).
    return glm::vec2(screen_point.x, screen_height - screen_point.y) / scale;
}

glm::vec2 canvas_to_screen(glm::vec2 canvas_point, float scale, float screen_height) {
    return glm::vec2(canvas_point.x * scale, screen_height - canvas_point.y * scale);
}

Rect canvas_to_screen(const SceneObject& object, const Rect& canvas_rect) {
    const float scale = screen_scale_of(object);
    const float height = cv::screen_size().y;
    // The flip gives the canvas minimum the larger screen y, so the converted points are no longer
    // an ordered minimum and maximum.
    return Rect::from_corners(canvas_to_screen(canvas_rect.min, scale, height),
                              canvas_to_screen(canvas_rect.max, scale, height));
}

Rect screen_rect(const RectTransform& element) {
    return element.screen_rect();
}

namespace {

const RectTransform* find_element(const SceneObject& o, std::string_view name) {
    // An inactive object ends the search of its whole subtree.
    if (!o.active_in_hierarchy()) return nullptr;
    if (o.name() == name) {
        // A matching name without a RectTransform does not end the search; children and later
        // siblings are still tried.
        if (const RectTransform* rt = o.get_component<RectTransform>()) return rt;
    }
    for (std::size_t i = 0; i < o.child_count(); ++i) {
        if (const RectTransform* rt = find_element(o.child(i), name)) return rt;
    }
    return nullptr;
}

}  // namespace

std::optional<glm::vec2> element_center(const Scene& scene, std::string_view name) {
    for (std::size_t i = 0; i < scene.root_count(); ++i) {
        if (const RectTransform* rt = find_element(scene.root(i), name)) return rt->screen_rect().center();
    }
    return std::nullopt;
}

ScriptedPointerSource::ElementResolver element_resolver(const Scene& scene) {
    // Holds the scene by reference, so the scene must outlive the resolver. Names are looked up at
    // each call, so elements added later are found.
    return [&scene](std::string_view name) { return element_center(scene, name); };
}

}  // namespace cv::ui

#pragma once
// Canvas: the root of a screen-space overlay user interface.
//
// A canvas that has no canvas above it is a root canvas: its rectangle covers the screen, in
// canvas units (screen pixels divided by the scale factor of a CanvasScaler on the same object,
// or 1 without one). A canvas below another is nested: it is laid out by its own RectTransform
// like any element, and hides its subtree when disabled; with override_sorting it draws and
// takes hits by its own sort order, otherwise by its root's.
//
// Disabling the component (set_enabled(false)) hides the canvas and stops every raycast on its
// elements; the objects stay active.
#include <glm/vec2.hpp>

#include "platform/core/scene_object.h"
#include "platform/ui/rect.h"

namespace cv::ui {

class Canvas : public Component {
public:
    // Higher sort orders draw on top and take hits first.
    int sort_order() const { return sort_order_; }
    void set_sort_order(int order) { sort_order_ = order; }
    bool override_sorting() const { return override_sorting_; }
    void set_override_sorting(bool value) { override_sorting_ = value; }

    bool is_root() const;
    // The canvas at the top of this one's chain (itself for a root canvas).
    const Canvas& root() const;

    // Sort order that applies to this canvas's elements.
    int effective_sort_order() const;

    // Screen pixels per canvas unit, from the root's scaler and the current screen size.
    [[nodiscard]] float scale_factor() const;
    [[nodiscard]] float scale_factor(glm::vec2 screen) const;
    // Root canvases: the canvas's size in canvas units for the current screen.
    [[nodiscard]] glm::vec2 size() const;
    // Root canvases: rectangle (0, 0) to size(), origin at the bottom-left corner, identity frame.
    [[nodiscard]] Layout root_layout() const;
    [[nodiscard]] Layout root_layout(glm::vec2 screen) const;

private:
    int sort_order_ = 0;
    bool override_sorting_ = false;
};

// The nearest canvas at or above the object, or null.
Canvas* canvas_of(const SceneObject& object);

}  // namespace cv::ui

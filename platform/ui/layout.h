#pragma once
// Headless layout queries: where an element is on the screen, and the conversions between
// screen pixels (origin top-left, y down, as the pointer reports them) and canvas units
// (origin bottom-left, y up).
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "platform/core/scene.h"
#include "platform/input/scripted_pointer_source.h"
#include "platform/ui/rect.h"

namespace cv::ui {

class RectTransform;

// Screen pixels per canvas unit for the canvas the object belongs to (1 outside any canvas).
[[nodiscard]] float screen_scale_of(const SceneObject& object);

// Pure conversions for a canvas of this scale on a screen this many pixels tall.
[[nodiscard]] glm::vec2 screen_to_canvas(glm::vec2 screen_point, float scale, float screen_height);
[[nodiscard]] glm::vec2 canvas_to_screen(glm::vec2 canvas_point, float scale, float screen_height);

// A rectangle on the object's root canvas, in screen pixels (min top-left, max bottom-right).
[[nodiscard]] Rect canvas_to_screen(const SceneObject& object, const Rect& canvas_rect);

// Any element's rectangle in screen pixels, for the current screen size.
[[nodiscard]] Rect screen_rect(const RectTransform& element);

// The centre, in screen pixels, of the first active object called `name` that has a
// RectTransform; none when there is no such object. This is what an input script's
// `click NAME` presses.
[[nodiscard]] std::optional<glm::vec2> element_center(const Scene& scene, std::string_view name);

// element_center as the input script's element resolver; the scene must outlive the source.
[[nodiscard]] ScriptedPointerSource::ElementResolver element_resolver(const Scene& scene);

}  // namespace cv::ui
